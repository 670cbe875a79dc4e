/*
 * Checks and runs the commands the web page sends as JSON objects named by "op". Check validates
 * each command's arguments against fixed ranges and the panel's menus without touching the radio.
 * Run repeats that check, refuses while the panel is not ready or is closing, and clears the rig
 * link's failure record. It then calls the matching panel action and judges success by what the
 * panel state or the link reports afterwards. Outcome and Failed turn that judgement into a Result
 * carrying a translated message.
 */
#include "WebCommands.h"

#include <climits>

#include "WebTexts.h"
#include "base/Services.h"
#include "panel/ControlIds.h"
#include "panel/Panel.h"
#include "rig/ModeTable.h"

namespace olvane {

namespace {

const QString kOp = QStringLiteral("op");

// Accepts only a JSON number with no fractional part inside [low, high] and sets *ok to match;
// 14074000 passes for a frequency, but 1.5 and the string "7000" do not. A missing or non-number
// value falls to -1e300 and so fails the range. Returns 0 whenever *ok is false.
int intOf(const QJsonObject& c, const char* key, qint64 low, qint64 high, bool* ok) {
    const QJsonValue v = c.value(QLatin1String(key));
    const double d = v.toDouble(-1e300);
    *ok = v.isDouble() && d == static_cast<double>(static_cast<qint64>(d)) && d >= low && d <= high;
    return *ok ? static_cast<int>(d) : 0;
}

// The sign is ignored, so -100 and 100 both pass while 0 and 250 do not; powers from 1 to
// 1000000000 are accepted.
bool isPowerOfTen(qint64 step) {
    if (step < 0) step = -step;
    for (qint64 p = 1; p <= 1000000000; p *= 10)
        if (step == p) return true;
    return false;
}

}  // namespace

bool WebCommands::IsCommand(const QString& op) {
    static const QStringList kCommands = {QStringLiteral("frequency"), QStringLiteral("step"),
                                          QStringLiteral("mode"),      QStringLiteral("filter"),
                                          QStringLiteral("vfo"),       QStringLiteral("atob"),
                                          QStringLiteral("split"),     QStringLiteral("band")};
    return kCommands.contains(op);
}

QString WebCommands::Text(int number) const {
    return panel_.App().LoadText(number);
}

WebCommands::Result WebCommands::Check(const QJsonObject& c) const {
    const QString op = c.value(kOp).toString();
    bool ok = true;
    if (op == QLatin1String("frequency")) {
        // A bad frequency gets its own message; every other failed check uses the generic message
        // with the op name.
        intOf(c, "hz", 1, INT_MAX, &ok);
        if (!ok) return {false, Text(web::text::kBadFrequency)};
    } else if (op == QLatin1String("step")) {
        const int hz = intOf(c, "hz", -1000000000, 1000000000, &ok);
        ok = ok && isPowerOfTen(hz);
    } else if (op == QLatin1String("mode")) {
        ok = panel_.State().menuModes.contains(c.value(QStringLiteral("name")).toString());
    } else if (op == QLatin1String("filter")) {
        intOf(c, "code", 1, 3, &ok);
    } else if (op == QLatin1String("vfo")) {
        intOf(c, "vfo", 1, 3, &ok);
    } else if (op == QLatin1String("split")) {
        ok = c.value(QStringLiteral("on")).isBool();
    } else if (op == QLatin1String("band")) {
        const int row = intOf(c, "row", 0, BandTable::kRows - 1, &ok);
        // The row must lie inside the band table and also be one the panel offers in its band
        // menu.
        ok = ok && panel_.BandMenu().contains(row);
    } else {
        // atob takes no arguments; any op not handled above fails here.
        ok = op == QLatin1String("atob");
    }
    // A default-constructed Result means success.
    if (ok) return {};
    return {false, Text(web::text::kNotTaken).replace(QLatin1String("%1"), op)};
}

void WebCommands::Step(const QJsonObject& c) {
    // Step runs its own check as well, so a call that does not come through Run still goes through
    // validation.
    if (!Check(c).ok) return;
    panel_.StepFrequency(c.value(QStringLiteral("hz")).toInteger());
}

WebCommands::Result WebCommands::Run(const QJsonObject& c) {
    const Result checked = Check(c);
    if (!checked.ok) return checked;
    const QString op = c.value(kOp).toString();
    PanelState& s = panel_.State();
    RigLink& link = panel_.Connection().Link();
    // Commands are refused, not queued, while the panel is starting or closing.
    if (s.panelNotReady || s.closing) return {false, Text(web::text::kBusy)};
    // The failure record is cleared first, so FirstFailure afterwards reports only what this
    // command caused.
    link.ClearFailure();
    if (op == QLatin1String("frequency")) {
        // toInt is enough here, because Check held the value to 1..INT_MAX.
        const int hz = c.value(QStringLiteral("hz")).toInt();
        panel_.ApplyDisplayedFrequency(hz);
        return Outcome(link.FirstFailure() == RIG_OK);
    }
    if (op == QLatin1String("step")) {
        Step(c);
        return {};
    }
    if (op == QLatin1String("mode")) {
        const QString name = c.value(QStringLiteral("name")).toString();
        panel_.ChooseModeName(name);
        // Success is judged by reading the state back: the requested mode must now be the selected
        // one.
        return Outcome(s.modeIndex == ModeTable::IndexOfName(name));
    }
    if (op == QLatin1String("filter")) {
        const int code = c.value(QStringLiteral("code")).toInt();
        panel_.ChooseFilter(code);
        return Outcome(s.filter == code);
    }
    if (op == QLatin1String("vfo")) {
        const int vfo = c.value(QStringLiteral("vfo")).toInt();
        panel_.SelectVfo(vfo);
        return Outcome(s.vfo == vfo);
    }
    if (op == QLatin1String("atob")) {
        panel_.CopyVfoAtoB();
        return Outcome(link.FirstFailure() == RIG_OK);
    }
    if (op == QLatin1String("split")) {
        // hamlib's split call on the VFO in use, as the rigctld port does: no question to answer
        // at the panel, nothing synchronised.
        const int result = split_.SetSplit(c.value(QStringLiteral("on")).toBool());
        emit panel_.Changed();
        return result == RIG_OK ? Result{} : Failed(result);
    }
    if (op == QLatin1String("band")) {
        panel_.RecallBand(c.value(QStringLiteral("row")).toInt());
        return Outcome(link.FirstFailure() == RIG_OK);
    }
    return {false, Text(web::text::kNotTaken).replace(QLatin1String("%1"), op)};
}

WebCommands::Result WebCommands::Outcome(bool took) {
    // Changed is emitted whether or not the command took, so listeners show the state the radio
    // was left in.
    emit panel_.Changed();
    if (took) return {};
    return Failed(panel_.Connection().Link().FirstFailure());
}

WebCommands::Result WebCommands::Failed(int code) const {
    // The radio's own reason where there is one (a refused setting leaves none).
    QString why = code != RIG_OK ? RigLink::ErrorText(code) : QString();
    // When the code has no error text, as with RIG_OK after a refused setting, its number is shown
    // in the message instead.
    if (why.isEmpty()) why = QString::number(code);
    return {false, Text(web::text::kNotTaken).replace(QLatin1String("%1"), why)};
}

}  // namespace olvane
