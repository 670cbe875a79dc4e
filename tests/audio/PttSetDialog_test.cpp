// The PTT settings dialog's rules: what each choice enables, what OK writes, what it refuses.

#include <gtest/gtest.h>

#include "app/Application.h"
#include "base/ScriptedPrompt.h"
#include "panel/PttSetDialog.h"
#include "support/TestFolder.h"

namespace olvane {
namespace {

// Each test has its own folder with an ini that holds only RTX=1 under [Setup], and an application
// whose prompts go to a ScriptedPrompt; the ini path points into that folder, so OK writes there.
class PttSetDialogTest : public ::testing::Test {
protected:
    PttSetDialogTest() {
        folder.Write("Olvane.ini", "[Setup]\r\nRTX=1\r\n");
        app = std::make_unique<COlvaneApp>(folder.Arguments(), QProcessEnvironment(),
                                           "/usr/bin/olvane", prompt);
        app->Ini().SetPathName(folder.Path("Olvane.ini"));
    }
    // The settings are read fresh from the ini for each dialog, so a second dialog sees what OK
    // wrote. As the cases below show, a false first option disables the front field, and a true
    // second option disables the port and pin.
    PttSetDialog Dialog(PttSetDialog::Options options = {true, false}) {
        return PttSetDialog(*app, PttSettings::Read(app->Ini()), ports, options);
    }

    test::TestFolder folder;
    ScriptedPrompt prompt;
    std::unique_ptr<COlvaneApp> app;
    // The single serial port is listed after OFF and CAT, at index 2.
    QList<SystemPort> ports{{"/dev/ttyUSB0", "ttyUSB0", "CP2102", {}}};
};

TEST_F(PttSetDialogTest, EachWayOfKeyingEnablesItsFields) {
    using C = PttSetDialog;
    struct Case {
        const char* name;
        int port;  // 0 OFF, 1 CAT, 2 the first serial port
        PttSetDialog::Options options;
        std::vector<std::pair<PttSetDialog::Control, bool>> enabled;
    };
    const Case cases[] = {
        {"off",
         0,
         {true, false},
         {{C::kPort, true},
          {C::kPin, false},
          {C::kKey, false},
          {C::kTune, false},
          {C::kCopyOn, false},
          {C::kTimeout, true},
          {C::kFront, true}}},
        {"cat",
         1,
         {true, false},
         {{C::kPort, false},
          {C::kPin, false},
          {C::kKey, true},
          {C::kTune, true},
          {C::kCopyOff, true}}},
        {"serial line",
         2,
         {true, false},
         {{C::kPort, true}, {C::kPin, true}, {C::kKey, true}, {C::kTune, true}}},
        {"serial line beside a driver", 2, {true, true}, {{C::kPort, false}, {C::kPin, false}}},
        {"from the PTT window", 2, {false, false}, {{C::kFront, false}, {C::kPin, true}}},
    };
    // Each case checks only the controls it lists.
    for (const Case& c : cases) {
        PttSetDialog d = Dialog(c.options);
        d.ChoosePort(c.port);
        // viaCat is set only when index 1, CAT, is chosen.
        EXPECT_EQ(d.viaCat, c.port == 1) << c.name;
        for (const auto& [control, on] : c.enabled)
            EXPECT_EQ(d.Enabled(control), on) << c.name << " control " << control;
    }
}

TEST_F(PttSetDialogTest, OkWritesEverySettingAndTheTimeOut) {
    PttSetDialog d = Dialog();
    ASSERT_EQ(d.PortTexts().mid(0, 2), (QStringList{"OFF", "CAT"}));
    d.ChoosePort(2);
    d.pin = 1;
    d.keyIndex = PttSetDialog::IndexOfKey(123);
    // A leading space is accepted, and the value is stored as 7.
    d.tuneSeconds = " 7";
    d.txTimeout = "180";
    // The CR LF is written as two spaces.
    d.copyOn = "key\r\nnow";
    d.front = false;
    ASSERT_TRUE(d.PressOk());

    const CIni& ini = app->Ini();
    EXPECT_EQ(ini.GetInt("Setup", "PTTViaCAT", -1), 0);
    EXPECT_GT(ini.GetInt("Setup", "PTTPorta", 0), 0);
    EXPECT_EQ(ini.GetInt("Setup", "PTTPin", -1), 1);
    EXPECT_EQ(ini.GetInt("Setup", "PTTKey", -1), 123);
    EXPECT_EQ(ini.GetInt("Setup", "PTTFront", -1), 0);
    EXPECT_EQ(ini.GetString("Setup", "PTTCopyON"), "key  now") << "a line end would add keys";
    EXPECT_EQ(ini.GetInt("TxRx", "TuneSec", -1), 7);
    EXPECT_EQ(ini.GetInt("TxRx", "TxTimeout", -1), 180);

    // Read back, the dialog starts where it was left.
    PttSetDialog again = Dialog();
    // A dialog built again from the saved settings starts on the same port, timeout and key.
    EXPECT_EQ(again.PortIndex(), 2);
    EXPECT_EQ(again.txTimeout, "180");
    EXPECT_EQ(PttSetDialog::KeyOfIndex(again.keyIndex), 123);
}

TEST_F(PttSetDialogTest, ANumberThatIsNotOneIsRefusedAndNothingIsWritten) {
    // Text and a negative tune time are refused, while a timeout of "0" passes. Each refusal moves
    // the focus to the bad field and leaves PTTViaCAT unwritten, so a refused OK writes nothing.
    for (auto [tune, timeout, focus] :
         {std::tuple{"x", "0", PttSetDialog::kTune}, std::tuple{"-1", "0", PttSetDialog::kTune},
          std::tuple{"5", "soon", PttSetDialog::kTimeout}}) {
        PttSetDialog d = Dialog();
        d.ChoosePort(1);
        d.tuneSeconds = tune;
        d.txTimeout = timeout;
        EXPECT_FALSE(d.PressOk()) << tune << " " << timeout;
        EXPECT_EQ(d.FocusControl(), focus);
        EXPECT_FALSE(app->Ini().HasKey("Setup", "PTTViaCAT"));
    }
}

}  // namespace
}  // namespace olvane
