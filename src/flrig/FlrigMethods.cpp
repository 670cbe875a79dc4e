/*
 * Holds the table of every flrig method name the port answers, each tied to the Method it runs,
 * the parameter it takes and whether the panel's state alone answers it, along with the lookups
 * and checks built on that table. FindMethod and MethodNames both walk this one table, so a row
 * added there is found and listed at once. Several names share one Method, so an alias costs only
 * a row. FlrigServer runs CheckParams before FlrigCommands::Run, which takes the parameter as
 * fitting.
 */
#include "FlrigMethods.h"

#include <cmath>

namespace olvane::flrig {

const std::vector<MethodSpec>& Methods() {
    // Built once on first call as a function-local static and kept for the program's run, so the
    // pointers FindMethod hands out stay valid. The last field marks the rows answered at once
    // from the panel's state; the rest, changes and meter reads, go to the panel's request queue.
    static const std::vector<MethodSpec> methods = {
        {"main.get_version", Method::GetVersion, Param::None, true},
        {"system.listMethods", Method::ListMethods, Param::None, true},
        {"rig.get_xcvr", Method::GetXcvr, Param::None, true},
        {"rig.get_info", Method::GetInfo, Param::None, true},
        {"rig.get_vfo", Method::GetVfo, Param::None, true},
        {"rig.get_vfoA", Method::GetVfoA, Param::None, true},
        {"rig.get_vfoB", Method::GetVfoB, Param::None, true},
        {"rig.get_AB", Method::GetAB, Param::None, true},
        {"rig.get_mode", Method::GetMode, Param::None, true},
        {"rig.get_modeA", Method::GetModeA, Param::None, true},
        {"rig.get_modeB", Method::GetModeB, Param::None, true},
        {"rig.get_modes", Method::GetModes, Param::None, true},
        {"rig.get_bw", Method::GetBw, Param::None, true},
        {"rig.get_bwA", Method::GetBwA, Param::None, true},
        {"rig.get_bwB", Method::GetBwB, Param::None, true},
        {"rig.get_bws", Method::GetBws, Param::None, true},
        {"rig.get_ptt", Method::GetPtt, Param::None, true},
        {"rig.get_split", Method::GetSplit, Param::None, true},
        {"rig.get_smeter", Method::GetSmeter, Param::None, false},
        {"rig.get_pwrmeter", Method::GetPwrmeter, Param::None, false},
        {"rig.get_pwrmeter_scale", Method::GetPwrmeterScale, Param::None, true},
        {"rig.get_sideband", Method::GetSideband, Param::None, true},
        {"rig.set_vfo", Method::SetVfo, Param::Number, false},
        {"rig.set_frequency", Method::SetVfo, Param::Number, false},
        {"rig.set_verify_frequency", Method::SetVfo, Param::Number, false},
        {"main.set_frequency", Method::SetVfo, Param::Number, false},
        {"rig.set_vfoA", Method::SetVfoA, Param::Number, false},
        {"rig.set_verify_vfoA", Method::SetVfoA, Param::Number, false},
        {"rig.set_vfoA_fast", Method::SetVfoA, Param::Number, false},
        {"rig.set_vfoB", Method::SetVfoB, Param::Number, false},
        {"rig.set_verify_vfoB", Method::SetVfoB, Param::Number, false},
        {"rig.set_vfoB_fast", Method::SetVfoB, Param::Number, false},
        {"rig.set_AB", Method::SetAB, Param::Text, false},
        {"rig.set_verify_AB", Method::SetAB, Param::Text, false},
        {"rig.set_mode", Method::SetMode, Param::Text, false},
        {"rig.set_verify_mode", Method::SetMode, Param::Text, false},
        {"rig.set_modeA", Method::SetModeA, Param::Text, false},
        {"rig.set_verify_modeA", Method::SetModeA, Param::Text, false},
        {"rig.set_modeB", Method::SetModeB, Param::Text, false},
        {"rig.set_verify_modeB", Method::SetModeB, Param::Text, false},
        {"rig.set_bw", Method::SetBw, Param::Integer, false},
        {"rig.set_verify_bw", Method::SetBw, Param::Integer, false},
        {"rig.set_bandwidth", Method::SetBandwidth, Param::Integer, false},
        {"rig.set_verify_bandwidth", Method::SetBandwidth, Param::Integer, false},
        {"rig.set_bwA", Method::SetBwA, Param::Integer, false},
        {"rig.set_bwB", Method::SetBwB, Param::Integer, false},
        {"rig.set_ptt", Method::SetPtt, Param::Integer, false},
        {"rig.set_verify_ptt", Method::SetPtt, Param::Integer, false},
        {"rig.set_ptt_fast", Method::SetPtt, Param::Integer, false},
        {"rig.set_split", Method::SetSplit, Param::Integer, false},
        {"rig.set_verify_split", Method::SetSplit, Param::Integer, false},
        {"rig.cat_string", Method::CatString, Param::Text, true},
    };
    return methods;
}

// Linear search by exact, case-sensitive name. The first matching row wins, so no two rows may
// share a name. It returns nullptr for any name not in the table, which FlrigServer answers with
// kFaultUnknownMethod.
const MethodSpec* FindMethod(const QByteArray& name) {
    for (const MethodSpec& m : Methods())
        if (name == m.name) return &m;
    return nullptr;
}

QStringList MethodNames() {
    QStringList names;
    // The names come in table order, aliases included; they are plain ASCII, so Latin-1 decoding
    // keeps them as written.
    for (const MethodSpec& m : Methods()) names << QString::fromLatin1(m.name);
    return names;
}

QString CheckParams(const MethodSpec& method, const std::vector<Value>& params) {
    // A method without parameters accepts any count, extra ones included.
    if (method.param == Param::None) return {};
    // Every other kind takes exactly one parameter, so zero or two fail here before the type is
    // looked at.
    if (params.size() != 1) return QStringLiteral("%1 takes one parameter").arg(method.name);
    const Value& v = params[0];
    switch (method.param) {
        case Param::Number:
            // Number admits fractions, so 14074000.5 passes; SetFrequency takes its value as a
            // double.
            if (v.IsNumber()) return {};
            return QStringLiteral("%1 takes a number").arg(method.name);
        // For example, 3, 3.0 and a boolean pass, while 2.5 fails the trunc test and 3e9 fails the
        // bound, which is 2^31. The bound is strict, so -2147483648 is refused as well.
        case Param::Integer:
            // Whole numbers that fit an int, whatever type they came as.
            if ((v.type == Value::Type::Int || v.type == Value::Type::Bool ||
                 (v.type == Value::Type::Double && v.number == std::trunc(v.number))) &&
                std::fabs(v.Number()) < 2147483648.0)
                return {};
            return QStringLiteral("%1 takes an integer").arg(method.name);
        case Param::Text:
            // Only a string is accepted: a number sent to set_mode or set_AB is refused, not
            // turned into text.
            if (v.type == Value::Type::String) return {};
            return QStringLiteral("%1 takes a string").arg(method.name);
        // None already returned at the top; the trailing return keeps every path returning.
        case Param::None:
            break;
    }
    return {};
}

}  // namespace olvane::flrig
