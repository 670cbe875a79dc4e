#pragma once
// FlrigCommands: carries out the flrig port's methods on the panel. Queries answer from the
// panel's state where it holds the value; changes go through the panel's own operations (the
// VFO in use) or hamlib's split calls (the other VFO, as SplitTransmit makes them), so they show
// on the panel and reach the radio through the rig door. Keying goes through the panel's one
// PTT control. FlrigServer decides when a method may run (the request queue).
//
// flrig knows VFOs A and B: the VFO in use is the panel's (A when the radio has not said), the
// other one is the VFO that transmits in split.

#include <hamlib/rig.h>
#include <QList>
#include <QString>
#include <vector>

#include "FlrigMethods.h"
#include "XmlRpc.h"
#include "panel/SplitTransmit.h"

namespace olvane {

class Panel;

class FlrigCommands {
public:
    struct Answer {
        Answer() = default;
        Answer(flrig::Value v) : value(std::move(v)) {}  // an answer of value

        flrig::Value value;
        int fault = 0;  // 0: value is the answer, else one of the port's fault codes
        QString text;   // the fault's text
    };

    // The version of flrig's method set this port answers as (main.get_version).
    static constexpr const char* kFlrigVersion = "2.0.0";

    explicit FlrigCommands(Panel& panel) : panel_(panel), split_(panel) {}

    // Carries out a method whose parameters fit it (CheckParams).
    Answer Run(const flrig::MethodSpec& method, const std::vector<flrig::Value>& params);

    // A mode as flrig shows it ("USB", "CW-R", "DATA-U"...); empty for none.
    static QString ModeName(int modeIndex);
    // The mode of an flrig name (also the program's own and hamlib's names); -1 for none.
    static int ModeIndexOf(const QString& name);
    // "U" or "L": the side of the carrier the mode's audio lies on.
    static QString Sideband(int modeIndex);

private:
    enum class Side { Current, Other, None };

    // The VFO in use (1 A, 2 B, 3 C) and which side a VFO letter's number (1, 2) is on.
    int CurrentVfo() const;
    Side SideOf(int vfo) const;
    int FrequencyOf(Side side) const;
    int ModeIndexOf(Side side) const;
    int FilterOf(Side side) const;
    flrig::Value Bandwidth(Side side) const;
    QList<long> Widths() const;  // the passbands rig.get_bws lists
    flrig::Value BandwidthTable() const;
    QString Info() const;

    Answer SetFrequency(int vfo, double hz);
    Answer SetAB(const QString& letter);
    Answer SetMode(int vfo, const QString& name);
    Answer SetFilter(int vfo, int filter);
    Answer SetWidth(int vfo, qint64 width);
    Answer SetPtt(bool on);
    Answer SetSplit(bool on);
    Answer ReadMeter(setting_t level);

    // The answer to a change: done, or a fault saying why not.
    static Answer Done();
    static Answer Result(int code);
    static Answer Fault(int fault, const QString& text);
    Answer Outcome(bool took);
    Answer Unreachable(int vfo) const;

    long Passband(int modeIndex, int filter) const;
    int FilterOfWidth(int modeIndex, long width) const;

    Panel& panel_;
    SplitTransmit split_;
};

}  // namespace olvane
