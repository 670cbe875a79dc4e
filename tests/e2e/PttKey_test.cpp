// The PTT key on a real X server (Xvfb with a window manager and the keyboard's auto-repeat on),
// pressed with xdotool while the program keys our IC-7300 emulator: a quick tap that ends while
// the keying call still runs, and a key held for seconds, each give exactly one keying and one
// unkeying on the radio.

#include <gtest/gtest.h>

#include "support/EmulatorProcess.h"
#include "support/RunningProgram.h"
#include "support/XDisplay.h"

namespace olvane {
namespace {

class PttKey : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(x.Ready());
        ASSERT_TRUE(radio.Path().startsWith("/dev/"));
        // Auto-repeat as a desktop has it: a held key repeats after 250 ms, 30 times a second.
        x.Run("xset", {"r", "on"});
        x.Run("xset", {"r", "rate", "250", "30"});
        // F12 is the PTT key; 250 ms after every command written, so that a tap's release
        // arrives while the keying call still waits for the radio.
        folder.Write("Olvane.ini",
                     "[Setup]\r\nRTX=3073\r\nPorta=1\r\nPortaNome=" + radio.Path().toLocal8Bit() +
                         "\r\nBaud=19200\r\nPTTViaCAT=1\r\nPTTKey=123\r\nPWDelay=250\r\n"
                         "Log=trace.txt\r\nLanguage=English.lng\r\n"
                         "[AudioRecorder]\r\nAbilitato=0\r\n");
        program = std::make_unique<test::RunningProgram>(folder, QStringList{}, QStringList{},
                                                         x.Environment());
        ASSERT_TRUE(test::RunningProgram::WaitFor(
            [&] { return folder.Read("trace.txt").contains("LeggiFrequenza - Codice 0"); }, 30000))
            << program->ErrorOutput().toStdString();
        // The panel gets the keyboard focus, as after a click on it.
        QString panel;
        ASSERT_TRUE(test::RunningProgram::WaitFor([&] {
            for (const QString& w : x.VisibleWindows(program->Process().processId()))
                if (x.Title(w).startsWith("Olvane") && !x.Title(w).contains("PTT")) panel = w;
            return !panel.isEmpty();
        }));
        x.Xdotool({"windowactivate", "--sync", panel});
        QThread::msleep(300);
    }
    void TearDown() override {
        if (!program) return;
        program->Signal(SIGTERM);
        EXPECT_EQ(program->WaitForExit(), 0);
    }
    bool RadioKeyed() { return radio.Command("state").contains("ptt=1"); }
    // The keying and unkeying calls made so far (the poll's reads are traced apart).
    int PttCalls() { return int(folder.Read("trace.txt").count("rig_set_ptt - Codice")); }

    test::XDisplay x{true};
    test::TestFolder folder;
    test::EmulatorProcess radio;
    std::unique_ptr<test::RunningProgram> program;
};

TEST_F(PttKey, AQuickTapKeysAndUnkeysOnce) {
    for (int tap = 1; tap <= 3; ++tap) {
        SCOPED_TRACE(tap);
        const int before = PttCalls();
        x.Xdotool({"key", "--delay", "20", "F12"});
        // The release came during the keying call: the transmitter follows it once that ends.
        EXPECT_TRUE(test::RunningProgram::WaitFor([&] { return PttCalls() >= before + 2; }, 5000));
        QThread::msleep(1200);
        EXPECT_FALSE(RadioKeyed());
        EXPECT_EQ(PttCalls(), before + 2);
    }
}

TEST_F(PttKey, AHeldKeyKeysOnceWhateverTheAutoRepeat) {
    x.Xdotool({"keydown", "F12"});
    QThread::msleep(3000);
    EXPECT_TRUE(RadioKeyed());
    x.Xdotool({"keyup", "F12"});
    EXPECT_TRUE(test::RunningProgram::WaitFor([&] { return !RadioKeyed(); }, 5000));
    QThread::msleep(1000);
    EXPECT_EQ(PttCalls(), 2) << "one keying and one unkeying";
    EXPECT_FALSE(RadioKeyed());
}

}  // namespace
}  // namespace olvane
