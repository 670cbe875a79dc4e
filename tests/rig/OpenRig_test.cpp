/*
 * Tests RigConnection's opening of a hamlib rig from setup strings: the trace header and hamlib
 * calls, the serial and PTT parameters derived from the settings, reopening, and the prompts and
 * result codes on each kind of failure. Each PanelFixture is built from key=value lines separated
 * by CR LF. Results are read from the connection's link, serial parameters and trace, and from the
 * prompts the fixture records.
 */
#include <gtest/gtest.h>

#include "panel/RigConnection.h"
#include "support/PanelFixture.h"

namespace olvane {
namespace {

using test::PanelFixture;

// Returns the value of the link's named hamlib configuration setting, as text.
QString conf(RigLink& link, const char* name) {
    return link.Conf(name);
}

TEST(OpenRigTest, OpensTheDummyAndTracesTheHeaderAndTheCalls) {
    // Porta=2 appears as "COM2" in the trace but opens /dev/ttyS1, and parity letter E becomes 2.
    PanelFixture f(
        "RTX=1\r\nPorta=2\r\nBaud=19200\r\nParita=E\r\nLog=trace.txt\r\nPTTPorta=3\r\nPTTPin="
        "1\r\nPTTViaCAT=1\r\n"
        "RetryInt=250\r\nRetries=2\r\nFlowModo=1\r\nWDelay=5\r\nPWDelay=7\r\n");
    EXPECT_EQ(f.Open(), RigConnection::kConnected);
    EXPECT_TRUE(f.prompt.Asked().isEmpty());
    EXPECT_EQ(f.TraceLines(),
              QStringList({
                  "Version : " + COlvaneApp::ProgramVersion(),
                  "COM Port : COM2,19200,8,E,1 RTS=1 DTR=1",
                  "PTT Port : COM3  PTTPin : 1",
                  "m_DelayMemory:500ms",
                  "FlowMode : 1 Retries : 2ms RetryInt : 250ms WDelay : 5ms PWDelay : 7ms",
                  "rig_init",
                  "rig_open",
                  "rig_open - Codice 0",
              }));
    RigLink& link = f.panel->Connection().Link();
    EXPECT_EQ(link.Model(), 1);
    EXPECT_EQ(link.ModelName(), "Dummy");
    EXPECT_TRUE(f.app->HamlibVersion().startsWith("Hamlib 4."));
    const SerialParameters& serial = f.panel->Connection().Serial();
    EXPECT_EQ(serial.path, "/dev/ttyS1");
    EXPECT_EQ(serial.parity, 2);
    EXPECT_EQ(serial.baud, 19200);
    // With PTTViaCAT set, the PTT goes through the rig's own commands and PTTPorta is not used;
    // RetryInt=250 becomes hamlib's timeout of 250.
    EXPECT_EQ(conf(link, "ptt_type"), "RIG");  // by CAT: the PTT port is ignored
    EXPECT_EQ(conf(link, "timeout"), "250");
}

TEST(OpenRigTest, PttLineFromThePttSettings) {
    const struct {
        int port, pin, cat;
        const char* name;
        PttPort type;
        const char* path;
    } cases[] = {
        {0, 0, 0, "", PttPort::None, ""},
        {3, 1, 0, "", PttPort::SerialDtr, "/dev/ttyS2"},
        {3, 0, 0, "", PttPort::SerialRts, "/dev/ttyS2"},
        {3, 1, 1, "", PttPort::Cat, ""},
        {0, 0, 1, "", PttPort::Cat, ""},
        {2, 0, 0, "/dev/ttyUSB4", PttPort::SerialRts, "/dev/ttyUSB4"},
    };
    for (const auto& c : cases) {
        PttSettings s;
        s.port = c.port;
        s.pin = c.pin;
        s.viaCat = c.cat;
        s.portName = c.name;
        const auto ptt = RigConnection::PttOf(s);
        EXPECT_EQ(ptt.type, c.type) << c.port << c.pin << c.cat;
        EXPECT_EQ(ptt.path, c.path) << c.port << c.pin << c.cat;
    }
}

TEST(OpenRigTest, AReopeningRecreatesTheTraceAndReleasesTheOldRig) {
    PanelFixture f;
    ASSERT_EQ(f.Open(), RigConnection::kConnected);
    ASSERT_EQ(f.Open(), RigConnection::kConnected);
    const QStringList lines = f.TraceLines();
    // The trace is written anew, so it holds only the second opening: its five header lines, then
    // the first rig's close and cleanup, then the new init and open.
    EXPECT_EQ(lines.mid(5), QStringList({"rig_close", "rig_cleanup", "rig_init", "rig_open",
                                         "rig_open - Codice 0"}));
}

TEST(OpenRigTest, WithoutATraceFolderTheRigStillOpens) {
    // The trace file cannot be created in a missing folder, so tracing stays off while the rig
    // still connects.
    PanelFixture f("RTX=1\r\nPorta=1\r\nLog=no/such/folder/trace.txt\r\n");
    EXPECT_EQ(f.Open(), RigConnection::kConnected);
    EXPECT_FALSE(f.panel->Connection().Trace().IsOn());
}

TEST(OpenRigTest, FailuresAskTheUserAndReturnTheirCodes) {
    const struct {
        const char* setup;
        int answer;
        bool dialogRegistered;
        int result;
        const char* asked;
        int restart;
    } cases[] = {
        {"RTX=1\r\nPorta=0\r\n", IDNO, true, RigConnection::kRefused,
         "Configuration not valid.\n\nSet now ?", 0},
        {"RTX=1\r\nPorta=0\r\n", IDYES, true, RigConnection::kDialogShown, "Set now ?", 1},
        {"RTX=1\r\nPorta=0\r\nDriver=VXN\r\n", IDYES, true, RigConnection::kConnected, nullptr, 0},
        {"RTX=99999\r\nPorta=1\r\n", IDYES, true, RigConnection::kChangeSetup,
         "Error initializing the RTX", 1},
        {"RTX=99999\r\nPorta=1\r\n", IDNO, true, RigConnection::kGaveUp,
         "Error initializing the RTX", 0},
        {"RTX=3073\r\nPorta=1\r\nPortaNome=/nonexistent/tty\r\n", IDNO, true,
         RigConnection::kGaveUp, "Error : ", 0},
    };
    for (const auto& c : cases) {
        PanelFixture f(c.setup);
        int dialogs = 0;
        if (c.dialogRegistered)
            f.app->Dialogs().On<ConfigurationRequest>(
                [&](ConfigurationRequest&) { return ++dialogs; });
        f.prompt.Answer(c.answer);
        EXPECT_EQ(f.Open(), c.result) << c.setup;
        if (c.asked) {
            ASSERT_EQ(f.prompt.Asked().size(), 1) << c.setup;
            EXPECT_TRUE(f.prompt.Asked()[0].text.contains(c.asked))
                << f.prompt.Asked()[0].text.toStdString();
        } else {
            EXPECT_TRUE(f.prompt.Asked().isEmpty()) << c.setup;
        }
        // The configuration dialog opens only for kDialogShown. After any failure, the connection
        // is left closed.
        EXPECT_EQ(dialogs, c.result == RigConnection::kDialogShown ? 1 : 0) << c.setup;
        EXPECT_EQ(f.State().restartRequest, c.restart) << c.setup;
        if (c.result != RigConnection::kConnected) {
            EXPECT_FALSE(f.panel->Connection().IsOpen()) << c.setup;
        }
    }
}

TEST(OpenRigTest, AFailedOpenNamesHamlibsErrorOnOneLine) {
    PanelFixture f("RTX=3073\r\nPorta=1\r\nPortaNome=/nonexistent/tty\r\n");
    f.prompt.Answer(IDYES);
    EXPECT_EQ(f.Open(), RigConnection::kChangeSetup);
    ASSERT_EQ(f.prompt.Asked().size(), 1);
    const QString text = f.prompt.Asked()[0].text;
    EXPECT_TRUE(text.startsWith("Error : ")) << text.toStdString();
    // The message is "Error : ", then hamlib's error on a single line, then two fixed paragraphs,
    // so it holds exactly four line breaks.
    EXPECT_TRUE(text.endsWith("\n\nError initializing the RTX\n\nChange setup ?"))
        << text.toStdString();
    EXPECT_EQ(text.count('\n'), 4) << text.toStdString();  // no debug trace in the message
    EXPECT_EQ(f.prompt.Asked()[0].style, mb::kIconError | mb::kYesNo);
}

TEST(OpenRigTest, ForcedConfigurationShowsTheDialogFirst) {
    PanelFixture f;
    bool forced = false;
    f.app->Dialogs().On<ConfigurationRequest>([&](ConfigurationRequest& r) {
        forced = r.forced;
        return 1;
    });
    // OpenRig(true) shows the configuration dialog, marked as forced, and returns before opening
    // any rig.
    EXPECT_EQ(f.panel->Connection().OpenRig(true), RigConnection::kDialogShown);
    EXPECT_TRUE(forced);
    EXPECT_FALSE(f.panel->Connection().IsOpen());
}

}  // namespace
}  // namespace olvane
