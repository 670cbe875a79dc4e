#pragma once
// The civ-emulator program (an IC-7300 on a pseudo-terminal) in a process of its own, driven by
// its line commands; ended with its standard input, or killed as a radio that is unplugged.

#include <QProcess>
#include <QString>
#include <QStringList>

#include "ChildProcess.h"

namespace olvane::test {

class EmulatorProcess {
public:
    explicit EmulatorProcess(const QStringList& arguments = {}) {
        DieWithTest(process_);
        process_.start(CIV_EMULATOR, arguments);
        if (process_.waitForStarted(10000) && process_.waitForReadyRead(10000))
            path_ = QString::fromLocal8Bit(process_.readLine()).trimmed();
    }
    ~EmulatorProcess() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.closeWriteChannel();
        if (!process_.waitForFinished(5000)) process_.kill();
        process_.waitForFinished(5000);
    }
    const QString& Path() const { return path_; }

    // One command line ("silent 1", "count", ...) and its one-line answer.
    QString Command(const QString& line) {
        process_.write((line + '\n').toLocal8Bit());
        process_.waitForBytesWritten(5000);
        while (!process_.canReadLine())
            if (!process_.waitForReadyRead(5000)) return {};
        return QString::fromLocal8Bit(process_.readLine()).trimmed();
    }
    int Frames() { return Command("count").toInt(); }
    void Kill() {
        process_.kill();
        process_.waitForFinished(5000);
    }

private:
    QProcess process_;
    QString path_;
};

}  // namespace olvane::test
