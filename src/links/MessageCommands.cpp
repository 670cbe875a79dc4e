/*
 * Answers numbered requests from other programs and sends the panel's change notifications to the
 * programs that registered for them. Request tries the handlers installed with Route first, then
 * the on/off function table, then a fixed switch over the panel's state, controls and radio
 * commands; unknown numbers answer -1. Registrations are (sender, handle) pairs, capped per
 * sender. NotifyPanelEvent emits DeliverToStrip once and Deliver once per registration.
 * IsStateRead marks the requests that DBusPanelService answers without going through the request
 * queue.
 */
#include "MessageCommands.h"

#include <QRegularExpression>

#include "base/Services.h"
#include "memories/MemoryPage.h"
#include "panel/ControlIds.h"
#include "panel/Panel.h"
#include "rig/ModeTable.h"

namespace olvane {

namespace {

// Notification code that AnnounceClose sends to every registered program.
constexpr int kClosing = 12;

// The read/set request pairs of the on/off functions.
const struct {
    // A read answers 1 when the function's control is lit and 0 otherwise; a write turns the
    // function on for any nonzero argument.
    int read;
    int write;
    Function function;
} kFunctionRequests[] = {
    {28, 29, Function::NB},    {30, 31, Function::NR},   {32, 33, Function::ANF},
    {39, 40, Function::Tone},  {41, 45, Function::Tsql}, {46, 47, Function::Vox},
    {48, 49, Function::SBkin}, {50, 51, Function::Comp}, {76, 77, Function::FBkin},
    {78, 79, Function::Fagc},  {80, 81, Function::Aip},  {82, 83, Function::SqlM},
    {84, 85, Function::Mn},    {86, 87, Function::Mon},  {88, 89, Function::Apf},
};

// A change's answer: 0 when the radio took it, -1 when it did not (or nothing was sent).
int answer(int result) {
    return result == RIG_OK ? 0 : -1;
}

// A level button's caption as a number: empty -1, "OFF" 0, otherwise its leading number.
int levelOfCaption(const QString& caption) {
    if (caption.isEmpty()) return -1;
    if (caption == QLatin1String("OFF")) return 0;
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^\\s*(\\d+)")).match(caption);
    // A caption that starts with digits gives them, so "12dB" answers 12; one without a leading
    // number, such as "ATT", answers 0.
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

}  // namespace

MessageCommands::MessageCommands(Panel& panel) : panel_(panel) {}

void MessageCommands::Route(const QList<int>& commands, Handler handler) {
    for (int command : commands) routes_.insert(command, handler);
}

bool MessageCommands::IsStateRead(int command) {
    // Every read number in the function table counts, besides the numbers listed below; the
    // table's write numbers never do.
    for (const auto& f : kFunctionRequests)
        if (command == f.read) return true;
    switch (command) {
        case 0:   // frequency
        case 2:   // mode
        case 4:   // filter
        case 6:   // split
        case 12:  // exit: ends the operation in progress, then closes
        case 19:  // interface present
        case 20:  // S-meter
        case 21:  // squelch
        case 52:  // duplex +
        case 54:  // duplex -
        case 56:  // duplex offset
        case 64:  // version
        case 66:  // registration
        case 75:  // VFO
        case 93:  // memory channels and banks of the model
        case 94:
        case 95:
        case 96:
        case 106:  // handshake
        case 108:  // ping
            return true;
        default:
            return false;
    }
}

int MessageCommands::VersionNumber(const QString& version) {
    QString digits = version;
    digits.remove(QLatin1Char('.'));
    // Dots are dropped and the number is multiplied by ten, at most three times, until it has four
    // figures. "1" becomes 1000, "12.5.10" stays 12510, and text with no number gives 0.
    int number = digits.toInt();
    for (int i = 0; i < 3 && number < 1000; ++i) number *= 10;
    return number;
}

int MessageCommands::Handshake(int callerVersion) {
    const int low = callerVersion & 0xFFFF;
    // Only the low 16 bits of the caller's version come back, with bit 16 also set below 104: 103
    // answers 0x10067, while 104 answers 0x68.
    return callerVersion < 104 ? low | 0x10000 : low;
}

int MessageCommands::Register(int handle, const QString& sender) {
    // A registration is a (program, handle) pair: two programs may pass the same handle, and
    // a restarted program registers anew under its new connection.
    int ofSender = 0;
    for (const Receiver& r : receivers_) {
        if (r.sender != sender) continue;
        // A repeated pair is accepted again without a second entry and without being checked
        // against the cap.
        if (r.handle == handle) return 0;
        ++ofSender;
    }
    // Once one sender holds 64 entries, its next new handle is refused; other senders are
    // unaffected.
    if (ofSender >= kMaxRegistrationsPerSender) return -1;
    receivers_.append({handle, sender});
    return 0;
}

void MessageCommands::DropSender(const QString& sender) {
    receivers_.removeIf([&](const Receiver& r) { return r.sender == sender; });
}

int MessageCommands::NotifyPanelEvent(int code, int value) {
    // The strip signal goes out even when nobody is registered; the -1 below only reports that no
    // program is registered.
    emit DeliverToStrip(code, value);
    if (receivers_.isEmpty()) return -1;
    // A receiver may register others from inside its notification: go over a copy.
    const QList<Receiver> receivers = receivers_;
    for (const Receiver& r : receivers) emit Deliver(r.sender, r.handle, code, value);
    return 0;
}

void MessageCommands::AnnounceClose() {
    if (receivers_.isEmpty()) return;
    NotifyPanelEvent(kClosing, 0);
    receivers_.clear();
}

int MessageCommands::Request(int command, int a, const QString& sender) {
    PanelState& s = panel_.State();
    PanelControls& c = panel_.Controls();
    RigCommands& rig = panel_.Commands();

    // A routed number never reaches the table or the switch below, so a route takes over any
    // built-in request with its number.
    if (const auto route = routes_.constFind(command); route != routes_.constEnd())
        return (*route)(command, a);
    for (const auto& f : kFunctionRequests) {
        if (command == f.read) return c.Lit(RigCommands::Info(f.function).control) ? 1 : 0;
        if (command == f.write) return answer(rig.SettaFunzione(f.function, a != 0));
    }

    switch (command) {
        case 0:
            return s.displayFrequency;
        case 1:
            return answer(panel_.ApplyDisplayedFrequency(a));
        case 2: {
            const int index = ModeTable::IndexOfName(c.Caption(ctl::kMode));
            // Answers -1 when the mode caption is empty or not in the table, otherwise the table
            // index counted from 1, which is the numbering request 3 accepts.
            return index < 0 || c.Caption(ctl::kMode).isEmpty() ? -1 : index + 1;
        }
        case 3:
            // A mode number out of range changes nothing, and that is no failure.
            return a >= 1 && a <= 20 ? answer(panel_.ChooseModeName(ModeTable::Name(a - 1))) : 0;
        case 4:
            return s.filter;
        case 5:
            return a >= 1 && a <= 3 ? answer(panel_.ChooseFilter(a)) : 0;
        case 6:
            return c.Lit(ctl::kSplit) ? 1 : 0;
        case 7:
            c.SetLit(ctl::kSplit, a == 0);  // the click then turns it the way asked
            return answer(panel_.ToggleSplit());
        case 9:
            return answer(panel_.SelectVfo(1));
        case 10:
            return answer(panel_.SelectVfo(2));
        case 11:
            return answer(panel_.CopyVfoAtoB());
        case 12:
            panel_.Exit();
            return 0;
        case 13:
            return panel_.Ptt().Configured() ? 1 : 0;
        case 15:
            // 0 only when the radio took it: an unkeying it did not take is a failure too.
            return panel_.Ptt().SetPtt(a != 0) == 0 ? 0 : -1;
        case 19:
            return 1;
        case 20:
            // Both meter requests answer -1 while the S-meter switch is off.
            return s.sMeterSwitch ? s.meterValue : -1;
        case 21:
            return s.sMeterSwitch ? (s.squelchClosed ? 1 : 0) : -1;
        case 22:
            // Any nonzero LeggiAtt result answers 1; otherwise the level comes from the button
            // caption, so "OFF" gives 0 and an empty caption gives -1.
            return rig.LeggiAtt() != 0 ? 1 : levelOfCaption(c.Caption(ctl::kAtt));
        case 23:
            // Here success is a SettaAtt result of 1, not RIG_OK as in answer().
            return rig.SettaAtt(a) == 1 ? 0 : -1;
        case 24:
            return rig.LeggiPre() != 0 ? 1 : levelOfCaption(c.Caption(ctl::kPre));
        case 25:
            return rig.SettaPre(a) == 1 ? 0 : -1;
        case 26: {
            if (rig.LeggiAgc() != 0) return 1;
            static const QStringList names = {QStringLiteral("OFF"),  QStringLiteral("S-FAST"),
                                              QStringLiteral("FAST"), QStringLiteral("SLOW"),
                                              QStringLiteral("USER"), QStringLiteral("MEDIUM"),
                                              QStringLiteral("AUTO")};
            // The fixed names are searched first, so "SLOW" answers 3; a caption found in neither
            // list answers -1.
            int index = static_cast<int>(names.indexOf(c.Caption(ctl::kAgc)));
            if (index < 0) index = static_cast<int>(s.agcNames.indexOf(c.Caption(ctl::kAgc)));
            return index;
        }
        case 27:
            return answer(rig.SettaAgc(a));
        case 52:
            return c.Lit(ctl::kDupPlus) ? 1 : 0;
        case 53:
            return answer(rig.SettaDup(a != 0 ? 1 : 0));
        case 54:
            return c.Lit(ctl::kDupMinus) ? 1 : 0;
        case 55:
            return answer(rig.SettaDup(a != 0 ? -1 : 0));
        case 56:
            return s.duplexValue;
        case 57:
            return answer(rig.ScriviDupVal(a));
        case 64:
            return VersionNumber(Services::ProgramVersion());
        case 66:
            return Register(a, sender);
        case 75: {
            // Lit VFO buttons are checked in the order A, B, C. Memory mode, from the state or
            // from the Memories page, answers 4; when nothing matches the answer is 0.
            const bool memory = s.vfo == 4 || (memories_ && memories_->MemoryMode());
            return c.Lit(ctl::kVfoA)   ? 1
                   : c.Lit(ctl::kVfoB) ? 2
                   : c.Lit(ctl::kVfoC) ? 3
                   : memory            ? 4
                                       : 0;
        }
        case 90:
            return answer(panel_.SelectVfo(3));
        case 93:
        case 94:
        case 95:
        case 96:
        case 97:
        case 98:
        case 99:
        case 100:
        case 101:
            // Without a Memories page set through SetMemories, these requests answer -1.
            return memories_ ? memories_->Request(command, a) : -1;
        case 102:
            // Arguments other than 0 and 1 do nothing and still answer 0.
            if (a == 1)
                panel_.PowerOn();
            else if (a == 0)
                panel_.PowerOff();
            return 0;
        case 106:
            return Handshake(a);
        case 108:
            return 0;
        case 110:
            // Keys outside 1..6, or a missing key sender, are ignored, and the answer is still 0.
            if (a >= 1 && a <= 6 && sendCustomKey_) sendCustomKey_(a);
            return 0;
        case 112:
            return answer(panel_.SetFrequencyAutoMode(a));
        default:
            return -1;
    }
}

}  // namespace olvane
