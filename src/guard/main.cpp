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
constexpr int kTryForMs = 60000;
constexpr int kRetryMs = 500;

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
    int result = RIG_OK;
    for (int attempt = 1;; ++attempt) {
        // A radio that is silent, unplugged or still held by the ending program gets another
        // try: it keeps transmitting until one of them reaches it.
        result = link.IsOpen() ? RIG_OK : link.Open();
        if (result == RIG_OK) {
            result = link.Unkey();
            if (result == RIG_OK) {
                qCWarning(lcGuard, "the program ended while transmitting; PTT off (try %d)",
                          attempt);
                break;
            }
            // A port that went away is opened again; a silent radio is simply asked again.
            if (RigLink::IsDeviceGone(result)) link.Close();
        }
        if (waited.elapsed() >= kTryForMs) {
            qCCritical(lcGuard, "the radio did not take PTT off for %d s: %s", kTryForMs / 1000,
                       qPrintable(RigLink::ErrorText(result)));
            break;
        }
        QThread::msleep(kRetryMs);
    }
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
