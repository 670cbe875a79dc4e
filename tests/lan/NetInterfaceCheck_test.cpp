// The maker's network program and the LAN server: the conflict check, the startup line that
// goes, and the check of the first start.

#include <gtest/gtest.h>

#include "base/CustomWinApp.h"
#include "lan/NetInterfaceCheck.h"
#include "support/SetupFixture.h"

namespace olvane {
namespace {

// The network program's stored settings; an empty text leaves the value out.
void StoreNetInterface(const QString& config, const char* cat, const char* port,
                       bool portAsNumber = false) {
    // The key object reads and writes the named settings inside the test's own config, so each
    // folder starts with nothing stored; CAT always goes in as a number, and Port as text unless
    // portAsNumber is set, which lets a case check how a Port of the wrong type is read.
    CMyCustomWinApp key(config, "Software\\ZZ9VXN\\VxnNetInterface");
    if (*cat) key.WriteProfileInt({}, "CAT", QByteArray(cat).toInt());
    if (*port && portAsNumber) key.WriteProfileInt({}, "Port", QByteArray(port).toInt());
    if (*port && !portAsNumber) key.WriteProfileString({}, "Port", port);
}

TEST(NetInterfaceCheckTest, AConflictIsTheProtocolServedOnItsPort) {
    const struct {
        const char* cat;
        const char* port;
        bool portAsNumber;
        bool conflict;
    } cases[] = {
        {"0", "52002", false, true}, {"0", " 52002", false, true}, {"1", "52002", false, false},
        {"", "52002", false, false}, {"0", "4000", false, false},  {"0", "", false, false},
        {"0", "52002", true, false},  // a number where a text belongs reads as none
    };
    // A fresh folder for each case keeps one case's stored values out of the next; of these rows
    // only CAT 0 with a text Port of 52002, a leading space allowed, gives a conflict.
    for (const auto& c : cases) {
        test::TestFolder folder;
        StoreNetInterface(folder.Config(), c.cat, c.port, c.portAsNumber);
        EXPECT_EQ(lan::NetInterfaceConflict(folder.Config()),
                  c.conflict ? std::optional<int>(52002) : std::nullopt)
            << c.cat << " " << c.port;
    }
    // A config with nothing stored reads as no conflict at all.
    test::TestFolder nothing;
    EXPECT_FALSE(lan::NetInterfaceConflict(nothing.Config()));
}

TEST(NetInterfaceCheckTest, OnlyItsStartupLineGoesAndEveryOtherStaysByteForByte) {
    test::TestFolder folder;
    const QByteArray before =
        "\"Logger\"=\"/opt/log/log\"=\"-x\"\r\n"
        "\"Net\"=\"C:\\Programs\\ZZ9VXN\\VxnNetInterface.exe\"=\"\"\r\n"
        "not a startup line\n"
        "\"Net too\"=\"/opt/vxn/vxnnetinterface\"=\"-p 1\"\n"
        "\"About VxnNetInterface\"=\"/usr/bin/notes\"=\"VxnNetInterface.exe\"\r\n"
        "\"K\xe8y\"=\"/opt/k\"=\"\"";
    const QByteArray after =
        "\"Logger\"=\"/opt/log/log\"=\"-x\"\r\n"
        "not a startup line\n"
        "\"About VxnNetInterface\"=\"/usr/bin/notes\"=\"VxnNetInterface.exe\"\r\n"
        "\"K\xe8y\"=\"/opt/k\"=\"\"";
    // Of the lines here, the two whose program is the network program, as a Windows path with .exe
    // or a lowercase path without it, are removed; the lines that only name it as their title or
    // argument stay, along with the line that is not a startup line and the line with a byte
    // outside ASCII, each with its own line end.
    folder.Write("Startup.dat", before);
    EXPECT_EQ(lan::RemoveNetInterfaceStartup(folder.Data()), "");
    EXPECT_EQ(folder.Read("Startup.dat"), after);
    // A second run finds nothing more to remove and leaves the file as it was.
    EXPECT_EQ(lan::RemoveNetInterfaceStartup(folder.Data()), "");
    EXPECT_EQ(folder.Read("Startup.dat"), after);

    test::TestFolder empty;
    // Without a Startup.dat the call still gives an empty result and creates no file.
    EXPECT_EQ(lan::RemoveNetInterfaceStartup(empty.Data()), "");
    EXPECT_FALSE(empty.Exists("Startup.dat"));
}

// The stored conflict overrides the port 4000 from the setup file, turns the protocol on, sets the
// check flag and drops only the network program's startup line.
TEST(NetInterfaceCheckTest, TheFirstStartTakesTheProtocolOverOnce) {
    test::SetupFixture f("[Setup]\r\nLanProtocolPort=4000\r\n");
    StoreNetInterface(f.folder.Config(), "0", "52002");
    f.folder.Write("Startup.dat", "\"Net\"=\"VxnNetInterface.exe\"=\"\"\r\n\"A\"=\"/a\"=\"\"\r\n");
    lan::RunFirstStartNetInterfaceCheck(*f.app);
    EXPECT_EQ(f.Ini().GetInt("Setup", "LanProtocolEnable", 0), 1);
    EXPECT_EQ(f.Ini().GetInt("Setup", "LanProtocolPort", 0), 52002);
    EXPECT_EQ(f.Ini().GetInt("CurrentSet", "CheckNetInterface", 0), 1);
    EXPECT_EQ(f.folder.Read("Startup.dat"), "\"A\"=\"/a\"=\"\"\r\n");

    // Once the flag is set, a later start leaves the protocol as the user set it.
    f.Ini().WriteInt("Setup", "LanProtocolEnable", 0);
    lan::RunFirstStartNetInterfaceCheck(*f.app);
    EXPECT_EQ(f.Ini().GetInt("Setup", "LanProtocolEnable", -1), 0);

    // With nothing stored the protocol setting is never written, but the flag is still set, so the
    // check runs at the first start only.
    test::SetupFixture quiet;
    lan::RunFirstStartNetInterfaceCheck(*quiet.app);
    EXPECT_FALSE(quiet.Ini().HasKey("Setup", "LanProtocolEnable"));
    EXPECT_EQ(quiet.Ini().GetInt("CurrentSet", "CheckNetInterface", 0), 1);
}

// The first enable warns of nothing; settings stored after the dialog opened still bring one
// warning, so they are read again on each enable.
TEST(NetInterfaceCheckTest, TheConfigurationDialogWarnsOfTheStoredConflict) {
    test::SetupFixture f;
    auto dialog = f.Open();
    dialog->SetLanEnabled(true);
    EXPECT_TRUE(f.prompt.Asked().isEmpty());
    StoreNetInterface(f.folder.Config(), "0", "52002");
    dialog->SetLanEnabled(true);
    ASSERT_EQ(f.prompt.Asked().size(), 1);
    EXPECT_EQ(f.prompt.Asked()[0].text, f.app->LoadText(2025));
}

}  // namespace
}  // namespace olvane
