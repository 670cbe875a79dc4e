#pragma once
// The audio subsystem on a test data folder: an application object whose questions a
// ScriptedPrompt answers, fake sound devices the test paces (FakeAudio), a fake transmitter key
// that remembers every call, and helpers to write WAV files and phrases.

#include <QByteArray>
#include <memory>
#include <vector>

#include "FakeAudio.h"
#include "TestAlsa.h"
#include "TestFolder.h"
#include "app/Application.h"
#include "audio/AudioRecorder.h"
#include "audio/AudioSubsystem.h"
#include "audio/AutoCQ.h"
#include "audio/WavFile.h"
#include "audio/WaveRecorder.h"
#include "base/ScriptedPrompt.h"
#include "panel/Keying.h"

namespace olvane::test {

class FakeKeying : public Keying {
public:
    int SetPtt(bool on) override {
        calls.push_back(on);
        if (observer) observer(on);
        if (on && refuse) return 1;
        keyed = on;
        return 0;
    }
    bool CanKey() const override { return canKey; }
    std::vector<bool> calls;
    bool keyed = false;
    bool refuse = false;
    bool canKey = true;
    std::function<void(bool)> observer;  // sees every call as it happens
};

class AudioFixture {
public:
    explicit AudioFixture(const QByteArray& ini = "[AudioRecorder]\r\nAbilitato=1\r\n",
                          QList<AudioDeviceInfo> devices = {}) {
        folder.Write("Olvane.ini", ini);
        app = std::make_unique<COlvaneApp>(folder.Arguments(), QProcessEnvironment(),
                                           "/usr/bin/olvane", prompt);
        app->Ini().SetPathName(folder.Path("Olvane.ini"));
        app->SetRegistryBase(folder.Config(), COlvaneApp::kRegistryBase);
        auto backend = std::make_unique<FakeAudio>();
        audio = backend.get();
        if (!devices.isEmpty()) audio->devices = devices;
        audio->SetSource(TestAlsa::Samples(400000));
        subsystem = std::make_unique<AudioSubsystem>(*app, &keying, &closing, std::move(backend));
    }

    WaveRecorder& Engine() { return subsystem->Engine(); }
    AudioRecorder& Recorder() { return subsystem->Recorder(); }
    AutoCQ& AutoCq() { return subsystem->AutoCq(); }

    // A WAV file of the program's layout in the data folder.
    void WriteWave(const QString& name, const QByteArray& audioBytes,
                   const WaveFormat& format = WaveFormat::Default()) {
        WavWriter writer;
        writer.Create(folder.Path(name), format);
        writer.Write(audioBytes.constData(), audioBytes.size());
    }
    // The audio of a WAV file of the program's layout.
    QByteArray AudioOf(const QString& path) const { return folder.Read(path).mid(58); }
    // Processes events until the engine is idle.
    bool WaitIdle(int ms = 10000) {
        return FakeAudio::WaitFor([this] { return Engine().GetState() == WaveRecorder::kIdle; },
                                  ms);
    }

    TestFolder folder;
    ScriptedPrompt prompt;
    std::unique_ptr<COlvaneApp> app;
    FakeAudio* audio = nullptr;
    FakeKeying keying;
    bool closing = false;
    std::unique_ptr<AudioSubsystem> subsystem;
};

}  // namespace olvane::test
