#pragma once
// RigctldCommands: carries out the rigctld port's commands on the panel. Queries answer from
// the panel's state where it holds the value; changes go through the panel's own operations,
// so they show on the panel and announce themselves as the panel's own would, and reach the
// radio through the rig door. RigctldServer decides when a command may run (the request queue).

#include <QByteArray>
#include <QList>

#include "RigctldProtocol.h"
#include "panel/SplitTransmit.h"

namespace olvane {

class Panel;

class RigctldCommands {
public:
    struct Answer {
        int code = 0;  // 0 or a negative hamlib error
        QList<QByteArray> values;
    };

    explicit RigctldCommands(Panel& panel) : panel_(panel), split_(panel) {}

    // True for commands answered from the panel's state alone: they never wait for the radio
    // and may be answered while another operation is in progress.
    static bool IsStateRead(const rigctld::Command& command);
    // Carries out a well-formed command.
    Answer Run(const rigctld::Command& command);

    // The code a client sees for one of the program's own results.
    static int HamlibCode(int code);

private:
    Answer SetFrequency(const QByteArray& text);
    Answer SetMode(const QByteArray& name, const QByteArray& passband);
    Answer SetVfo(const QByteArray& name);
    Answer SetSplit(const QByteArray& split, const QByteArray& txVfo);
    Answer SetSplitFrequency(const QByteArray& text);
    Answer SetSplitMode(const QByteArray& name, const QByteArray& passband);
    Answer GetSplitMode();
    Answer GetVfoInfo(const QByteArray& name);
    Answer SetLockMode(const QByteArray& text);
    Answer SetPtt(const QByteArray& text);
    Answer GetLevel(const QByteArray& name);
    Answer SetLevel(const QByteArray& name, const QByteArray& text);
    Answer GetFunction(const QByteArray& name);
    Answer SetFunction(const QByteArray& name, const QByteArray& text);
    Answer GetMode();
    Answer GetSplit();
    Answer DumpState();
    // The result of a panel operation: 0 when it took, else the first failure of the radio.
    int Outcome(bool took);
    long Passband(int modeIndex, int filter) const;
    // The filter (1..3) whose passband is nearest the asked width; 2 for 0 and 0 (keep the
    // filter) for a negative width.
    int FilterOfWidth(int modeIndex, long width) const;
    // The transmit VFO's frequency and mode index as the panel knows them.
    int TransmitFrequency() const;
    int TransmitModeIndex() const;
    int OtherVfo() const;

    Panel& panel_;
    SplitTransmit split_;
    // "\set_lock_mode": while set, mode changes are accepted and ignored, as hamlib does. One
    // for the port, as rigctld keeps one for its rig.
    bool lockMode_ = false;
    // "\chk_vfo" has been sent on any connection: "\dump_state" then adds the settings.
    bool chkVfoDone_ = false;
    // The last "I" and the receive frequency it was given at: with split off it is read back
    // until the receive frequency changes, as hamlib's transmit frequency is.
    int writtenTx_ = 0;
    int writtenTxAt_ = 0;
};

}  // namespace olvane
