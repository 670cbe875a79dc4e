#pragma once
// CAutoCQ: the "Auto CQ" tab page. It shows an AutoCQ (four rows of Record, Transmit, Loop and
// the loop pause) and forwards the clicks; controls are named by their identifiers.

#include <QWidget>
#include <array>

class QLineEdit;
class QPushButton;

namespace olvane {

class AutoCQ;
class Services;
class CToolTipLoc;

class CAutoCQ : public QWidget {
    Q_OBJECT
public:
    CAutoCQ(AutoCQ& model, Services& app, QWidget* parent = nullptr);

private:
    void Show();

    struct RowControls {
        QPushButton* record;
        QPushButton* transmit;
        QPushButton* loop;
        QLineEdit* pause;
    };
    AutoCQ& model_;
    Services& app_;
    CToolTipLoc* tips_;
    std::array<RowControls, 4> rows_;
};

}  // namespace olvane
