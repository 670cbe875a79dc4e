#pragma once
// What activating a sked needs from the panel and from the audio recorder. The panel implements
// SkedTarget over its operations (the VFO buttons' and the Split button's commands, the rig
// command set, the refresh); the recorder window implements SkedRecorder. Tests implement both
// with recording fakes.

namespace olvane {

class SkedTarget {
public:
    virtual ~SkedTarget() = default;

    // The "VFO A" (1) or "VFO B" (2) button's command: select that VFO on the radio and in the
    // panel.
    virtual void SelectVfo(int vfo) = 0;
    // The rig command set's writes to the current VFO; 0 on success. modeIndex is the program's
    // mode index, filter 1 narrow, 2 normal, 3 wide (0 keeps the shown filter).
    virtual int ScriviFrequenza(int hz) = 0;
    virtual int ScriviModo(int modeIndex, int filter) = 0;
    // The Split button set to the opposite of on, then its command, which switches split to on
    // on the radio with everything the panel does on a split change.
    virtual void SetSplit(bool on) = 0;
    // The refresh of the whole panel from the transceiver.
    virtual void Refresh() = 0;
    // True while an exchange with the radio is under way (a poll waiting for its answer): a
    // countdown that ends then activates its sked on a later second.
    virtual bool RadioBusy() { return false; }
};

class SkedRecorder {
public:
    virtual ~SkedRecorder() = default;

    // The recorder's "Record only if SQL OFF" box.
    virtual void SetRecordOnlyIfSquelchOpen(bool on) = 0;
    // A recording with an automatic file name in the recorder's folder.
    virtual void StartAutoRecording() = 0;
    virtual void StopAutoRecording() = 0;
};

}  // namespace olvane
