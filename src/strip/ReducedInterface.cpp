/*
 * Holds everything the strip shows. Its values are copied from the panel in Open and then updated
 * by OnPanelEvent, which runs on the DeliverToStrip signal of the messages; each change emits
 * Changed so the window redraws. User actions go two ways: VFO, filter and frequency become
 * numbered requests through MessageCommands, while mode, attenuator and preamplifier go straight
 * to the panel's own menu operations. Open and Full are guarded by active_. The window's place
 * reaches window_ through SetWindowState and is saved by SaveRect on Full and Exit.
 */
#include "ReducedInterface.h"

#include "base/Services.h"
#include "customkeys/CustomKeys.h"
#include "links/MessageCommands.h"
#include "panel/ControlIds.h"
#include "panel/ManualInput.h"
#include "panel/Panel.h"
#include "rig/ModeTable.h"

namespace olvane {

namespace {
const QString kCurrentSet = QStringLiteral("CurrentSet");
const QString kOnTopKey = QStringLiteral("MiniOnTop");
const QString kCustomKeyKey = QStringLiteral("MiniCustomKey");
const QString kProfileSection = QStringLiteral("Mini");

// Requests of the request interface the strip sends.
constexpr int kSetFrequency = 1;
constexpr int kSetFilter = 5;
// Indexed by VFO number minus one: A gives 9, B gives 10, C gives 90.
constexpr int kVfoRequests[] = {9, 10, 90};
}  // namespace

ReducedInterface::ReducedInterface(Panel& panel, MessageCommands& messages, CustomKeys* keys,
                                   QObject* parent)
    : QObject(parent), panel_(panel), messages_(messages), app_(panel.App()), keys_(keys) {
    connect(&messages_, &MessageCommands::DeliverToStrip, this, &ReducedInterface::OnPanelEvent);
}

QString ReducedInterface::SMeterTextOf(int value) {
    // Values below 10 are S units. From 10 up, each step is 10 dB over S9: 10 gives "S 9+10", and
    // 11 gives "S 9+20".
    if (value < 10) return QStringLiteral("S %1").arg(value);
    return QStringLiteral("S 9+%1").arg(value * 10 - 90);
}

void ReducedInterface::Open(const QRect& panelRect) {
    // A second Open while active is ignored, so the caption and settings are not read again.
    if (active_) return;
    caption_ = panel_.Caption();
    onTop_ = app_.Ini().GetInt(kCurrentSet, kOnTopKey, 0) == 1;
    const bool withKeys = app_.Ini().GetInt(kCurrentSet, kCustomKeyKey, 0) == 1;
    // With no custom keys object, keysEnabled_ is false and ToggleCustomKeys does nothing.
    keysEnabled_ = keys_ && keys_->Enabled();
    keysLit_ = withKeys;
    keysHidden_ = !keysEnabled_ || !withKeys;

    const int top = app_.GetProfileInt(kProfileSection, QStringLiteral("Top"), 0);
    const int bottom = app_.GetProfileInt(kProfileSection, QStringLiteral("Bottom"), 0);
    position_ = QPoint(app_.GetProfileInt(kProfileSection, QStringLiteral("Left"), 0), top);
    // Top and bottom both 0 count as never saved, and the strip starts at the panel's top-left
    // corner.
    if (top == 0 && bottom == 0) position_ = panelRect.topLeft();
    // A negative saved coordinate puts the strip just right of the panel, or level with the
    // panel's top.
    if (position_.x() < 0) position_.setX(panelRect.left() + panelRect.width());
    if (position_.y() < 0) position_.setY(panelRect.top());

    // The strip starts from what the panel shows now; notifications keep it up to date.
    const PanelState& s = panel_.State();
    const PanelControls& c = panel_.Controls();
    frequency_ = s.displayFrequency;
    if (!c.Caption(ctl::kMode).isEmpty()) mode_ = c.Caption(ctl::kMode);
    if (!c.Caption(ctl::kFilter).isEmpty()) filter_ = c.Caption(ctl::kFilter);
    if (!c.Caption(ctl::kAtt).isEmpty()) att_ = c.Caption(ctl::kAtt);
    if (!c.Caption(ctl::kPre).isEmpty()) pre_ = c.Caption(ctl::kPre);
    // The first lit button wins, checked in the order A, B, C; when none is lit the value is 0.
    vfo_ = c.Lit(ctl::kVfoA) ? 1 : c.Lit(ctl::kVfoB) ? 2 : c.Lit(ctl::kVfoC) ? 3 : 0;
    // With the S-meter switch off, sMeter_ keeps its previous text, which is empty on a first
    // open.
    if (s.sMeterSwitch) sMeter_ = SMeterTextOf(s.meterValue);

    // The tool windows are told to hide before the strip marks itself active and announces Opened.
    emit panel_.HideToolWindows();
    active_ = true;
    emit Opened();
    ShowCustomKeys(!keysHidden_);
    emit Changed();
}

void ReducedInterface::Full() {
    if (!active_) return;
    SaveRect();
    // Coming back always shows the custom keys, whatever keysLit_ says.
    keysHidden_ = false;
    active_ = false;
    emit Closed();
    ShowCustomKeys(true);
    emit Changed();
}

void ReducedInterface::Exit() {
    // The rectangle is saved even when the strip is not active.
    SaveRect();
    panel_.Exit();
}

void ReducedInterface::ToggleTop() {
    onTop_ = !onTop_;
    app_.Ini().WriteInt(kCurrentSet, kOnTopKey, onTop_ ? 1 : 0);
    emit Changed();
}

void ReducedInterface::ToggleCustomKeys() {
    if (!keysEnabled_) return;
    const bool wasLit = keysLit_;
    keysLit_ = !wasLit;
    // Turning the keys off hides them and turning them on shows them. The INI keeps the lit state
    // for the next Open.
    keysHidden_ = wasLit;
    ShowCustomKeys(!keysHidden_);
    app_.Ini().WriteInt(kCurrentSet, kCustomKeyKey, keysLit_ ? 1 : 0);
    emit Changed();
}

void ReducedInterface::ShowCustomKeys(bool show) {
    if (!keys_) return;
    if (show)
        emit keys_->ShowRequested();
    else
        emit keys_->HideRequested();
}

void ReducedInterface::SetWindowState(bool visible, bool minimized, bool maximized,
                                      const QRect& rect) {
    window_.Set(visible, minimized, maximized, rect);
}

void ReducedInterface::SaveRect() {
    window_.Save(app_, kProfileSection, QString());
}

void ReducedInterface::SelectVfo(int vfo) {
    // Numbers outside 1..3 are ignored. Argument 1 goes with every VFO request.
    if (vfo < 1 || vfo > 3) return;
    messages_.Request(kVfoRequests[vfo - 1], 1);
}

void ReducedInterface::ChooseMode(int item) {
    panel_.ChooseMode(item);
}

void ReducedInterface::ChooseFilter(int code) {
    // The code is passed as it comes; the window adds 1 to the menu index.
    messages_.Request(kSetFilter, code);
}

void ReducedInterface::ChooseAttenuator(int item) {
    panel_.ChooseAttenuator(item);
}

void ReducedInterface::ChoosePreamp(int item) {
    panel_.ChoosePreamp(item);
}

void ReducedInterface::ManualInput() {
    const PanelState& s = panel_.State();
    const QString lower = QStringLiteral("%1 Hz").arg(s.lowerLimit);
    const QString upper = QStringLiteral("%1 Hz").arg(s.upperLimit);
    // Adding half the span to the lower limit gives the midpoint without summing the limits:
    // 100000 and 30000000 give 15050000.
    const QString middle =
        QStringLiteral("%1 Hz").arg(s.lowerLimit + (s.upperLimit - s.lowerLimit) / 2);
    olvane::ManualInput input(frequency_, lower, middle, upper, s.upperLimit);
    // Any result other than 1 counts as cancelled, and nothing changes.
    if (app_.Dialogs().Run(input, 0) != 1) return;
    // The limits are inclusive; a value outside them is dropped silently.
    if (input.value < s.lowerLimit || input.value > s.upperLimit) return;
    frequency_ = input.value;
    // The strip shows the new value before the request is sent, without waiting for the panel's
    // notification.
    emit Changed();
    messages_.Request(kSetFrequency, input.value);
}

// The codes match the request numbers. Any code not listed returns without emitting Changed.
void ReducedInterface::OnPanelEvent(int code, int value) {
    const PanelControls& c = panel_.Controls();
    switch (code) {
        case 0:
            frequency_ = value;
            break;
        case 2:
            // The mode value is 1-based; only 1 to kCount-1 is accepted, and it is looked up as
            // Name(value - 1).
            if (value >= 1 && value < ModeTable::kCount) mode_ = ModeTable::Name(value - 1);
            break;
        case 4:
            // The value is not used here; the caption is read from the panel's filter control, and
            // the same holds for the attenuator and preamplifier.
            filter_ = c.Caption(ctl::kFilter);
            break;
        case 9:
            vfo_ = 1;
            break;
        case 10:
            vfo_ = 2;
            break;
        case 90:
            vfo_ = 3;
            break;
        case 20:
            sMeter_ = SMeterTextOf(value);
            break;
        case 22:
            att_ = c.Caption(ctl::kAtt);
            break;
        case 24:
            pre_ = c.Caption(ctl::kPre);
            break;
        default:
            return;
    }
    emit Changed();
}

}  // namespace olvane
