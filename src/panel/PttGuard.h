#pragma once
// PttGuard: a small process of ours that watches over a keyed transmitter. While the program runs
// it holds a pipe from the program and learns every keyed/unkeyed change through it. When the
// pipe closes while the transmitter may be keyed, the program ended without the radio taking
// its unkeying (killed, crashed, out of memory, or a radio that did not answer at the end): the
// guard opens the radio with the same settings and unkeys it, trying for up to a minute. An
// orderly end with the radio unkeyed tells it "not keyed" first, and it simply exits.
//
// The guard is a plain child process, not a QProcess: it must outlive the program when the
// program hands a keyed radio over to it.

#include <sys/types.h>
#include <QList>
#include <QObject>
#include <QString>

#include "rig/RigLink.h"

namespace olvane {

class PttGuard : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kProgramName = "olvane-pttguard";

    // program: the guard's executable; nothing is started when it does not exist.
    explicit PttGuard(QString program, QObject* parent = nullptr);
    ~PttGuard() override;

    // (Re)starts the guard for the rig opened with these settings.
    void Start(int model, const QList<ConfValue>& conf);
    // Tells the guard whether the transmitter may be keyed now.
    void SetKeyed(bool keyed);
    // The orderly end: "not keyed", then the guard exits by itself.
    void Stop();
    // The end with an unkeying the radio has not taken: "keyed", and the guard is left to
    // unkey the radio once the program has let go of the port.
    void HandOver();
    bool Running() const;

    // The guard's command line for a rig: the model, then name=value settings.
    static QStringList Arguments(int model, const QList<ConfValue>& conf);

private:
    void Send(bool keyed);
    void Reap(int waitMs);

    QString program_;
    pid_t pid_ = -1;
    int pipe_ = -1;  // our end of the guard's standard input
    bool keyed_ = false;
};

}  // namespace olvane
