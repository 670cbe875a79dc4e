// olvane-pttguard: unkeys the radio when the program that keyed it died without doing so.
//
//   olvane-pttguard MODEL [name=value ...]
//
// Reads "1" (keyed) and "0" (not keyed) lines on its standard input, a pipe from the program. When
// the input ends while the last line said keyed, it opens the radio (hamlib model MODEL with the
// given configuration values), retrying for up to 5 s while the port is released, unkeys it and
// exits. When the input ends otherwise it exits at once. Terminal signals (SIGINT, SIGHUP,
// SIGQUIT) are ignored: they reach the program too, which then unkeys itself in order.

#include <unistd.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <csignal>
#include <iostream>
#include <string>

#include "base/LogCategories.h"
#include "rig/RigLink.h"
#include "rig/TraceFile.h"

using namespace olvane;

namespace {
constexpr int kOpenForMs = 5000;
constexpr int kRetryMs = 200;

int Unkey(int model, const QStringList& settings) {
    RigLink::Quiet();
    TraceFile trace;
    RigLink link(trace);
    if (!link.Init(model)) return 1;
    QList<ConfValue> conf;
    for (const QString& s : settings) {
        const qsizetype equals = s.indexOf(QLatin1Char('='));
        if (equals > 0)
            conf.append({s.left(equals).toLocal8Bit(), s.mid(equals + 1).toLocal8Bit()});
    }
    link.SetConf(conf);
    QElapsedTimer waited;
    waited.start();
    while (link.Open() != RIG_OK) {
        if (waited.elapsed() >= kOpenForMs) return 2;
        QThread::msleep(kRetryMs);
    }
    const int result = link.SetPtt(RIG_PTT_OFF);
    qCWarning(lcGuard, "the program ended while transmitting; PTT off: %d", result);
    link.Close();
    return result == RIG_OK ? 0 : 3;
}
}  // namespace

int main(int argc, char** argv) {
    for (int signal : {SIGINT, SIGHUP, SIGQUIT}) std::signal(signal, SIG_IGN);
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 2) {
        qCCritical(lcGuard, "usage: olvane-pttguard MODEL [name=value ...]");
        return 64;
    }
    bool keyed = false;
    std::string line;
    while (std::getline(std::cin, line)) keyed = line == "1";
    if (!keyed) return 0;
    return Unkey(arguments[1].toInt(), arguments.mid(2));
}
