#include "Station.h"

#include <QDateTime>

#include "PeriodicChecks.h"
#include "audio/AudioDevice.h"
#include "audio/AudioRecorder.h"
#include "audio/AudioSubsystem.h"
#include "base/Services.h"
#include "links/MessageCommands.h"
#include "links/PlugInPage.h"
#include "lists/StartupPrograms.h"
#include "panel/Clocks.h"
#include "panel/ControlIds.h"
#include "panel/Panel.h"
#include "skeds/SkedActivation.h"
#include "skeds/SkedList.h"
#include "skeds/SkedTarget.h"

namespace olvane {

namespace {
const QString kSkeds = QStringLiteral("Skeds");
}

// The sked activation's view of the panel: the same operations as the panel's buttons.
class Station::SkedPanel : public SkedTarget {
public:
    explicit SkedPanel(Panel& panel) : panel_(panel) {}
    void SelectVfo(int vfo) override { panel_.SelectVfo(vfo); }
    int ScriviFrequenza(int hz) override { return panel_.Commands().ScriviFrequenza(hz); }
    int ScriviModo(int modeIndex, int filter) override {
        return panel_.Commands().ScriviModo(modeIndex, filter);
    }
    void SetSplit(bool on) override {
        // The button shows the opposite first, so that its command switches to on.
        panel_.Controls().SetLit(ctl::kSplit, !on);
        panel_.ToggleSplit();
    }
    void Refresh() override { panel_.Refresh(); }
    bool RadioBusy() override {
        return panel_.State().commandRunning || panel_.Requests().Busy() ||
               panel_.Connection().Link().Busy();
    }

private:
    Panel& panel_;
};

// The sked's recording: the recorder's "Record only if SQL OFF" box and its automatic recording.
class Station::SkedRecording : public SkedRecorder {
public:
    explicit SkedRecording(AudioSubsystem& audio) : audio_(audio) {}
    void SetRecordOnlyIfSquelchOpen(bool on) override { audio_.Recorder().SetRecSql(on); }
    void StartAutoRecording() override {
        if (audio_.Enabled())
            audio_.Recorder().StartRecording(true, QStringLiteral("AUTO"), {}, false, false);
    }
    void StopAutoRecording() override {
        if (audio_.Enabled()) audio_.Recorder().StartRecording(false, {}, {}, false, false);
    }

private:
    AudioSubsystem& audio_;
};

Station::Station(Services& app, Panel& panel, MessageCommands& messages,
                 std::unique_ptr<AudioBackend> audio)
    : app_(app), panel_(panel) {
    PanelState& state = panel.State();
    audio_ = std::make_unique<AudioSubsystem>(app, &panel.Ptt(), &state.closing, std::move(audio));
    RigConnection& connection = panel.Connection();
    audio_->SetTrace([&connection](const QByteArray& line) { connection.Trace().Trace(line); });

    skeds_ = std::make_unique<SkedList>(
        app, panel.ProgressWindow(), app.ProgramFolder() + QString::fromLatin1(SkedList::kFileName),
        [&state] { return std::pair<int, int>(state.lowerLimit, state.upperLimit); });
    // A new sked and the page's preset take the panel's UTC, which follows "UTCOffset".
    skeds_->SetClocks([] { return QDateTime::currentDateTimeUtc(); },
                      [&app] {
                          const QString offset = app.Ini().GetString(QStringLiteral("Setup"),
                                                                     QStringLiteral("UTCOffset"),
                                                                     QStringLiteral("AUTO"));
                          return Clocks::Utc(QDateTime::currentDateTime(), Clocks::Offset(offset));
                      });
    skeds_->SetAutoDeleteOld(app.Ini().GetInt(kSkeds, QStringLiteral("AutoDeleteOld"), 0) != 0);
    skedPanel_ = std::make_unique<SkedPanel>(panel);
    skedRecording_ = std::make_unique<SkedRecording>(*audio_);
    activation_ = std::make_unique<SkedActivation>(app, *skeds_, *skedPanel_);
    activation_->SetRecorder(skedRecording_.get());
    connect(activation_.get(), &SkedActivation::SkedsMissed, this,
            [&connection](const QStringList& skeds) {
                for (const QString& sked : skeds)
                    connection.Trace().Trace("Sked not activated, its time passed: " +
                                             sked.toLocal8Bit());
            });
    checks_ = std::make_unique<PeriodicChecks>(app);
    plugIns_ = std::make_unique<PlugInPage>(app);

    connect(&connection, &RigConnection::RigOpened, this, &Station::RigOpened);
    connect(&panel, &Panel::Started, this, &Station::PanelStarted);
    connect(&panel, &Panel::MinutePassed, this, &Station::MinutePassed);
    connect(&panel, &Panel::Ticked, audio_.get(), &AudioSubsystem::Tick);
    connect(&panel, &Panel::SavingData, this, &Station::Save);
    connect(&panel, &Panel::ClosingStarted, this, &Station::ClosingStarted);
    connect(&panel, &Panel::MenuModesChanged, skeds_.get(), &SkedList::SetModes);
    connect(&panel.Commands(), &RigCommands::SquelchChanged, audio_.get(), [this](bool closed) {
        if (closed)
            audio_->SquelchClosed();
        else
            audio_->SquelchOpened();
    });
    connect(&panel.Ptt(), &PttControl::TimedOut, audio_.get(), &AudioSubsystem::TransmitTimedOut);
    messages.Route({14, 16, 17, 18, 111}, [this](int command, int argument) {
        return audio_->Request(command, argument);
    });
    // The list is read with the panel's mode menu as it stands; later changes follow.
    skeds_->SetUp(panel.State().menuModes);
}

Station::~Station() {
    // The engine lets its devices go; nothing records or plays past the panel.
    if (audio_) {
        audio_->StopForShutdown();
        audio_->Release();
    }
}

bool Station::RecorderWindowWanted(bool reducedInterfaceActive) const {
    return audio_->RecorderShown(panel_.State().showAudioRecorder, reducedInterfaceActive);
}

void Station::RigOpened() {
    // Audio starts once, after the first connection.
    if (!audioStarted_) {
        audioStarted_ = true;
        audio_->Start();
    }
}

void Station::PanelStarted() {
    const StartupRun run = RunStartupPrograms(app_.ProgramFolder());
    // A program that did not start, or a list too large to be read, is said at once.
    const QString report = StartupRunReport(app_, app_.ProgramFolder(), run);
    if (!report.isEmpty()) app_.ShowMessage(report, mb::kIconWarning);
}

void Station::MinutePassed(const QDateTime& local, const QDateTime& utc) {
    activation_->CheckDueSked(utc);
    checks_->RunPeriodicChecks(local);
}

void Station::Save() {
    skeds_->SaveSkeds();
    audio_->SavePauses();
}

void Station::ClosingStarted() {
    // The PTT is already dropped: a countdown ends without activating, then the audio stops.
    activation_->Close();
    audio_->StopForShutdown();
}

}  // namespace olvane
