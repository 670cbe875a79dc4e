// A termination signal that arrives in the first moments of the start, before the program has
// its application object, ends it in order rather than by the signal's default action. The
// program runs under gdb, stopped as it enters QApplication's constructor; the signal is queued
// there and delivered as it goes on.

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>

#include "support/ChildProcess.h"
#include "support/TestFolder.h"

namespace olvane {
namespace {

TEST(EarlySignal, ASignalBeforeTheApplicationExistsEndsTheProgramInOrder) {
    const QString gdb = QStandardPaths::findExecutable("gdb");
    ASSERT_FALSE(gdb.isEmpty()) << "gdb is not installed";
    for (const char* signal : {"SIGTERM", "SIGINT", "SIGHUP"}) {
        SCOPED_TRACE(signal);
        test::TestFolder folder;
        folder.Write("Olvane.ini",
                     "[Setup]\r\nRTX=1\r\nPorta=1\r\nLanguage=English.lng\r\n"
                     "[AudioRecorder]\r\nAbilitato=0\r\n");
        QProcess run;
        test::DieWithTest(run);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        run.setProcessEnvironment(env);
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(gdb, {"-batch",       "-nx",
                        "-ex",          "handle SIGINT pass",
                        "-ex",          "set breakpoint pending on",
                        "-ex",          "break QApplication::QApplication",
                        "-ex",          "run",
                        "-ex",          "delete",
                        "-ex",          QStringLiteral("queue-signal %1").arg(signal),
                        "-ex",          "continue",
                        "--args",       OLVANE_BINARY,
                        "--data-dir",   folder.Data(),
                        "--config-dir", folder.Config()});
        ASSERT_TRUE(run.waitForFinished(30000))
            << QString::fromLocal8Bit(run.readAll()).toStdString();
        const QString output = QString::fromLocal8Bit(run.readAll());
        ASSERT_TRUE(output.contains("Breakpoint 1")) << output.toStdString();
        EXPECT_TRUE(output.contains("exited normally")) << output.toStdString();
        EXPECT_FALSE(output.contains("terminated with signal"));
    }
}

}  // namespace
}  // namespace olvane
