#pragma once
// The flrig methods this port carries out, with flrig's names (and the aliases newer and older
// clients use), the parameter each takes and whether it is answered from the panel's state
// alone. Pure data and checks; FlrigCommands carries the methods out on the panel.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

#include "XmlRpc.h"

namespace olvane::flrig {

enum class Method {
    GetVersion,
    ListMethods,
    GetXcvr,
    GetInfo,
    GetVfo,
    GetVfoA,
    GetVfoB,
    GetAB,
    GetMode,
    GetModeA,
    GetModeB,
    GetModes,
    GetBw,
    GetBwA,
    GetBwB,
    GetBws,
    GetPtt,
    GetSplit,
    GetSmeter,
    GetPwrmeter,
    GetPwrmeterScale,
    GetSideband,
    SetVfo,  // the VFO in use
    SetVfoA,
    SetVfoB,
    SetAB,
    SetMode,
    SetModeA,
    SetModeB,
    SetBw,         // an index of rig.get_bws's table, or a width in Hz
    SetBandwidth,  // a width in Hz
    SetBwA,
    SetBwB,
    SetPtt,
    SetSplit,
    CatString,
};

enum class Param {
    None,     // any parameters are ignored
    Number,   // <i4>/<int> or <double>
    Integer,  // <i4>/<int>, <boolean>, or a <double> without fraction
    Text,     // a string
};

struct MethodSpec {
    const char* name;
    Method id;
    Param param;
    bool stateRead;  // answered from the panel's state: never waits for the radio
};

// Fault codes of this port's answers.
constexpr int kFaultUnknownMethod = -1;  // its text says "unknown method", as XmlRpc++'s does
constexpr int kFaultBadCall = -2;        // not a method call, or wrong parameters
constexpr int kFaultFailed = -3;         // the radio refused or failed; the text says why
constexpr int kFaultBusy = -4;           // someone is being asked something at the panel
constexpr int kFaultRefused = -5;        // not done on this port (raw CAT strings)

const std::vector<MethodSpec>& Methods();
const MethodSpec* FindMethod(const QByteArray& name);
// Every method name, for system.listMethods.
QStringList MethodNames();

// Empty when params fit the method, else what is wrong with them.
QString CheckParams(const MethodSpec& method, const std::vector<Value>& params);

}  // namespace olvane::flrig
