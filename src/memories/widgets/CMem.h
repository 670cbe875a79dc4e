#pragma once
// The Memories tab page: the "Memory Mode" toggle and the bank and channel lists, shown from
// and forwarded to a MemoryPage. The lists are filled the first time the page is shown.

#include <QWidget>

class QComboBox;
class QPushButton;

namespace olvane {

class Services;
class MemoryPage;

class CMem : public QWidget {
    Q_OBJECT
public:
    CMem(MemoryPage& model, Services& app, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowState();

    MemoryPage& model_;
    QPushButton* memoryMode_;
    QComboBox* banks_;
    QComboBox* channels_;
};

}  // namespace olvane
