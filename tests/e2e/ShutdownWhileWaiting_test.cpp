// Ending the program while a modal window is open over the panel: the window closes, the
// interrupted code returns, and the program ends in order without reopening anything.

#include <gtest/gtest.h>

#include <QFile>
#include <csignal>

#include "support/BusSession.h"
#include "support/RunningProgram.h"

namespace olvane {
namespace {

TEST(ShutdownWhileWaiting, TheConfigurationDialogOpenFromTheUtilityPageClosesAndTheProgramEnds) {
    struct Ending {
        const char* name;
        int signal;  // 0: request 12
    };
    for (const Ending& e :
         {Ending{"SIGTERM", SIGTERM}, Ending{"SIGINT", SIGINT}, Ending{"request 12", 0}}) {
        SCOPED_TRACE(e.name);
        test::TestFolder folder;
        test::BusSession bus;
        folder.Write("Olvane.ini",
                     "[Setup]\r\nLanguage=English.lng\r\nRTX=1\r\nPorta=1\r\nLog=trace.txt\r\n"
                     "[AudioRecorder]\r\nAbilitato=0\r\n");
        const QString output = folder.Config() + "/output.txt";
        const QString go = folder.Config() + "/go";  // the script waits for the panel to run
        test::RunningProgram program(
            folder, {}, {},
            {{"DBUS_SESSION_BUS_ADDRESS", bus.Address()},
             {"OLVANE_WINDOW_SCRIPT",
              "file:" + go + "|tab:5|click:152/1026|window:Olvane - Configuration"}},
            output);
        test::PanelClient client(bus.Address(), "test");
        ASSERT_TRUE(client.WaitForPanel());
        ASSERT_TRUE(test::RunningProgram::WaitFor([&] { return client.Request(0) > 0; }));
        QFile(go).open(QIODevice::WriteOnly);
        ASSERT_TRUE(test::RunningProgram::WaitFor([&] {
            return program.ErrorOutput().contains("window script: window:Olvane - Configuration");
        })) << program.ErrorOutput().toStdString();
        if (e.signal) {
            program.Signal(e.signal);
        } else {
            client.RequestLater(12);
        }
        EXPECT_EQ(program.WaitForExit(15000), 0);
        // The trace starts again with the configuration; the rig was not opened after it.
        const QByteArray trace = folder.Read("trace.txt");
        EXPECT_TRUE(trace.startsWith("Version")) << trace.toStdString();
        EXPECT_FALSE(trace.contains("rig_open")) << trace.toStdString();
    }
}

}  // namespace
}  // namespace olvane
