/*
 * Builds the PTT tool window and keeps it in step with a PttControl. Button clicks go to the
 * PttControl, and ShowState redraws every field from it. ShowState runs after each action the
 * window starts itself and on each Changed or PttChanged signal. UpdateVisibility lets the
 * PttControl decide whether the window shows, and places it from the saved profile rectangle only
 * the first time. hideEvent saves the transmit totals and the frame geometry under the "TxRx"
 * group, which UpdateVisibility reads back.
 */
#include "CTxRx.h"

#include <QGridLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "base/Services.h"
#include "base/widgets/CToolTipLoc.h"
#include "base/widgets/NamedControl.h"
#include "base/widgets/Translation.h"
#include "base/widgets/WindowFonts.h"
#include "panel/PttControl.h"

namespace olvane {

namespace {
const QString kTxRx = QStringLiteral("TxRx");
}

CTxRx::CTxRx(PttControl& ptt, Services& app, QWidget* parent)
    : QWidget(parent, Qt::Tool), ptt_(ptt), app_(app) {
    setWindowTitle(QStringLiteral("Olvane - PTT"));
    // With Qt::Tool and this attribute, showing the window does not take the focus from the window
    // the user is working in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    UseOtherFont(this, app);
    txRx_ = NamedControl<QPushButton>(this, 1038, QStringLiteral("RX"));
    txRx_->setCheckable(true);
    txRx_->setMinimumHeight(48);
    tune_ = NamedControl<QPushButton>(this, 1027, QStringLiteral("Tune"));
    tune_->setCheckable(true);
    reset_ = NamedControl<QPushButton>(this, 1113, QStringLiteral("Reset"));
    setup_ = NamedControl<QPushButton>(this, 1026, QStringLiteral("Setup"));
    partial_ = NamedControl<QLineEdit>(this, 1216);
    total_ = NamedControl<QLineEdit>(this, 1104);
    key_ = NamedControl<QLineEdit>(this, 1217);
    // Only ShowState writes these fields.
    for (QLineEdit* field : {partial_, total_, key_}) field->setReadOnly(true);

    auto* grid = new QGridLayout(this);
    grid->addWidget(txRx_, 0, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Partial "), this), 1, 0);
    grid->addWidget(partial_, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Total "), this), 2, 0);
    grid->addWidget(total_, 2, 1);
    grid->addWidget(key_, 3, 0, 1, 2);
    grid->addWidget(tune_, 4, 0);
    grid->addWidget(reset_, 4, 1);
    grid->addWidget(setup_, 5, 0, 1, 2);

    auto* tips = new CToolTipLoc(this, app);
    tips->AddTool(tune_, QStringLiteral("Switch in AM Mode and put TX ON"));
    tips->AddTool(reset_, QStringLiteral("Reset trasmission time"));
    tips->AddTool(setup_, QStringLiteral("PTT setting, click to change"));
    tips->AddTool(partial_, QStringLiteral("Partial transmission time"));
    tips->AddTool(total_, QStringLiteral("Total transmission time"));
    TranslateWindow(this, app.Language());

    // The click's checked state only drives SetPtt; ShowState then sets the check from the
    // PttControl, so the button shows what the control holds rather than what was clicked.
    connect(txRx_, &QPushButton::clicked, this, [this](bool pressed) {
        ptt_.SetPtt(pressed);
        ShowState();
    });
    connect(tune_, &QPushButton::clicked, &ptt_, &PttControl::ClickTune);
    connect(reset_, &QPushButton::clicked, &ptt_, &PttControl::Reset);
    connect(setup_, &QPushButton::clicked, this, [this] {
        ptt_.OpenSettings();
        ShowState();
    });
    connect(&ptt_, &PttControl::Changed, this, &CTxRx::ShowState);
    connect(&ptt_, &PttControl::PttChanged, this, &CTxRx::ShowState);
    ShowState();
}

void CTxRx::ShowState() {
    // An unconfirmed unkeying counts as pressed, so the button stays checked and red while it
    // reads "still keyed", even when ButtonPressed() is false.
    const bool stillKeyed = ptt_.UnkeyUnconfirmed();
    const bool pressed = ptt_.ButtonPressed() || stillKeyed;
    txRx_->setChecked(pressed);
    // Transmitting, the button blinks between its two faces; an unkeying the radio has not
    // taken says so until it does.
    txRx_->setText(stillKeyed ? app_.Translate(QStringLiteral("still keyed"))
                   : pressed ? (ptt_.BlinkPhase() ? QStringLiteral("TX") : QStringLiteral("- TX -"))
                             : QStringLiteral("RX"));
    // Applied on RX as well, so the red colours from a previous TX state are dropped.
    QPalette palette;  // nothing set: the window's own
    if (pressed) {
        palette.setColor(QPalette::Button, QColor(0xd0, 0x20, 0x20));
        palette.setColor(QPalette::ButtonText, Qt::white);
    }
    txRx_->setPalette(palette);
    tune_->setChecked(ptt_.Tuning());
    partial_->setText(ptt_.Partial().Text());
    total_->setText(ptt_.Total().Text());
    key_->setText(ptt_.KeyCaption());
}

void CTxRx::UpdateVisibility(bool reducedActive, const QRect& panel) {
    // Refreshed before the visibility decision, so the window also carries current values when it
    // shows again later.
    ShowState();
    if (!ptt_.WindowWanted(reducedActive)) {
        hide();
        return;
    }
    setWindowFlag(Qt::WindowStaysOnTopHint, ptt_.KeepInFront());
    // The saved place is read once per window. Later calls keep wherever the window is now.
    if (!placed_) {
        placed_ = true;
        // Each of the four values defaults to 0 when the profile has none. hideEvent writes Right
        // and Bottom as left+width and top+height.
        const QRect saved(QPoint(app_.GetProfileInt(kTxRx, QStringLiteral("Left"), 0),
                                 app_.GetProfileInt(kTxRx, QStringLiteral("Top"), 0)),
                          QPoint(app_.GetProfileInt(kTxRx, QStringLiteral("Right"), 0),
                                 app_.GetProfileInt(kTxRx, QStringLiteral("Bottom"), 0)));
        // WindowPlace gets the saved rectangle, the panel's rectangle and this window's preferred
        // size, and returns the top-left point.
        move(PttControl::WindowPlace(saved, panel, sizeHint()));
    }
    show();
}

void CTxRx::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Hides the window system makes on its own are spontaneous and save nothing. Only hides made
    // by the program save the totals and the place.
    if (event->spontaneous()) return;
    ptt_.SaveTotals();
    // The totals are still saved here, but a minimised or maximised frame would be a poor place to
    // restore, so the geometry is not.
    if (isMinimized() || isMaximized()) return;
    const QRect r = frameGeometry();
    app_.WriteProfileInt(kTxRx, QStringLiteral("Top"), r.top());
    app_.WriteProfileInt(kTxRx, QStringLiteral("Bottom"), r.top() + r.height());
    app_.WriteProfileInt(kTxRx, QStringLiteral("Left"), r.left());
    app_.WriteProfileInt(kTxRx, QStringLiteral("Right"), r.left() + r.width());
}

}  // namespace olvane
