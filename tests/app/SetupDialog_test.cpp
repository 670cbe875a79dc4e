/*
 * Tests the setup dialog through SetupFixture, which opens dialogs bound to an INI folder, a
 * scripted prompt and the application's profile store. Each test edits the dialog's Fields,
 * presses one of its buttons, then checks what reached the INI bytes on disk, the profile or the
 * prompt. The CI-V address helpers are checked on their own first, because the dialog shows that
 * address in hex while the INI keeps it in decimal under Indirizzo. Settings reach the disk only
 * through OK or the hamlib-version button; the other actions tested leave the file as it was.
 */
#include <gtest/gtest.h>

#include "app/CivAddress.h"
#include "app/ComSetDialog.h"
#include "app/LanguageChooser.h"
#include "support/SetupFixture.h"
#include "web/WebSettings.h"

namespace olvane {
namespace {

using test::EntryOf;
using test::SetupFixture;

// A minimal [Setup] section holding a call and a name, the two fields OK refuses to go without.
constexpr const char* kStation = "[Setup]\r\nNominativo=IK0ABC\r\nNome=Mario\r\n";

// Parsing trims spaces and reads at most two leading hex digits, stopping at the first non-hex
// one: "1FF" keeps "1F" = 31, "1g" keeps "1" = 1, "g1" and "zz" read nothing and give 0, " 5e "
// gives 0x5e = 94.
TEST(CivAddressTest, TypedTextsAreStoredAsTheirFirstTwoHexDigits) {
    const struct {
        const char* typed;
        int stored;
    } cases[] = {
        {"7", 7},    {"a0", 160}, {"A0", 160},  {"zz", 0}, {"1FF", 31}, {"", 0},   {"0", 0},
        {"ff", 255}, {"94", 148}, {" 5e ", 94}, {"1g", 1}, {"g1", 0},   {"00", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(CivAddressOfText(c.typed), c.stored) << c.typed;

    // Formatting gives lowercase hex with no leading zero (148 = 0x94); 300 does not fit in one
    // byte and formats as "0", as does an empty decimal text.
    EXPECT_EQ(CivAddressText(148), "94");
    EXPECT_EQ(CivAddressText(0), "0");
    EXPECT_EQ(CivAddressText(300), "0");
    EXPECT_EQ(CivAddressTextOfDecimal("148"), "94");
    EXPECT_EQ(CivAddressTextOfDecimal(""), "0");
}

TEST(SetupDialogTest, TheTypedCivAddressReachesTheSettingsInDecimal) {
    SetupFixture f(kStation);
    // Each typed text is saved by OK from a fresh dialog on the same folder, then a further dialog
    // is opened to check the round trip.
    for (const auto& [typed, stored] :
         {std::pair{"7", 7}, std::pair{"a0", 160}, std::pair{"zz", 0}, std::pair{"1FF", 31}}) {
        auto dialog = f.Open();
        dialog->Fields().civAddress = typed;
        ASSERT_TRUE(dialog->PressOk());
        // Indirizzo holds the parsed value in decimal; the -1 fallback tells a missing key from a
        // stored 0.
        EXPECT_EQ(f.Ini().GetInt("Setup", "Indirizzo", -1), stored) << typed;
        // Reopening shows the stored value as lowercase hex, 160 as "a0" and 31 as "1f", and 0 as
        // "0".
        EXPECT_EQ(f.Open()->Fields().civAddress, stored ? QString::number(stored, 16) : "0");
    }
}

// ChooseRtx takes a model's list text; the dialog then sets the model number and replaces the CI-V
// address with that model's own in hex (88 becomes "58", 148 becomes "94"), or "0" for a model
// without one. One dialog is reused, so each choice overwrites the address left by the previous
// one.
TEST(SetupDialogTest, ChoosingAModelShowsItsOwnCivAddressInLowerCaseHex) {
    SetupFixture f;
    auto dialog = f.Open();
    const struct {
        int model;
        const char* shown;
    } cases[] = {
        {3011, "58"},  // IC-706MkIIG: 88
        {3073, "94"},  // IC-7300: 148
        {1, "0"},      // the Dummy rig has none
        {2031, "0"},   // a Kenwood has none
    };
    for (const auto& c : cases) {
        dialog->ChooseRtx(EntryOf(c.model));
        EXPECT_EQ(dialog->Fields().model, c.model);
        EXPECT_EQ(dialog->Fields().civAddress, c.shown) << c.model;
        EXPECT_EQ(dialog->RtxText(), EntryOf(c.model));
    }
}

TEST(SetupDialogTest, AFreshFolderShowsTheDefaults) {
    SetupFixture f;
    auto dialog = f.Open();
    const SetupFields& s = dialog->Fields();
    EXPECT_EQ(s.call, "");
    // Model -1 means no rig is chosen, so the rig text is empty.
    EXPECT_EQ(s.model, -1);
    EXPECT_EQ(dialog->RtxText(), "");
    EXPECT_EQ(dialog->RtxEntries().first(), " --  Dummy -> 1");  // sorted, the Dummy on top
    EXPECT_EQ(dialog->SerialCaption(), "COM1:9600,8,1,N,RTS ON,DTR ON");
    EXPECT_EQ(dialog->PttCaption(), "PTT disabled");
    EXPECT_EQ(dialog->AudioCaption(), "Audio : PCM 11.025 kHz, 8 Bit, Mono");
    EXPECT_EQ(s.mainFont.face, "Arial");
    EXPECT_EQ(s.otherFont.size, 9);
    EXPECT_EQ(s.lanPort, "52002");
    EXPECT_EQ(s.lanAddress, "127.0.0.1");
    EXPECT_EQ(s.decimal, ".");
    EXPECT_EQ(s.colours.text, (Rgb{90, 230, 90}));
    EXPECT_EQ(dialog->UtcOffsets().first(), "AUTO");
}

// Each row adds keys to [Setup], or opens another section, and checks only its captions that are
// not null. The serial caption reads device:baud,bits,stop,parity,RTS,DTR; a Porta above 50 takes
// its device text from PortaNome, shown as stored, instead of a COM number. PTTPin 1 selects DTR,
// otherwise RTS, and when the PTT port is the link's own port that line is shown OFF in the serial
// caption.
TEST(SetupDialogTest, SummariesFollowTheSettings) {
    const struct {
        const char* setup;
        const char* serial;
        const char* ptt;
        const char* audio;
    } cases[] = {
        // Written on Windows: a COM number and no device path.
        {"Porta=3\r\nBaud=19200\r\nParita=E\r\nStop=2\r\nRTS=0\r\n",
         "COM3:19200,8,2,E,RTS OFF,DTR ON", "PTT disabled", nullptr},
        {"Porta=51\r\nPortaNome=/dev/ttyUSB0\r\nPTTPorta=3\r\nPTTPin=1\r\n",
         "/dev/ttyUSB0:9600,8,1,N,RTS ON,DTR ON", "PTT enabled on COM3: DTR", nullptr},
        {"Porta=52\r\nPortaNome=/tmp/a%3b\r\n", "/tmp/a%3b:9600,8,1,N,RTS ON,DTR ON", nullptr,
         nullptr},
        {"PTTPorta=52\r\nPTTPortaNome=/dev/ttyACM1\r\n", nullptr,
         "PTT enabled on /dev/ttyACM1: RTS", nullptr},
        {"PTTPorta=3\r\nPTTViaCAT=1\r\n", nullptr, "PTT enabled via CAT", nullptr},
        // The PTT pin on the link's own port is not held on by the link.
        {"Porta=2\r\nPTTPorta=2\r\nPTTPin=0\r\n", "COM2:9600,8,1,N,RTS OFF,DTR ON", nullptr,
         nullptr},
        {"Porta=2\r\nPTTPorta=2\r\nPTTPin=1\r\n", "COM2:9600,8,1,N,RTS ON,DTR OFF", nullptr,
         nullptr},
        {"[AudioRecorder]\r\nAbilitato=0\r\n", nullptr, nullptr, "Audio support disabled"},
    };
    for (const auto& c : cases) {
        // The section header is put in front so each row's keys land in [Setup]; the audio row
        // then opens its own section after it.
        SetupFixture f(QByteArray("[Setup]\r\n") + c.setup);
        auto dialog = f.Open();
        if (c.serial) {
            EXPECT_EQ(dialog->SerialCaption(), c.serial) << c.setup;
        }
        if (c.ptt) {
            EXPECT_EQ(dialog->PttCaption(), c.ptt) << c.setup;
        }
        if (c.audio) {
            EXPECT_EQ(dialog->AudioCaption(), c.audio) << c.setup;
        }
    }
}

// Rows cover an empty call, a call of blanks that trims to nothing, a missing name, and both
// missing, where the call is reported and focused first; 1148 and 1147 are text ids loaded through
// the app.
TEST(SetupDialogTest, OkWithoutCallOrNameIsRefusedAndWritesNothing) {
    const struct {
        const char* call;
        const char* name;
        int text;
        int focus;
    } cases[] = {
        {"", "Mario", 1148, SetupDialog::kCallEdit},
        {"  ", "Mario", 1148, SetupDialog::kCallEdit},
        {"IK0ABC", "", 1147, SetupDialog::kNameEdit},
        {"", "", 1148, SetupDialog::kCallEdit},
    };
    for (const auto& c : cases) {
        SetupFixture f;
        // The snapshot is taken before the dialog opens, so any write by either button would show
        // as a difference.
        const QByteArray before = f.Disk();
        auto dialog = f.Open();
        dialog->Fields().call = c.call;
        dialog->Fields().name = c.name;
        EXPECT_FALSE(dialog->PressOk());
        // The hamlib-version button checks the same two fields and is refused too, which is why
        // the prompt holds two messages, the first one from OK.
        EXPECT_FALSE(dialog->PressChangeHamlibVersion());
        EXPECT_EQ(dialog->FocusControl(), c.focus);
        ASSERT_EQ(f.prompt.Asked().size(), 2);
        EXPECT_EQ(f.prompt.Asked()[0].text, f.app->LoadText(c.text));
        EXPECT_EQ(f.prompt.Asked()[0].style, mb::kIconError);
        // A refused OK requests no restart.
        EXPECT_EQ(dialog->RestartRequest(), 0);
        EXPECT_EQ(f.Disk(), before) << c.call << "/" << c.name;
    }
}

// A fresh folder edited through the fields and one model choice; OK must write every key in one
// fixed order, return restart request 1 and show no prompt.
TEST(SetupDialogTest, OkWritesEveryKeyInItsOrderAndAsksForARestart) {
    SetupFixture f;
    auto dialog = f.Open();
    SetupFields& s = dialog->Fields();
    // The spaces around the call are trimmed before it is stored.
    s.call = " IK0ABC ";
    s.name = "Mario";
    dialog->ChooseRtx(EntryOf(3073));
    s.multiplier = "1";
    s.decimal = ",";
    s.lanPort = "abc";  // numbers are stored as typed: no digits read as 0
    s.mainFont = {"DejaVu Sans", 11};
    // SetColour sets one colour slot; its three parts are written as CheckOnR, CheckOnG and
    // CheckOnB, so the blue part reads back as 3.
    dialog->SetColour(SetupDialog::kCheckOn, {1, 2, 3});
    ASSERT_TRUE(dialog->PressOk());
    EXPECT_EQ(dialog->RestartRequest(), 1);
    EXPECT_TRUE(f.prompt.Asked().isEmpty());

    // Keys lists a section's keys in file order, so this pins the write order and not only the set
    // of keys.
    EXPECT_EQ(f.Keys("Setup"), QList<QByteArray>({"Nominativo",
                                                  "Nome",
                                                  "Baud",
                                                  "Bit",
                                                  "RTS",
                                                  "DTR",
                                                  "PortaModo",
                                                  "FlowModo",
                                                  "Retries",
                                                  "RetryInt",
                                                  "WDelay",
                                                  "PWDelay",
                                                  "RTX",
                                                  "Indirizzo",
                                                  "Parita",
                                                  "Driver",
                                                  "Porta",
                                                  "PortaNome",
                                                  "Stop",
                                                  "UTCOffset",
                                                  "DelayCommand",
                                                  "Timeout",
                                                  "BkgR",
                                                  "BkgG",
                                                  "BkgB",
                                                  "TextR",
                                                  "TextG",
                                                  "TextB",
                                                  "CheckOnR",
                                                  "CheckOnG",
                                                  "CheckOnB",
                                                  "PTTPorta",
                                                  "PTTPortaNome",
                                                  "PTTViaCAT",
                                                  "PTTPin",
                                                  "PTTCopyON",
                                                  "PTTCopyOFF",
                                                  "PTTFront",
                                                  "PTTKey",
                                                  "ToolTips",
                                                  "AutoReconnect",
                                                  "GiorniUpd",
                                                  "Log",
                                                  "LanProtocolEnable",
                                                  "LanProtocolPort",
                                                  "RigctldEnable",
                                                  "RigctldPort",
                                                  "RigctldAddress",
                                                  "FlrigEnable",
                                                  "FlrigPort",
                                                  "FlrigAddress",
                                                  "LanProtocolAddress",
                                                  "WebEnable",
                                                  "WebPort",
                                                  "WebAddress",
                                                  "WebAllowTx",
                                                  "WebToken"}));
    // The decimal separator and the multiplier go to [Cluster], not to [Setup].
    EXPECT_EQ(f.Keys("Cluster"), QList<QByteArray>({"AutoMode", "Decimale", "Moltiplicatore"}));
    EXPECT_EQ(f.Keys("TxRx"), QList<QByteArray>({"TuneSec"}));

    const CIni& ini = f.Ini();
    EXPECT_EQ(ini.GetString("Setup", "Nominativo"), "IK0ABC");
    EXPECT_EQ(ini.GetInt("Setup", "RTX", 0), 3073);
    EXPECT_EQ(ini.GetInt("Setup", "Indirizzo", 0), 148);
    // No serial dialog was used, so the default port 1 and an empty device path are written.
    EXPECT_EQ(ini.GetInt("Setup", "Porta", 0), 1);
    EXPECT_EQ(ini.GetString("Setup", "PortaNome", "x"), "");
    // Decimale stores the separator's character code, so ',' is read back as that integer.
    EXPECT_EQ(ini.GetInt("Cluster", "Decimale", 0), ',');
    // The typed "abc" holds no digits and reads back as 0.
    EXPECT_EQ(ini.GetInt("Setup", "LanProtocolPort", -1), 0);
    EXPECT_EQ(ini.GetInt("Setup", "RigctldEnable", -1), 0);
    EXPECT_EQ(ini.GetInt("Setup", "RigctldPort", -1), 4532);
    EXPECT_EQ(ini.GetString("Setup", "RigctldAddress"), "127.0.0.1");
    EXPECT_EQ(ini.GetInt("Setup", "FlrigEnable", -1), 0);
    EXPECT_EQ(ini.GetInt("Setup", "FlrigPort", -1), 12345);
    EXPECT_EQ(ini.GetString("Setup", "FlrigAddress"), "127.0.0.1");
    EXPECT_EQ(ini.GetInt("Setup", "CheckOnB", 0), 3);
    EXPECT_FALSE(ini.HasKey("Setup", "LastRTX"));  // the serial dialog was not used
    EXPECT_FALSE(ini.HasKey("Setup", "HamLibD"));
    // Fonts are written to the application's profile under CurrentSet, not to the INI.
    EXPECT_EQ(f.app->GetProfileString("CurrentSet", "FontMain"), "DejaVu Sans");
    EXPECT_EQ(f.app->GetProfileInt("CurrentSet", "FontSizeMain", 0), 11);
    EXPECT_EQ(f.app->GetProfileInt("CurrentSet", "FontSizeOther", 0), 9);
}

TEST(SetupDialogTest, ChangeHamlibVersionSavesAndAsksForTheStarter) {
    SetupFixture f(kStation);
    auto dialog = f.Open(1);
    ASSERT_TRUE(dialog->PressChangeHamlibVersion());
    // The button saves like OK but requests restart kind 2 instead of 1, and writes HamLibD as 0.
    EXPECT_EQ(dialog->RestartRequest(), 2);
    EXPECT_EQ(f.Ini().GetInt("Setup", "HamLibD", -1), 0);
    // HamLibD is placed right after Nominativo and Nome, ahead of Baud.
    EXPECT_EQ(f.Keys("Setup").mid(2, 2), QList<QByteArray>({"HamLibD", "Baud"}));
}

TEST(SetupDialogTest, CancelLeavesEverySettingAndTheRestartRequestAlone) {
    // The INI also holds a comment and an unknown key, so the byte comparison shows that the file
    // is not rewritten at all.
    SetupFixture f(
        "[Setup]\r\nNominativo=IK0ABC\r\nNome=Mario\r\nRTX=1\r\nPorta=3\r\n"
        "; a comment\r\nUnknown=kept\r\n");
    f.app->WriteProfileString("CurrentSet", "FontMain", "Arial");
    const QByteArray before = f.Disk();
    // The handler stands in for the nested serial dialog: it types a device path, presses that
    // dialog's OK and returns the accepted code as its result.
    f.app->Dialogs().On<ComSetDialog>([](ComSetDialog& serial) {
        serial.TypePort("/dev/pts/9");
        serial.PressOk();
        return int(kDialogAccepted);
    });
    auto dialog = f.Open();
    dialog->ChooseRtx(EntryOf(3073));
    ASSERT_TRUE(dialog->PressSerialSettings());
    dialog->SetColour(SetupDialog::kBackground, {9, 9, 9});
    dialog->SetLanEnabled(true);
    dialog->PressRestoreDefault();
    dialog->Fields().call.clear();
    dialog.reset();  // Cancel: the dialog ends without OK
    EXPECT_EQ(f.Disk(), before);
    EXPECT_TRUE(f.prompt.Asked().isEmpty());
}

TEST(SetupDialogTest, TheSerialDialogStartsFromTheFieldsAndHandsBackOnOk) {
    SetupFixture f(kStation);
    f.app->Dialogs().On<ComSetDialog>([](ComSetDialog& serial) {
        // The serial dialog opens on the model chosen in the setup dialog.
        EXPECT_EQ(serial.RtxText(), EntryOf(3073));
        EXPECT_EQ(serial.Edit().baud, "115200");  // read from the model: LastRTX differs
        serial.ChooseRtx(EntryOf(3011));          // the IC-706MkIIG: its own parameters
        serial.TypePort("/dev/pts/9");
        serial.Edit().rts = 0;
        serial.Edit().dtr = 0;
        serial.PressOk();
        return int(kDialogAccepted);
    });
    auto dialog = f.Open();
    dialog->ChooseRtx(EntryOf(3073));
    // PressSerialSettings returns true only when the nested dialog was accepted; the rejected run
    // below returns false.
    ASSERT_TRUE(dialog->PressSerialSettings());
    // The model chosen there brings its own CI-V address here.
    EXPECT_EQ(dialog->Fields().model, 3011);
    EXPECT_EQ(dialog->Fields().civAddress, "58");
    // The caption now carries the typed device, the baud of the model chosen there and the RTS and
    // DTR cleared there.
    EXPECT_EQ(dialog->SerialCaption(), "/dev/pts/9:19200,8,1,N,RTS OFF,DTR OFF");
    EXPECT_FALSE(f.Ini().HasKey("Setup", "LastRTX"));  // not before OK
    ASSERT_TRUE(dialog->PressOk());
    const CIni& ini = f.Ini();
    EXPECT_EQ(ini.GetInt("Setup", "LastRTX", 0), 3011);
    EXPECT_EQ(ini.GetString("Setup", "PortaNome"), "/dev/pts/9");
    // A device path is stored as a port number above 50 with the path in PortaNome.
    EXPECT_GT(ini.GetInt("Setup", "Porta", 0), 50);
    EXPECT_EQ(ini.GetInt("Setup", "Baud", 0), 19200);
    EXPECT_EQ(ini.GetInt("Setup", "RetryInt", 0), 1000);
    EXPECT_EQ(ini.GetInt("Setup", "RTS", -1), 0);

    // A cancelled serial dialog changes nothing.
    f.app->Dialogs().On<ComSetDialog>([](ComSetDialog& serial) {
        serial.TypePort("COM7");
        return int(kDialogRejected);
    });
    auto again = f.Open();
    EXPECT_FALSE(again->PressSerialSettings());
    // The device path saved by the previous OK is still shown.
    EXPECT_EQ(again->Fields().serial.portName, "/dev/pts/9");
}

TEST(SetupDialogTest, ChangeLanguageAsksForARestartUnlessCancelled) {
    SetupFixture f(kStation);
    // Shipped language files are installed into the folder so the chooser has entries to list.
    f.app->InstallShippedLanguages();
    int runs = 0;
    f.app->Dialogs().On<LanguageChooser>([&](LanguageChooser& chooser) {
        // The first run rejects; later runs select the entry named Italiano and report acceptance
        // only if the chooser's Accept succeeds.
        if (++runs == 1) return int(kDialogRejected);
        chooser.Select(static_cast<int>(chooser.Entries().indexOf("Italiano")));
        return chooser.Accept() ? int(kDialogAccepted) : int(kDialogRejected);
    });
    auto dialog = f.Open();
    EXPECT_FALSE(dialog->PressChangeLanguage());
    EXPECT_EQ(dialog->RestartRequest(), 0);
    EXPECT_TRUE(dialog->PressChangeLanguage());
    EXPECT_EQ(dialog->RestartRequest(), 1);
    // The choice is stored as the language file's name.
    EXPECT_EQ(f.Ini().GetString("Setup", "Language"), "Italiano.lng");
}

TEST(SetupDialogTest, TickingLanWarnsOfAConflictWithTheNetworkProgram) {
    SetupFixture f;
    auto dialog = f.Open();
    dialog->SetLanEnabled(true);
    // The default conflict check reports none, so ticking asks nothing.
    EXPECT_TRUE(f.prompt.Asked().isEmpty());  // no conflict
    // The check is replaced by one that always reports a conflict: unticking still asks nothing,
    // ticking warns once with text 2025, and the box stays ticked.
    dialog->SetLanConflictCheck([] { return true; });
    dialog->SetLanEnabled(false);
    EXPECT_TRUE(f.prompt.Asked().isEmpty());
    dialog->SetLanEnabled(true);
    ASSERT_EQ(f.prompt.Asked().size(), 1);
    EXPECT_EQ(f.prompt.Asked()[0].text, f.app->LoadText(2025));
    EXPECT_EQ(f.prompt.Asked()[0].style, mb::kIconWarning);
    EXPECT_TRUE(dialog->Fields().lanEnabled);
}

TEST(SetupDialogTest, RestoreDefaultResetsThePreferencesAndKeepsTheStationAndItsLink) {
    SetupFixture f(
        "[Setup]\r\nNominativo=IK0ABC\r\nNome=Mario\r\nRTX=3073\r\nIndirizzo=148\r\nPorta=4\r\n"
        "Baud=19200\r\nPTTPorta=2\r\nLog=trace.txt\r\nToolTips=0\r\nGiorniUpd=7\r\nBkgR=40\r\n"
        "LanProtocolEnable=1\r\nLanProtocolPort=4000\r\nLanProtocolAddress=0.0.0.0\r\n"
        "UTCOffset=2\r\n[Cluster]\r\nDecimale="
        "44\r\n");
    // The main font size lives in the profile and must be reset as well once OK is pressed.
    f.app->WriteProfileInt("CurrentSet", "FontSizeMain", 14);
    const QByteArray before = f.Disk();
    auto dialog = f.Open();
    // Restore default changes only the fields: call, model, CI-V address, serial link and PTT keep
    // their stored values, while the preferences take their defaults.
    dialog->PressRestoreDefault();
    EXPECT_EQ(f.Disk(), before);  // nothing on disk before OK
    const SetupFields& s = dialog->Fields();
    // A default-built SetupFields supplies the expected defaults without restating their values.
    const SetupFields defaults;
    EXPECT_EQ(s.log, "");
    EXPECT_TRUE(s.toolTips);
    EXPECT_EQ(s.updateDays, defaults.updateDays);
    EXPECT_EQ(s.colours.background, defaults.colours.background);
    EXPECT_FALSE(s.lanEnabled);
    EXPECT_EQ(s.lanPort, "52002");
    EXPECT_EQ(s.lanAddress, "127.0.0.1");
    EXPECT_EQ(s.utcOffset, "AUTO");
    EXPECT_EQ(s.decimal, ".");
    EXPECT_EQ(s.mainFont.size, 9);
    EXPECT_EQ(s.call, "IK0ABC");
    EXPECT_EQ(s.model, 3073);
    EXPECT_EQ(s.civAddress, "94");
    EXPECT_EQ(dialog->SerialCaption(), "COM4:19200,8,1,N,RTS ON,DTR ON");
    EXPECT_EQ(dialog->PttCaption(), "PTT enabled on COM2: RTS");
    ASSERT_TRUE(dialog->PressOk());
    // After OK the default of GiorniUpd, 30, has replaced the stored 7.
    EXPECT_EQ(f.Ini().GetInt("Setup", "GiorniUpd", 0), 30);
    EXPECT_EQ(f.app->GetProfileInt("CurrentSet", "FontSizeMain", 0), 9);
}

// The web page's settings: off and on this computer only by default; its access token is made the
// first time the dialog shows it, kept from then on, renewed only by "New token", and reaches the
// disk only with OK.
TEST(SetupDialogTest, TheWebPageSettingsAndItsTokenAreKeptUntilRenewed) {
    SetupFixture f("[Setup]\r\nNominativo=IK0ABC\r\nNome=Mario\r\n");
    auto dialog = f.Open();
    SetupFields& s = dialog->Fields();
    EXPECT_FALSE(s.webEnabled);
    EXPECT_EQ(s.webPort, "8073");
    EXPECT_EQ(s.webAddress, "127.0.0.1");
    EXPECT_FALSE(s.webAllowTx);
    const QString first = s.webToken;
    EXPECT_TRUE(web::IsToken(first)) << first.toStdString();
    EXPECT_FALSE(f.Ini().HasKey("Setup", "WebToken")) << "nothing on disk before OK";
    dialog->PressRestoreDefault();
    EXPECT_EQ(s.webToken, first) << "the token is no preference to reset";
    s.webEnabled = true;
    // The spaces around the address are trimmed before it is stored.
    s.webAddress = " 0.0.0.0 ";
    s.webAllowTx = true;
    ASSERT_TRUE(dialog->PressOk());
    const WebSettings stored = WebSettings::Read(f.Ini());
    EXPECT_TRUE(stored.enabled);
    EXPECT_EQ(stored.address, "0.0.0.0");
    EXPECT_TRUE(stored.allowTx);
    EXPECT_EQ(stored.token, first);

    auto again = f.Open();
    EXPECT_EQ(again->Fields().webToken, first) << "the stored token is shown";
    // A new token changes only the field until OK.
    again->PressNewWebToken();
    const QString renewed = again->Fields().webToken;
    EXPECT_TRUE(web::IsToken(renewed));
    EXPECT_NE(renewed, first);
    EXPECT_EQ(WebSettings::Read(f.Ini()).token, first) << "renewed only with OK";
    ASSERT_TRUE(again->PressOk());
    EXPECT_EQ(WebSettings::Read(f.Ini()).token, renewed);
}

// A model number missing from the list shows an empty rig text, yet OK writes it back unchanged
// rather than dropping it.
TEST(SetupDialogTest, AStoredModelThatIsNotListedIsKept) {
    SetupFixture f("[Setup]\r\nNominativo=IK0ABC\r\nNome=Mario\r\nRTX=99999\r\n");
    auto dialog = f.Open();
    EXPECT_EQ(dialog->RtxText(), "");
    ASSERT_TRUE(dialog->PressOk());
    EXPECT_EQ(f.Ini().GetInt("Setup", "RTX", 0), 99999);
}

}  // namespace
}  // namespace olvane
