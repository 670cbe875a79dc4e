/*
 * Runs the guard executable as a child process and feeds it the keyed state, one line "1" or "0"
 * per change, on its standard input. The last state is kept, so a (re)started guard hears it at
 * once; Stop sends "0", closes the pipe and waits, killing the process if it has not exited within
 * two seconds.
 */
#include "PttGuard.h"

#include <QFileInfo>

namespace olvane {

PttGuard::PttGuard(QString program, QObject* parent)
    : QObject(parent), program_(std::move(program)) {
    // The guard's output goes to the program's own standard output and error.
    process_.setProcessChannelMode(QProcess::ForwardedChannels);
}

PttGuard::~PttGuard() {
    Stop();
}

QStringList PttGuard::Arguments(int model, const QList<ConfValue>& conf) {
    QStringList arguments{QString::number(model)};
    for (const ConfValue& v : conf)
        arguments << QString::fromLocal8Bit(v.name) + QLatin1Char('=') +
                         QString::fromLocal8Bit(v.value);
    return arguments;
}

void PttGuard::Start(int model, const QList<ConfValue>& conf) {
    Stop();
    if (!QFileInfo(program_).isExecutable()) return;
    process_.start(program_, Arguments(model, conf));
    // A missing executable or a start not done within 3 s leaves the guard not running; SetKeyed
    // then only records the state.
    if (!process_.waitForStarted(3000)) return;
    SetKeyed(keyed_);
}

void PttGuard::SetKeyed(bool keyed) {
    keyed_ = keyed;
    if (!Running()) return;
    process_.write(keyed ? "1\n" : "0\n");
    process_.waitForBytesWritten(1000);
}

void PttGuard::Stop() {
    if (!Running()) return;
    process_.write("0\n");
    process_.closeWriteChannel();
    if (!process_.waitForFinished(2000)) process_.kill();
    process_.waitForFinished(1000);
}

}  // namespace olvane
