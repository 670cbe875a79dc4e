#pragma once
// The real olvane program started for a test: offscreen, on a test's data and config folders,
// its questions answered from a script; ended by process id when the test is done.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <functional>

#include "TestFolder.h"

namespace olvane::test {

class RunningProgram {
public:
    RunningProgram(const TestFolder& folder, const QStringList& answers = {},
                   const QStringList& extraArguments = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("OLVANE_PROMPT_ANSWERS", answers.isEmpty() ? "" : answers.join(','));
        process_.setProcessEnvironment(env);
        process_.setProcessChannelMode(QProcess::SeparateChannels);
        process_.start(OLVANE_BINARY,
                       QStringList{"--data-dir", folder.Data(), "--config-dir", folder.Config()} +
                           extraArguments);
        process_.waitForStarted(10000);
    }
    ~RunningProgram() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

    // Polls until the condition holds or the time is up.
    static bool WaitFor(const std::function<bool()>& condition, int ms = 15000) {
        QDeadlineTimer deadline(ms);
        while (!condition()) {
            if (deadline.hasExpired()) return false;
            QCoreApplication::processEvents();
            QThread::msleep(20);
        }
        return true;
    }

    void Signal(int signal) { ::kill(static_cast<pid_t>(process_.processId()), signal); }
    // Exit code once it ended by itself, -1 when it did not end in time.
    int WaitForExit(int ms = 15000) {
        if (!process_.waitForFinished(ms)) return -1;
        return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -2;
    }
    QString ErrorOutput() { return QString::fromLocal8Bit(process_.readAllStandardError()); }
    QProcess& Process() { return process_; }

private:
    QProcess process_;
};

}  // namespace olvane::test
