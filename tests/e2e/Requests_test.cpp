// Other programs drive the running panel over its D-Bus interface, as a plug-in would.

#include <gtest/gtest.h>

#include <QProcess>

#include "base/Ini.h"
#include "support/BusSession.h"
#include "support/RunningProgram.h"

namespace olvane {
namespace {

using Events = QList<QPair<int, int>>;

class RequestsTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.Write("Olvane.ini",
                     "[Setup]\r\nLanguage=English.lng\r\nRTX=1\r\nPorta=1\r\n"
                     "[AudioRecorder]\r\nAbilitato=0\r\n");
        program = std::make_unique<test::RunningProgram>(
            folder, QStringList{}, QStringList{},
            QMap<QString, QString>{{"DBUS_SESSION_BUS_ADDRESS", bus.Address()}});
        client = std::make_unique<test::PanelClient>(bus.Address(), "plugin");
        ASSERT_TRUE(client->WaitForPanel()) << program->ErrorOutput().toStdString();
    }
    // The client is dropped before the fixture's members go, while the program and the bus it
    // talks through are still running.
    void TearDown() override { client.reset(); }

    // Members are built in this order and destroyed in reverse, so the program ends before the bus
    // and the folder it uses go away.
    test::TestFolder folder;
    test::BusSession bus;
    std::unique_ptr<test::RunningProgram> program;
    std::unique_ptr<test::PanelClient> client;
};

TEST_F(RequestsTest, APluginRegistersTunesAndHearsTheNewFrequency) {
    // Registering handle 4242 may itself produce events, so they are collected and cleared; only
    // what the frequency change sends is then checked.
    EXPECT_EQ(client->Request(66, 4242), 0);
    client->Collect(300);
    client->events.clear();
    EXPECT_EQ(client->Request(1, 14074000), 0);
    client->Collect(3000, 1);
    ASSERT_FALSE(client->events.isEmpty());
    // The first event after tuning must carry code 0 and the new frequency in hertz.
    EXPECT_EQ(client->events.first(), (QPair<int, int>{0, 14074000}));
    EXPECT_EQ(client->Request(0), 14074000);
}

TEST_F(RequestsTest, WithoutARegistrationNothingIsSent) {
    // With no handle registered the tune still succeeds and can be read back; it just reaches no
    // listener.
    EXPECT_EQ(client->Request(1, 7074000), 0);
    client->Collect(1500);
    EXPECT_TRUE(client->events.isEmpty());
    EXPECT_EQ(client->Request(0), 7074000);
}

TEST_F(RequestsTest, RegistrationsAreKeptByHandle) {
    client->Request(66, 5);
    // Registering handle 5 twice counts once: handles 5 and 7 give exactly two deliveries of the
    // same change.
    client->Request(66, 5);
    client->Request(66, 7);
    client->Collect(300);
    client->events.clear();
    client->Request(1, 10136000);
    client->Collect(2000, 2);
    EXPECT_EQ(client->events,
              (Events{{0, 10136000}, {0, 10136000}}));  // two entries, two deliveries
}

TEST_F(RequestsTest, EdgeCasesAnswerAsSpecified) {
    // The mode is read first so the invalid mode requests in the table can be shown to leave it
    // unchanged.
    const int mode = client->Request(2);
    const struct {
        int command, argument, answer;
    } cases[] = {
        {3, 0, 0},  {3, 21, 0},  {200, 0, -1},      {8, 0, -1},      {-3, 0, -1},
        {5, 0, 0},  {5, 4, 0},   {106, 100, 65636}, {106, 104, 104}, {106, 110, 110},
        {98, 0, 0}, {20, 0, -1}, {21, 0, -1},       {19, 0, 1},      {108, 0, 0},
        {23, 0, 0}, {22, 0, 0},  {23, 20, 0},       {22, 0, 20},     {64, 0, 1000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(client->Request(c.command, c.argument), c.answer)
            << c.command << " " << c.argument;
    // The table gives command 3 the arguments 0 and 21, yet the mode is still the one read before.
    EXPECT_EQ(client->Request(2), mode);  // 3 with 0 and 21 changed nothing
    EXPECT_GE(client->Request(93), 1);    // the Dummy has memory channels
    // Command 3 with argument 2 selects USB, which command 2 then reads back as 2.
    EXPECT_EQ(client->Request(3, 2), 0);  // USB
    EXPECT_EQ(client->Request(2), 2);
    EXPECT_EQ(client->SendRaw("FEFE"), 0);  // hamlib's Dummy has no port to take raw bytes
    EXPECT_EQ(client->SendRaw("FEF"), 0);
    EXPECT_EQ(client->SendRaw("ZZ"), 0);
}

TEST_F(RequestsTest, AShellCanUseGdbus) {
    QProcess gdbus;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DBUS_SESSION_BUS_ADDRESS", bus.Address());
    gdbus.setProcessEnvironment(env);
    gdbus.start("gdbus", {"call", "--session", "--dest", "org.olvane.Olvane", "--object-path",
                          "/Panel", "--method", "org.olvane.Panel.Request", "1", "7074000"});
    ASSERT_TRUE(gdbus.waitForFinished(20000));
    // gdbus prints the method's single integer reply as the one-element tuple "(0,)".
    EXPECT_EQ(gdbus.readAllStandardOutput().trimmed(), "(0,)");
    // The call made by the outside process tunes the same panel the client reads from.
    EXPECT_EQ(client->Request(0), 7074000);
}

TEST_F(RequestsTest, CloseRequestSavesAndTellsTheRegisteredPrograms) {
    client->Request(66, 1);
    client->Collect(200);
    client->events.clear();
    EXPECT_EQ(client->Request(12), 0);
    client->Collect(3000, 1);
    // Closing notifies registered programs with code 12 and value 0 before the program exits.
    EXPECT_TRUE(client->events.contains(QPair<int, int>(12, 0)));
    EXPECT_EQ(program->WaitForExit(), 0);
    // The settings file is written on the way out; CurrentSet/Child must hold 8 afterwards.
    EXPECT_EQ(CIni(folder.Path("Olvane.ini")).GetInt("CurrentSet", "Child", -1), 8);
}

TEST_F(RequestsTest, TheProgramClosesInOrderWhenItsBusGoesAway) {
    // The client is dropped before the bus stops, so the exit comes from losing the bus alone.
    client.reset();
    bus.Stop();
    EXPECT_EQ(program->WaitForExit(), 0) << program->ErrorOutput().toStdString();
    // Losing the bus still takes the normal save path, so the key is present.
    EXPECT_TRUE(CIni(folder.Path("Olvane.ini")).HasKey("CurrentSet", "Child"));
}

}  // namespace
}  // namespace olvane
