#pragma once
// Station: the station functions around the panel - the sked list and the activation of due
// skeds, the audio recorder and Auto CQ, the periodic checks and the programs that start with
// the panel. It is built after the panel and joins it through the panel's signals: the opening
// of the rig, the tick, the minute tasks, the saving of the panel's data and the shutdown; it
// answers the requests of other programs that belong to its parts. The windows that show these
// parts (the Skeds and Auto CQ pages, the recorder, the countdown) reach them through here.

#include <QObject>
#include <memory>

#include "audio/AudioDevice.h"

namespace olvane {

class AudioSubsystem;
class Services;
class MessageCommands;
class Panel;
class PeriodicChecks;
class PlugInPage;
class SkedActivation;
class SkedList;

class Station : public QObject {
    Q_OBJECT
public:
    // audio: the sound devices (none: PortAudio on ALSA).
    Station(Services& app, Panel& panel, MessageCommands& messages,
            std::unique_ptr<AudioBackend> audio = nullptr);
    ~Station() override;

    SkedList& Skeds() { return *skeds_; }
    SkedActivation& Activation() { return *activation_; }
    AudioSubsystem& Audio() { return *audio_; }
    PeriodicChecks& Checks() { return *checks_; }
    PlugInPage& PlugIns() { return *plugIns_; }

    // The recorder window is wanted now ("AudioRec" on, audio support on, no reduced interface).
    bool RecorderWindowWanted(bool reducedInterfaceActive) const;

private:
    class SkedPanel;
    class SkedRecording;

    void RigOpened();
    void PanelStarted();
    void MinutePassed(const QDateTime& local, const QDateTime& utc);
    void Save();
    void ClosingStarted();

    Services& app_;
    Panel& panel_;
    std::unique_ptr<SkedPanel> skedPanel_;
    std::unique_ptr<SkedRecording> skedRecording_;
    std::unique_ptr<SkedList> skeds_;
    std::unique_ptr<SkedActivation> activation_;
    std::unique_ptr<AudioSubsystem> audio_;
    std::unique_ptr<PeriodicChecks> checks_;
    std::unique_ptr<PlugInPage> plugIns_;
    bool audioStarted_ = false;
};

}  // namespace olvane
