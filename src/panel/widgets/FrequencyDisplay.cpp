/*
 * Shows the panel's frequency in a large right-aligned CNumEdit. Above each digit sits a "+"
 * button and below it a "-" button; both step the panel by that digit's place value. resizeEvent
 * sets the buttons' positions from the display font's metrics. ColumnAt then reads those positions
 * to find the digit under the wheel. A typed value goes to the panel through its request queue,
 * never directly. ShowState and ApplyColours are driven from outside with the panel's current
 * state.
 */
#include "FrequencyDisplay.h"

#include <QFontMetrics>
#include <QWheelEvent>
#include <cstdlib>

#include "controls/widgets/CNumEdit.h"
#include "controls/widgets/PanelButton.h"
#include "controls/widgets/PanelPalette.h"
#include "panel/Panel.h"

namespace olvane {

namespace {
constexpr int kButtonHeight = 20;
constexpr int kRightMargin = 12;
// One label per column, indexed like plus_ and minus_, with column 0 being 1 Hz.
const char* const kUnits[] = {"1Hz",    "10Hz", "100Hz", "1KHz",   "10KHz",
                              "100KHz", "1MHz", "10MHz", "100MHz", "1GHz"};

}  // namespace

FrequencyDisplay::FrequencyDisplay(Panel& panel, QWidget* parent)
    : QWidget(parent), panel_(panel), display_(new CNumEdit(11, this)) {
    setObjectName(QStringLiteral("1312"));
    display_->setObjectName(QStringLiteral("1000"));
    display_->setFrame(false);
    display_->setTextMargins(0, 0, kRightMargin, 0);
    QFont big = font();
    // The display font is the widget font scaled to 3.2 times its point size, in the heaviest
    // weight.
    big.setPointSizeF(font().pointSizeF() * 3.2);
    big.setWeight(QFont::Black);
    display_->setFont(big);
    display_->setToolTip(
        QStringLiteral("Frequency --- Wheel mouse, key F2- F9 plus Shift to change"));

    // Column k steps by 10^k Hz. For example, column 3 passes 1000 to StepFrequency, and its "-"
    // button passes -1000.
    int step = 1;
    for (int k = 0; k < kColumns; ++k, step *= 10) {
        plus_[k] = new PanelButton(QStringLiteral("+"), kPlusIds[k], this);
        minus_[k] = new PanelButton(QStringLiteral("-"), kMinusIds[k], this);
        plus_[k]->setToolTip(QStringLiteral("+ ") + QLatin1String(kUnits[k]));
        minus_[k]->setToolTip(QStringLiteral("- ") + QLatin1String(kUnits[k]));
        connect(plus_[k], &QPushButton::clicked, this,
                [this, step] { panel_.StepFrequency(step); });
        connect(minus_[k], &QPushButton::clicked, this,
                [this, step] { panel_.StepFrequency(-step); });
    }
    // Leaving the display can happen while the radio is busy (a click elsewhere moves the focus
    // at once): the typed value then goes out in its turn.
    auto apply = [this](qint64 v) {
        // panel_ is held by reference and v by value, so the queued call uses the value as it was
        // typed.
        panel_.Requests().Submit([&panel = panel_, v] { panel.ApplyDisplayedFrequency(v); });
    };
    connect(display_, &CNumEdit::Left, this, apply);
    connect(display_, &CNumEdit::EnterPressed, this, apply);
}

QSize FrequencyDisplay::sizeHint() const {
    const QFontMetrics fm(display_->font());
    // The width fits the widest text plus margins on both sides and 40 spare pixels. The height
    // fits one text line, two rows of buttons and 12 pixels.
    return {fm.horizontalAdvance(QStringLiteral("0.000.000.000")) + 2 * kRightMargin + 40,
            fm.height() + 2 * kButtonHeight + 12};
}

void FrequencyDisplay::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const QFontMetrics fm(display_->font());
    // The display sits between the two button rows with 2 pixels of gap at each side. For example,
    // a height of 100 puts it at y=22 with a height of 56, ending 2 pixels above the "-" row at
    // y=80.
    const int displayHeight = height() - 2 * kButtonHeight - 4;
    display_->setGeometry(0, kButtonHeight + 2, width(), displayHeight);
    // The display is right-aligned: each digit's column is measured from the right edge.
    const QString widest = QStringLiteral("0.000.000.000");
    const int right = width() - kRightMargin - 2;
    for (int k = 0; k < kColumns; ++k) {
        const int charIndex = static_cast<int>(widest.size()) - 1 - (k + k / 3);
        // The width of the text from that digit to the end, measured back from the right edge,
        // gives the digit's left edge.
        const int left = right - fm.horizontalAdvance(widest.mid(charIndex));
        const int w = fm.horizontalAdvance(QLatin1Char('0'));
        plus_[k]->setGeometry(left, 0, w, kButtonHeight);
        minus_[k]->setGeometry(left, height() - kButtonHeight, w, kButtonHeight);
    }
}

int FrequencyDisplay::ColumnAt(int x) const {
    for (int k = 0; k < kColumns; ++k)
        if (plus_[k]->geometry().left() <= x) return k;
    return -1;
}

void FrequencyDisplay::wheelEvent(QWheelEvent* event) {
    // The sign of the returned count gives the direction and its size gives the number of steps. A
    // column of -1 is passed on unchanged.
    const int notches = notches_.Add(event->angleDelta().y());
    const int column = ColumnAt(static_cast<int>(event->position().x()));
    for (int i = 0; i < std::abs(notches); ++i) panel_.WheelStep(column, notches > 0);
    event->accept();
}

void FrequencyDisplay::ShowState() {
    const PanelState& s = panel_.State();
    // Off line or powered off, the panel's text replaces the number.
    if (s.offLine || s.poweredOff)
        display_->ShowText(panel_.DisplayText());
    else
        display_->SetValue(s.displayFrequency);
}

void FrequencyDisplay::ApplyColours(const PanelColours& colours) {
    for (PanelButton* b : plus_) b->ApplyColours(colours);
    for (PanelButton* b : minus_) b->ApplyColours(colours);
    SetFieldColours(display_, colours.background, colours.LightText());
}

}  // namespace olvane
