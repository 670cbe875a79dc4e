/*
 * Answers the methods of the flrig interface from the panel and carries the setting methods out on
 * it. Run reads the panel's state for the queries. Frequency, mode and bandwidth changes go per
 * VFO: the VFO in use goes through the panel's own operations, the VFO that transmits in split
 * goes through split_, and any other VFO is refused. Panel-side changes clear the link's first
 * failure beforehand and report through Outcome, which emits the panel's Changed and turns a
 * recorded failure into fault text. Changes through split_ or PTT report their return code through
 * Result.
 */
#include "FlrigCommands.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>

#include "panel/ControlIds.h"
#include "panel/Panel.h"
#include "panel/PttControl.h"
#include "panel/RigCommands.h"
#include "rig/ModeTable.h"
#include "rig/RigLink.h"

namespace olvane {

using flrig::Method;
using flrig::Value;

namespace {

// flrig's names for the program's modes, in ModeTable's order. Where flrig's radios differ
// (Icom's "USB-D", Yaesu's "DATA-USB"), these are the names hamlib's flrig backend maps.
const std::array<const char*, ModeTable::kCount> kFlrigNames = {
    "LSB",    "USB",    "AM",  "CW",     "RTTY",   "FM",      "WFM",
    "CW-R",   "RTTY-R", "AMS", "DATA-L", "DATA-U", "DATA-FM", "ECSS-U",
    "ECSS-L", "FAX",    "SAM", "SAL",    "SAH",    "DSB",     "",
};

// Other radios' names that mean one of the program's modes.
const struct {
    const char* name;
    // A position in ModeTable's order; for example, 11 is "DATA-U" in kFlrigNames.
    int index;
} kAliases[] = {
    {"USB-D", 11}, {"DIGU", 11},     {"PKT-U", 11}, {"DATA-USB", 11}, {"LSB-D", 10}, {"DIGL", 10},
    {"PKT-L", 10}, {"DATA-LSB", 10}, {"FM-D", 12},  {"CWR", 7},       {"RTTYR", 8},
};

// A whole frequency the panel can hold; 0 for one it cannot.
int frequencyOf(double hz) {
    // Example: 7074000.4 rounds to 7074000, while 0.3, a negative value, one above INT_MAX or NaN
    // all give 0, because every comparison with NaN is false.
    const double rounded = std::round(hz);
    return rounded >= 1 && rounded <= INT_MAX ? static_cast<int>(rounded) : 0;
}

QString failureText(int code) {
    // The panel's own not-available codes read as hamlib's "not available" error.
    if (code == RigCommands::kNotAvailable || code == RigCommands::kNoVfoOp) code = -RIG_ENAVAIL;
    // Positive codes are negated before ErrorText, except RigLink's closing and off-line codes,
    // which pass as they are.
    if (code != RigLink::kClosing && code != RigLink::kOffLine && code > 0) code = -code;
    const QString text = RigLink::ErrorText(code);
    return text.isEmpty() ? QStringLiteral("the RTX refused it") : text;
}

}  // namespace

QString FlrigCommands::ModeName(int modeIndex) {
    // Any index outside the table gives an empty name, as does the table's last, unnamed entry.
    return modeIndex >= 0 && modeIndex < ModeTable::kCount
               ? QString::fromLatin1(kFlrigNames[modeIndex])
               : QString();
}

int FlrigCommands::ModeIndexOf(const QString& name) {
    const QString n = name.trimmed();
    if (n.isEmpty()) return -1;
    // flrig's names win over the aliases, and both win over the program's own names in ModeTable;
    // for example, "usb-d" gives 11.
    for (int i = 0; i < ModeTable::kCount; ++i)
        if (n.compare(QLatin1String(kFlrigNames[i]), Qt::CaseInsensitive) == 0) return i;
    for (const auto& alias : kAliases)
        if (n.compare(QLatin1String(alias.name), Qt::CaseInsensitive) == 0) return alias.index;
    return ModeTable::IndexOfName(n);
}

QString FlrigCommands::Sideband(int modeIndex) {
    // A mode that is not in the lower-sideband list below answers "U", AM and FM included.
    switch (ModeTable::ToHamlib(modeIndex)) {
        case RIG_MODE_LSB:
        case RIG_MODE_CWR:
        case RIG_MODE_RTTY:  // mark below space, as radios key FSK
        case RIG_MODE_PKTLSB:
        case RIG_MODE_ECSSLSB:
        case RIG_MODE_SAL:
            return QStringLiteral("L");
        default:
            return QStringLiteral("U");
    }
}

// --- The two VFOs ---------------------------------------------------------------------------

int FlrigCommands::CurrentVfo() const {
    const int vfo = panel_.State().vfo;
    // A panel VFO outside 1..3 is taken as 1.
    return vfo >= 1 && vfo <= 3 ? vfo : 1;
}

FlrigCommands::Side FlrigCommands::SideOf(int vfo) const {
    // The VFO in use is checked first, so when it is also the split transmit VFO it counts as
    // Current.
    if (vfo == CurrentVfo()) return Side::Current;
    if (vfo == split_.TransmitVfo()) return Side::Other;
    return Side::None;
}

int FlrigCommands::FrequencyOf(Side side) const {
    const PanelState& s = panel_.State();
    if (side == Side::Other && s.otherVfo.frequency != 0) return s.otherVfo.frequency;
    // Until the other VFO has been read or set, the panel knows the frequency in use only.
    return s.displayFrequency;
}

int FlrigCommands::ModeIndexOf(Side side) const {
    const PanelState& s = panel_.State();
    if (side == Side::Other && !s.otherVfo.modeText.isEmpty()) {
        const int index = ModeTable::IndexOfName(s.otherVfo.modeText);
        if (index >= 0) return index;
    }
    return s.modeIndex;
}

int FlrigCommands::FilterOf(Side side) const {
    const PanelState& s = panel_.State();
    // The other VFO's filter counts only once its mode text is known; until then the current
    // filter stands in, as it does for the mode.
    if (side == Side::Other && !s.otherVfo.modeText.isEmpty()) return s.otherVfo.filter;
    return s.filter;
}

long FlrigCommands::Passband(int modeIndex, int filter) const {
    // Passbands come from the connected model's capabilities, keyed by hamlib mode.
    const auto& passbands = panel_.Connection().Link().Capabilities().passbands;
    const auto it = passbands.find(ModeTable::ToHamlib(modeIndex));
    if (it == passbands.end()) return 0;
    // Filter codes 1..3 read entries 0..2, and any other code reads the middle entry; a mode the
    // model lists no passbands for answers 0.
    return it->second[filter >= 1 && filter <= 3 ? filter - 1 : 1];
}

int FlrigCommands::FilterOfWidth(int modeIndex, long width) const {
    int filter = 2;
    long best = LONG_MAX;
    // Example: passbands 500, 2400 and 3000 with width 2800 give distances 2300, 400 and 200, so
    // filter 3; on a tie the lower code stays because the test is strict.
    for (int code = 1; code <= 3; ++code) {
        const long distance = std::labs(Passband(modeIndex, code) - width);
        if (distance < best) best = distance, filter = code;
    }
    return filter;
}

Value FlrigCommands::Bandwidth(Side side) const {
    // flrig answers a width and, for radios with two DSP controls, a second value: empty here.
    const long width = Passband(ModeIndexOf(side), FilterOf(side));
    return Value::Strings({QString::number(width), QString()});
}

QList<long> FlrigCommands::Widths() const {
    // The narrow, normal and wide passbands of the mode in use, each once; the model may not
    // know all three.
    QList<long> widths;
    const int mode = ModeIndexOf(Side::Current);
    for (int filter = 1; filter <= 3; ++filter) {
        const long width = Passband(mode, filter);
        // A zero width is one the model does not know, and equal widths of two filters appear
        // once.
        if (width > 0 && !widths.contains(width)) widths << width;
    }
    return widths;
}

Value FlrigCommands::BandwidthTable() const {
    // One table: its label, then the widths (flrig's "NONE" when there are none).
    QStringList table{QStringLiteral("Bandwidth")};
    for (long width : Widths()) table << QString::number(width);
    // Example: no known passbands give {"Bandwidth", "NONE"}, while 500, 2400 and 3000 give
    // {"Bandwidth", "500", "2400", "3000"}.
    if (table.size() == 1) table << QStringLiteral("NONE");
    return Value::Array({Value::Strings(table)});
}

QString FlrigCommands::Info() const {
    const PanelState& s = panel_.State();
    const Value bw = Bandwidth(Side::Current);
    // The F line reads "FB" only when the VFO in use is 2, otherwise "FA"; L carries the width,
    // the first of Bandwidth's two strings.
    return QStringLiteral("R:%1\nT:%2\nF%3:%4\nM:%5\nL:%6\nU:\n")
        .arg(panel_.Connection().Link().ModelName(),
             panel_.Ptt().Transmitting() ? QStringLiteral("X") : QStringLiteral("R"),
             CurrentVfo() == 2 ? QStringLiteral("B") : QStringLiteral("A"),
             QString::number(s.displayFrequency), ModeName(s.modeIndex), bw.items[0].text);
}

// --- Running a method -----------------------------------------------------------------------

FlrigCommands::Answer FlrigCommands::Run(const flrig::MethodSpec& method,
                                         const std::vector<Value>& params) {
    const PanelState& s = panel_.State();
    // Methods called without parameters read a default Value.
    const Value arg = params.empty() ? Value() : params[0];
    switch (method.id) {
        case Method::GetVersion:
            return {Value::String(QString::fromLatin1(kFlrigVersion))};
        case Method::ListMethods:
            return {Value::Strings(flrig::MethodNames())};
        case Method::GetXcvr:
            return {Value::String(panel_.Connection().Link().ModelName())};
        case Method::GetInfo:
            return {Value::String(Info())};
        case Method::GetVfo:
            return {Value::String(QString::number(s.displayFrequency))};
        case Method::GetVfoA:
        case Method::GetVfoB: {
            const int vfo = method.id == Method::GetVfoA ? 1 : 2;
            const Side side = SideOf(vfo);
            // A VFO that is neither in use nor the split transmit VFO cannot be read, so it
            // answers a fault instead of a guessed value.
            if (side == Side::None) return Unreachable(vfo);
            return {Value::String(QString::number(FrequencyOf(side)))};
        }
        case Method::GetAB:
            return {Value::String(CurrentVfo() == 2 ? QStringLiteral("B") : QStringLiteral("A"))};
        case Method::GetMode:
            return {Value::String(ModeName(s.modeIndex))};
        case Method::GetModeA:
        case Method::GetModeB: {
            const int vfo = method.id == Method::GetModeA ? 1 : 2;
            const Side side = SideOf(vfo);
            if (side == Side::None) return Unreachable(vfo);
            return {Value::String(ModeName(ModeIndexOf(side)))};
        }
        case Method::GetModes: {
            QStringList names;
            for (const QString& mode : s.menuModes) {
                // Menu modes with no flrig name, such as ones ModeTable does not know, are left
                // out.
                const QString name = ModeName(ModeTable::IndexOfName(mode));
                if (!name.isEmpty()) names << name;
            }
            return {Value::Strings(names)};
        }
        case Method::GetBw:
            return {Bandwidth(Side::Current)};
        case Method::GetBwA:
        case Method::GetBwB: {
            const int vfo = method.id == Method::GetBwA ? 1 : 2;
            const Side side = SideOf(vfo);
            if (side == Side::None) return Unreachable(vfo);
            return {Bandwidth(side)};
        }
        case Method::GetBws:
            return {BandwidthTable()};
        case Method::GetPtt:
            return {Value::Int(panel_.Ptt().Transmitting() ? 1 : 0)};
        case Method::GetSplit:
            // Split is read from whether the panel's split control is lit.
            return {Value::Int(panel_.Controls().Lit(ctl::kSplit) ? 1 : 0)};
        case Method::GetSmeter:
            return ReadMeter(RIG_LEVEL_STRENGTH);
        case Method::GetPwrmeter:
            return ReadMeter(RIG_LEVEL_RFPOWER_METER);
        case Method::GetPwrmeterScale:
            // rig.get_pwrmeter answers percent of full power: the scale is 1.
            return {Value::Int(1)};
        case Method::GetSideband:
            return {Value::String(Sideband(s.modeIndex))};
        case Method::SetVfo:
            return SetFrequency(CurrentVfo(), arg.Number());
        case Method::SetVfoA:
            return SetFrequency(1, arg.Number());
        case Method::SetVfoB:
            return SetFrequency(2, arg.Number());
        case Method::SetAB:
            return SetAB(arg.text);
        case Method::SetMode:
            return SetMode(CurrentVfo(), arg.text);
        case Method::SetModeA:
            return SetMode(1, arg.text);
        case Method::SetModeB:
            return SetMode(2, arg.text);
        case Method::SetBw: {
            // fldigi sends an index of rig.get_bws's table; other clients a width in Hz.
            const qint64 v = static_cast<qint64>(arg.Number());
            const QList<long> widths = Widths();
            // Example: with widths {500, 2400, 3000}, 1 selects 2400 while 2700 is taken as hertz;
            // any value below the table's size reads as an index.
            return SetWidth(CurrentVfo(), v >= 0 && v < widths.size() ? widths[v] : v);
        }
        case Method::SetBandwidth:
            return SetWidth(CurrentVfo(), static_cast<qint64>(arg.Number()));
        case Method::SetBwA:
            return SetWidth(1, static_cast<qint64>(arg.Number()));
        case Method::SetBwB:
            return SetWidth(2, static_cast<qint64>(arg.Number()));
        case Method::SetPtt:
            // Any nonzero number means on.
            return SetPtt(arg.Number() != 0);
        case Method::SetSplit:
            return SetSplit(arg.Number() != 0);
        case Method::CatString:
            // As on the program's other ports, raw bytes for the radio are not taken here.
            return Fault(
                flrig::kFaultRefused,
                QStringLiteral("rig.cat_string: raw CAT strings are refused on this port"));
    }
    // Reached only for a method id the switch does not list.
    return Fault(flrig::kFaultBadCall, QStringLiteral("not carried out"));
}

// --- Changes --------------------------------------------------------------------------------

FlrigCommands::Answer FlrigCommands::Done() {
    return {Value::Int(1)};
}

FlrigCommands::Answer FlrigCommands::Fault(int fault, const QString& text) {
    Answer a;
    a.fault = fault;
    a.text = text;
    return a;
}

// RIG_OK answers 1, and any other code becomes a failed-call fault with its text.
FlrigCommands::Answer FlrigCommands::Result(int code) {
    return code == RIG_OK ? Done() : Fault(flrig::kFaultFailed, failureText(code));
}

FlrigCommands::Answer FlrigCommands::Outcome(bool took) {
    // Changed is emitted whether or not the change took.
    emit panel_.Changed();
    if (took) return Done();
    // The first failure the link recorded since the caller cleared it explains a refusal.
    const int failure = panel_.Connection().Link().FirstFailure();
    return Fault(flrig::kFaultFailed, failure != RIG_OK
                                          ? failureText(failure)
                                          : QStringLiteral("the RTX did not take it"));
}

FlrigCommands::Answer FlrigCommands::Unreachable(int vfo) const {
    return Fault(flrig::kFaultFailed, QStringLiteral("VFO %1 is neither the VFO in use nor the "
                                                     "one that transmits in split")
                                          .arg(vfo == 1 ? QLatin1Char('A') : QLatin1Char('B')));
}

FlrigCommands::Answer FlrigCommands::SetFrequency(int vfo, double value) {
    const int hz = frequencyOf(value);
    if (hz == 0)
        return Fault(
            flrig::kFaultBadCall,
            QStringLiteral("not a frequency the panel can hold: %1").arg(value, 0, 'f', 0));
    switch (SideOf(vfo)) {
        case Side::Current: {
            RigLink& link = panel_.Connection().Link();
            // Clearing first means FirstFailure afterwards reports only this change's failure.
            link.ClearFailure();
            panel_.ApplyDisplayedFrequency(hz);
            // The change took only if the panel was ready and the link recorded no failure.
            return Outcome(!panel_.State().panelNotReady && link.FirstFailure() == RIG_OK);
        }
        case Side::Other:
            // hamlib's split call on the other VFO: the VFO in use stays selected.
            return Result(split_.SetFrequency(hz));
        case Side::None:
            break;
    }
    return Unreachable(vfo);
}

FlrigCommands::Answer FlrigCommands::SetAB(const QString& letter) {
    const QString l = letter.trimmed();
    // Only an upper-case A or B after trimming is accepted.
    const int vfo = l == QLatin1String("A") ? 1 : l == QLatin1String("B") ? 2 : 0;
    if (vfo == 0) return Fault(flrig::kFaultBadCall, QStringLiteral("rig.set_AB takes A or B"));
    panel_.Connection().Link().ClearFailure();
    panel_.SelectVfo(vfo);
    // Success is judged by the panel's VFO afterwards, not by a return code.
    const bool took = panel_.State().vfo == vfo;
    // The new VFO's mode at once rather than at the poll's next mode read: a client asks for it
    // right after.
    if (took) panel_.Commands().LeggiModo();
    return Outcome(took);
}

FlrigCommands::Answer FlrigCommands::SetMode(int vfo, const QString& name) {
    const int index = ModeIndexOf(name);
    if (index < 0)
        return Fault(flrig::kFaultBadCall,
                     QStringLiteral("not a mode of the program: %1").arg(name));
    switch (SideOf(vfo)) {
        case Side::Current: {
            PanelState& s = panel_.State();
            panel_.Connection().Link().ClearFailure();
            // Asking for the mode already set calls nothing and answers success.
            if (s.modeIndex != index) panel_.ChooseModeName(ModeTable::Name(index));
            return Outcome(s.modeIndex == index);
        }
        case Side::Other:
            return Result(split_.SetMode(index, 0));  // 0: the other VFO keeps its filter
        case Side::None:
            break;
    }
    return Unreachable(vfo);
}

FlrigCommands::Answer FlrigCommands::SetFilter(int vfo, int filter) {
    switch (SideOf(vfo)) {
        case Side::Current: {
            PanelState& s = panel_.State();
            panel_.Connection().Link().ClearFailure();
            // The filter is set only when it differs; the answer compares the panel's filter
            // afterwards.
            if (s.filter != filter) panel_.ChooseFilter(filter);
            return Outcome(s.filter == filter);
        }
        case Side::Other:
            // The other VFO keeps its mode and takes only the new filter.
            return Result(split_.SetMode(ModeIndexOf(Side::Other), filter));
        case Side::None:
            break;
    }
    return Unreachable(vfo);
}

FlrigCommands::Answer FlrigCommands::SetWidth(int vfo, qint64 width) {
    // Widths of zero, below zero or beyond int range are refused before any VFO is looked at.
    if (width <= 0 || width > INT_MAX)
        return Fault(flrig::kFaultBadCall, QStringLiteral("not a bandwidth: %1").arg(width));
    const Side side = SideOf(vfo);
    // The width is matched against the passbands of the mode of the VFO being set, not always the
    // current one.
    if (side == Side::None) return Unreachable(vfo);
    // The panel knows three passbands per mode: the one nearest the asked width is taken.
    return SetFilter(vfo, FilterOfWidth(ModeIndexOf(side), static_cast<long>(width)));
}

FlrigCommands::Answer FlrigCommands::SetPtt(bool on) {
    const int result = panel_.Ptt().SetPtt(on);
    // A refused keying gets its own text; any other code goes through Result.
    if (result == PttControl::kRefused)
        return Fault(flrig::kFaultFailed,
                     QStringLiteral("keying refused: no PTT is configured, or the program is "
                                    "closing"));
    return Result(result);
}

FlrigCommands::Answer FlrigCommands::SetSplit(bool on) {
    return Result(split_.SetSplit(on));
}

FlrigCommands::Answer FlrigCommands::ReadMeter(setting_t level) {
    RigLink& link = panel_.Connection().Link();
    // flrig answers "0" for a meter the radio does not have.
    if (!link.HasGetLevel(level)) return {Value::String(QStringLiteral("0"))};
    value_t value{};
    const int result = link.GetLevel(level, &value);
    // A failed read goes through Result like any other failure.
    if (result != RIG_OK) return Result(result);
    if (level == RIG_LEVEL_STRENGTH) {
        // flrig's S-meter runs 0..100 with S9 at 54 (hamlib's flrig backend subtracts 54 to get
        // dB over S9 back).
        return {Value::String(QString::number(std::clamp(value.i + 54, 0, 100)))};
    }
    // The power level is a fraction: 0.5 gives 50, and values outside 0..1 clamp to 0 or 100.
    return {Value::String(QString::number(std::clamp(qRound(value.f * 100), 0, 100)))};
}

}  // namespace olvane
