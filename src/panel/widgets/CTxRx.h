#pragma once
// CTxRx: the PTT window "Olvane - PTT": the TX/RX button, Tune, Reset, Setup, the partial and
// total transmit times and the PTT key. It shows the PttControl's state and forwards clicks; it
// remembers its place in the profile ("TxRx") whenever it hides.

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace olvane {

class Services;
class PttControl;

class CTxRx : public QWidget {
    Q_OBJECT
public:
    CTxRx(PttControl& ptt, Services& app, QWidget* parent = nullptr);

    // Shows or hides the window as the PTT settings want it, placed by the panel's rectangle.
    void UpdateVisibility(bool reducedActive, const QRect& panel);
    QPushButton* TxRxButton() const { return txRx_; }

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void ShowState();

    PttControl& ptt_;
    Services& app_;
    QPushButton* txRx_;
    QPushButton* tune_;
    QPushButton* reset_;
    QPushButton* setup_;
    QLineEdit* partial_;
    QLineEdit* total_;
    QLineEdit* key_;
    bool placed_ = false;
};

}  // namespace olvane
