#pragma once
// PttGuard: a small process of ours that watches over a keyed transmitter. While the program runs
// it holds a pipe from the program and learns every keyed/unkeyed change through it. When the
// pipe closes while the transmitter is keyed, the program died without unkeying (killed, crashed,
// out of memory): the guard opens the radio with the same settings and unkeys it. An orderly end
// tells it "not keyed" first, and it simply exits.

#include <QList>
#include <QObject>
#include <QProcess>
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
    bool Running() const { return process_.state() == QProcess::Running; }

    // The guard's command line for a rig: the model, then name=value settings.
    static QStringList Arguments(int model, const QList<ConfValue>& conf);

private:
    QString program_;
    QProcess process_;
    bool keyed_ = false;
};

}  // namespace olvane
