#pragma once
// The Split tab page: the list of named splits, the fields of one split and the buttons that
// store, delete and activate it, shown from and forwarded to a SplitList.

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace olvane {

class CNumEdit;
class Services;
class SplitList;

class CSplit : public QWidget {
    Q_OBJECT
public:
    CSplit(SplitList& model, Services& app, QWidget* parent = nullptr);

private:
    void SetToolTips(Services& app);
    void Connect();
    void ShowState();
    void TakeFields();
    void Focus(int field);

    SplitList& model_;
    QComboBox* list_;
    QPushButton* delete_;
    QPushButton* new_;
    QPushButton* save_;
    QPushButton* activate_;
    QLineEdit* description_;
    CNumEdit* offset_;
    QComboBox* mode_;
    QComboBox* filter_;
};

}  // namespace olvane
