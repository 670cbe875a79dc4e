/*
 * Checks how audio settings are read from and written to the program's ini and profile store, and
 * how the settings dialog validates and stores them. It also checks what the audio subsystem's
 * start does, depending on whether audio was ever configured and whether any device can record.
 * Each case builds its own AudioFixture from literal ini text, sometimes with a chosen device list
 * or an accepts rule on the fake device, to stand up machines that refuse formats or lack input.
 * Dialogs and message boxes are answered by handlers and queued answers registered on the fixture.
 * Tests then read back the stored keys, the prompts shown and the subsystem's request results.
 */
#include <gtest/gtest.h>

#include "audio/AudioSetDialog.h"
#include "audio/AudioSettings.h"
#include "audio/FormatChooser.h"
#include "base/ProfileFile.h"
#include "support/AudioFixture.h"

namespace olvane {
namespace {

using test::AudioFixture;

// Ini text with the AudioRecorder section present and Abilitato set; a start from it asks nothing,
// as the second half of the no-input test shows.
constexpr const char* kConfigured = "[AudioRecorder]\r\nAbilitato=1\r\n";

// Answers the audio settings dialog the way a user would: sets what change does, then OK.
void answerSettings(AudioFixture& f, std::function<void(AudioSetDialog&)> change) {
    // The change function is captured by value, so the handler keeps working after answerSettings
    // returns; the dialog counts as accepted only when OK reports it may close.
    f.app->Dialogs().On<AudioSetDialog>([change](AudioSetDialog& dialog) {
        change(dialog);
        return dialog.PressOk().close ? kDialogAccepted : kDialogRejected;
    });
}

TEST(AudioSettingsTest, AStoredFormatThatCannotBeUsedReadsAsTheDefault) {
    const struct {
        const char* stored;
        std::optional<WaveFormat> read;
    } cases[] = {
        {"0100020044AC000010B10200040010000000", WaveFormat::Pcm(44100, 16, 2)},
        {"010001001127000011270000000008000000", WaveFormat::Default()},  // block align 0
        {"010000001127000011270000010008000000", WaveFormat::Default()},  // no channels
        {"010001000000000000000000010008000000", WaveFormat::Default()},  // rate 0
        {"0100010011270000112700000200080000", WaveFormat::Default()},    // 2 bytes of 8 bits
        {"31000100", WaveFormat::Default()},                              // too short
        {"ZZ", WaveFormat::Default()},
    };
    // Each case gets a fresh fixture whose ini holds the hex string as the Format key; a value
    // that cannot be used reads back as the default format rather than as no value.
    for (const auto& c : cases) {
        AudioFixture f(QByteArray("[AudioRecorder]\r\nFormat=") + c.stored + "\r\n");
        EXPECT_EQ(AudioSettings(*f.app).Format(), c.read) << c.stored;
    }
    AudioFixture f;
    // With no Format key at all, the result is empty, unlike an unusable stored value.
    EXPECT_FALSE(AudioSettings(*f.app).Format().has_value());
    AudioSettings(*f.app).SetFormat(WaveFormat::Pcm(8000, 16, 1));
    // SetFormat writes the same hex encoding that the cases above are read from.
    EXPECT_EQ(f.app->Ini().GetString("AudioRecorder", "Format"),
              "01000100401F0000803E0000020010000000");
}

TEST(AudioSetDialogTest, OpensOnTheStoredSettings) {
    AudioFixture f(
        "[AudioRecorder]\r\nAbilitato=1\r\nAudioFile=sked.WAV\r\nFront=1\r\n"
        "Format=0100020044AC000010B10200040010000000\r\n");
    // Device names go through the profile store, not through the ini text the fixture was built
    // from.
    f.app->WriteProfileString("AudioRecorder", "AudioInput", "Fake Input");
    f.app->WriteProfileString("AudioRecorder", "AudioOutput", "Unplugged card");
    AudioSetDialog dialog(*f.app, f.Engine());
    const AudioSetDialog::Fields& v = dialog.Values();
    EXPECT_TRUE(v.enabled);
    EXPECT_EQ(v.input, "Fake Input");
    EXPECT_EQ(v.output, "Unplugged card");
    EXPECT_EQ(v.folder, f.app->ProgramFolder());  // empty: the data folder
    EXPECT_EQ(v.file, "sked.WAV");
    EXPECT_TRUE(v.front);
    // The list starts with the default entry, whose name is led by two spaces, followed by the
    // devices the fake reports.
    EXPECT_EQ(dialog.InputNames(), QStringList({"  Default", "Fake Input"}));
    // A device that is not there now stays the choice until the user makes another.
    EXPECT_EQ(dialog.OutputNames(), QStringList({"  Default", "Fake Output", "Unplugged card"}));
    EXPECT_EQ(dialog.FormatCaption(), "Audio : PCM 44.100 kHz, 16 Bit, Stereo");
}

TEST(AudioSetDialogTest, OkChecksTheFolderAndBothDevicesBeforeStoring) {
    AudioFixture f(kConfigured);
    // The output device takes only mono.
    f.audio->accepts = [](int, bool input, const WaveFormat& w) {
        return input || w.channels == 1;
    };
    AudioSetDialog dialog(*f.app, f.Engine());
    // Kept to show below that refused OK presses leave the ini file untouched.
    const QByteArray before = f.folder.Read("Olvane.ini");

    dialog.Values().folder = "x";
    // An invalid folder stops OK, returns focus to the folder field and shows a message.
    EXPECT_EQ(dialog.PressOk().focus, AudioSetDialog::kFolder);
    EXPECT_TRUE(f.prompt.AskedText("Folder for audio files not valid"));

    dialog.Values().folder = f.folder.Data() + "rec";
    dialog.Values().output = "Fake Output";
    f.app->Dialogs().On<FormatChooser>([](FormatChooser& chooser) {
        // Both devices take it? Stereo is offered only when both do.
        EXPECT_EQ(chooser.Formats().size(), 14);
        // The chooser opens on the default format and picks 48 kHz 16-bit mono, which both devices
        // accept.
        EXPECT_EQ(chooser.CurrentIndex(), chooser.Formats().indexOf(WaveFormat::Default()));
        chooser.Choose(static_cast<int>(chooser.Formats().indexOf(WaveFormat::Pcm(48000, 16, 1))));
        return kDialogAccepted;
    });
    dialog.PressFormat();
    EXPECT_EQ(dialog.FormatCaption(), "Audio : PCM 48.000 kHz, 16 Bit, Mono");

    // A format the output device refuses (as stored by another program) is refused here.
    AudioFixture g(
        "[AudioRecorder]\r\nAbilitato=1\r\nFormat=0100020044AC000010B10200040010000000\r\n");
    // The second fixture, built from a stored stereo format, shares the mono-only rule, so its OK
    // fails on the format check with focus on the format button.
    g.audio->accepts = f.audio->accepts;
    AudioSetDialog stereo(*g.app, g.Engine());
    stereo.Values().output = "Fake Output";
    EXPECT_EQ(stereo.PressOk().focus, AudioSetDialog::kFormat);
    EXPECT_TRUE(g.prompt.AskedText("This audio format is not supported by Fake Output"));
    // Neither the folder refusal nor the format refusal wrote anything to f's ini.
    EXPECT_EQ(f.folder.Read("Olvane.ini"), before);

    // An empty file name is stored as AUTO.
    dialog.Values().file = "";
    dialog.Values().input = "Fake Input";
    dialog.Values().front = true;
    ASSERT_TRUE(dialog.PressOk().close);
    CIni& ini = f.app->Ini();
    EXPECT_EQ(ini.GetString("AudioRecorder", "Format"), "0100010080BB000000770100020010000000");
    EXPECT_EQ(ini.GetString("AudioRecorder", "AudioFile"), "AUTO");
    EXPECT_EQ(ini.GetInt("AudioRecorder", "Front", 0), 1);
    // The GetInt defaults (0 above, 2 here) differ from the stored values, so a missing key would
    // fail these checks.
    EXPECT_EQ(ini.GetInt("AudioRecorder", "Abilitato", 2), 1);
    // The folder and the device names are read back through the profile store; the other values
    // come from the ini.
    EXPECT_EQ(f.app->GetProfileString("AudioRecorder", "AudioFolder"), f.folder.Data() + "rec");
    EXPECT_EQ(f.app->GetProfileString("AudioRecorder", "AudioInput"), "Fake Input");
    EXPECT_EQ(f.app->GetProfileString("AudioRecorder", "AudioOutput"), "Fake Output");
    EXPECT_EQ(AudioSubsystem::SettingsCaption(*f.app), "Audio : PCM 48.000 kHz, 16 Bit, Mono");
}

TEST(AudioSetDialogTest, UntickedOnlyTheSwitchIsStored) {
    // Starting from Abilitato=2 shows that OK rewrites it to 0.
    AudioFixture f("[AudioRecorder]\r\nAbilitato=2\r\n");
    AudioSetDialog dialog(*f.app, f.Engine());
    dialog.SetEnabled(false);
    dialog.Values().folder = "";  // not checked while audio support is off
    ASSERT_TRUE(dialog.PressOk().close);
    // Reading the file directly proves that Abilitato is the only key OK wrote to the section.
    EXPECT_EQ(ProfileFile(f.folder.Path("Olvane.ini")).keyNames("AudioRecorder"),
              QList<QByteArray>{"Abilitato"});
    EXPECT_EQ(f.app->Ini().GetInt("AudioRecorder", "Abilitato", 2), 0);
    EXPECT_EQ(AudioSubsystem::SettingsCaption(*f.app), "Audio support disabled");
}

TEST(AudioSetDialogTest, TickingWithoutAnInputDeviceSwitchesAudioOff) {
    // The single device listed is the same one the no-input cases below use, so there is nothing
    // to record from.
    AudioFixture f("[AudioRecorder]\r\nAbilitato=1\r\n", {{1, "Speakers", false, true}});
    AudioSetDialog dialog(*f.app, f.Engine());
    dialog.SetEnabled(true);
    // Ticking is undone at once, a message names the missing capture device, and 0 is stored for
    // Abilitato.
    EXPECT_FALSE(dialog.Values().enabled);
    EXPECT_TRUE(f.prompt.AskedText(f.app->LoadText(AudioSetDialog::kNoCaptureDevice)));
    EXPECT_EQ(f.app->Ini().GetInt("AudioRecorder", "Abilitato", 2), 0);

    // With a device the engine starts on the stored format.
    AudioFixture g("[AudioRecorder]\r\nFormat=01000100401F0000803E0000020010000000\r\n");
    AudioSetDialog ok(*g.app, g.Engine());
    ok.SetEnabled(true);
    EXPECT_TRUE(ok.Values().enabled);
    // With a device, ticking also initialises the engine on the format read from the stored hex
    // string.
    EXPECT_TRUE(g.Engine().Initialised());
    EXPECT_EQ(g.Engine().Format(), WaveFormat::Pcm(8000, 16, 1));

    ok.Values().file = "sked";
    ok.LeaveFileName();
    // Leaving the name field adds .WAV.
    EXPECT_EQ(ok.Values().file, "sked.WAV");
}

TEST(AudioStartTest, TheQuestionIsAskedWhileAudioWasNeverConfigured) {
    {  // No: the question comes back at the next start; audio is on with its defaults.
        // Ini with no AudioRecorder section is the never-configured case in which the question is
        // asked.
        AudioFixture f("[Setup]\r\n");
        // Queued answers are used by the questions in the order they are asked.
        f.prompt.Answer(IDNO);
        EXPECT_TRUE(f.subsystem->Start());
        EXPECT_TRUE(f.prompt.AskedText("Change the audio parameters ?"));
        EXPECT_EQ(f.prompt.Asked().size(), 1);
        EXPECT_EQ(f.subsystem->Request(14, 0), 1);
        // No writes no Abilitato key, so the section stays as it was before the start.
        EXPECT_FALSE(f.app->Ini().HasKey("AudioRecorder", "Abilitato"));
    }
    {  // Yes, and the dialog is cancelled: asked again; Yes and OK with audio off: off.
        AudioFixture f("[Setup]\r\n");
        int runs = 0;
        f.app->Dialogs().On<AudioSetDialog>([&runs](AudioSetDialog& dialog) {
            // The first dialog is cancelled; the second unticks audio and presses OK.
            if (++runs == 1) return int(kDialogRejected);
            dialog.SetEnabled(false);
            return dialog.PressOk().close ? int(kDialogAccepted) : int(kDialogRejected);
        });
        f.prompt.Answer(IDYES);
        f.prompt.Answer(IDYES);
        EXPECT_FALSE(f.subsystem->Start());
        EXPECT_EQ(runs, 2);
        EXPECT_EQ(f.prompt.Asked().size(), 2);
        // With audio off, the requests answer 0 or -1 and the AutoCQ transmit button is disabled.
        EXPECT_EQ(f.subsystem->Request(14, 0), 0);
        EXPECT_EQ(f.subsystem->Request(16, 1), -1);
        EXPECT_FALSE(f.AutoCq().RowOf(1).transmit.enabled);
    }
}

TEST(AudioStartTest, WithoutAnInputDeviceAudioIsSwitchedOffAndStoredSo) {
    AudioFixture f(kConfigured, {{1, "Speakers", false, true}});
    EXPECT_FALSE(f.subsystem->Start());
    EXPECT_TRUE(f.prompt.AskedText(f.app->LoadText(AudioSubsystem::kNoCaptureDevice)));
    EXPECT_EQ(f.app->Ini().GetInt("AudioRecorder", "Abilitato", 2), 0);
    // All three requests are refused with -1 once audio is off.
    for (int request : {16, 17, 18}) EXPECT_EQ(f.subsystem->Request(request, 1), -1);
    EXPECT_EQ(f.subsystem->Request(14, 0), 0);

    AudioFixture on(kConfigured);
    // The handler answers the dialog only if one opens; the configured start asks nothing, as the
    // empty prompt list shows.
    answerSettings(on, [](AudioSetDialog&) {});
    EXPECT_TRUE(on.subsystem->Start());
    EXPECT_TRUE(on.prompt.Asked().isEmpty());
    EXPECT_EQ(on.subsystem->Request(14, 0), 1);
    EXPECT_TRUE(on.AutoCq().RowOf(4).loop.enabled);
    EXPECT_EQ(on.subsystem->Request(8, 0), -1);  // not an audio request
}

// At the first start on a machine where nothing can record (no input device, or one listed for
// input that takes no format), nothing is asked: the user is told once, and audio stays off.
TEST(AudioStartTest, AFirstStartWithNothingToRecordFromSaysSoOnceAndStaysOff) {
    const struct {
        const char* name;
        QList<AudioDeviceInfo> devices;
        bool inputTakesFormats;
    } machines[] = {{"no input", {{1, "Speakers", false, true}}, true},
                    {"an input that records nothing",
                     {{0, "Monitor", true, false}, {1, "Speakers", false, true}},
                     false}};
    for (const auto& m : machines) {
        AudioFixture f("[Setup]\r\n", m.devices);
        if (!m.inputTakesFormats)
            f.audio->accepts = [](int, bool input, const WaveFormat&) { return !input; };
        EXPECT_FALSE(f.subsystem->Start()) << m.name;
        ASSERT_EQ(f.prompt.Asked().size(), 1) << m.name;
        EXPECT_EQ(f.prompt.Asked()[0].text, f.app->LoadText(AudioSubsystem::kNoCaptureDevice));
        EXPECT_EQ(f.app->Ini().GetInt("AudioRecorder", "Abilitato", 2), 0) << m.name;
        // The next start asks nothing and says nothing.
        AudioSubsystem next(*f.app, nullptr, &f.closing, std::make_unique<test::FakeAudio>());
        EXPECT_FALSE(next.Start()) << m.name;
        EXPECT_EQ(f.prompt.Asked().size(), 1) << m.name;
    }
}

}  // namespace
}  // namespace olvane
