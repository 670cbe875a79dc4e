#pragma once
// The real olvane program started for a test: offscreen, on a test's data and config folders,
// its questions answered from a script (or, with a null OLVANE_PROMPT_ANSWERS in the
// environment, shown as the user would see them); ended by process id when the test is done. With
// an output file its standard output and error go there, so a successor it starts (which inherits
// them) can still write after this process has ended.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <functional>

#include "ChildProcess.h"
#include "TestFolder.h"

namespace olvane::test {

class RunningProgram {
public:
    RunningProgram(const TestFolder& folder, const QStringList& answers = {},
                   const QStringList& extraArguments = {},
                   const QMap<QString, QString>& environment = {}, const QString& outputFile = {})
        : outputFile_(outputFile) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("OLVANE_PROMPT_ANSWERS", answers.isEmpty() ? "" : answers.join(','));
        // A null value takes the variable away (no OLVANE_PROMPT_ANSWERS: real message boxes).
        for (auto it = environment.begin(); it != environment.end(); ++it) {
            if (it.value().isNull())
                env.remove(it.key());
            else
                env.insert(it.key(), it.value());
        }
        process_.setProcessEnvironment(env);
        DieWithTest(process_);
        if (outputFile.isEmpty()) {
            process_.setProcessChannelMode(QProcess::SeparateChannels);
        } else {
            process_.setProcessChannelMode(QProcess::MergedChannels);
            process_.setStandardOutputFile(outputFile);
        }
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

    // False when the program is not running: then nothing is signalled.
    bool Signal(int signal) { return SignalChild(process_, signal); }
    // Exit code once it ended by itself, -1 when it did not end in time.
    int WaitForExit(int ms = 15000) {
        if (!process_.waitForFinished(ms)) return -1;
        return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -2;
    }
    QString ErrorOutput() {
        if (outputFile_.isEmpty()) return QString::fromLocal8Bit(process_.readAllStandardError());
        QFile file(outputFile_);
        return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
    }
    QProcess& Process() { return process_; }

private:
    QString outputFile_;
    QProcess process_;
};

}  // namespace olvane::test
