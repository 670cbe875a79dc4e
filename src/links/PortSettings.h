#pragma once
// The settings of a TCP port that other programs connect to ("<name>Enable", "<name>Port" and
// "<name>Address" of "Setup"), and the trace line of a port that could not be opened.

#include <QByteArray>
#include <QHostAddress>
#include <QString>

namespace olvane {

class CIni;

struct PortSettings {
    bool enabled = false;
    int port = 0;
    QString address = QStringLiteral("127.0.0.1");

    static PortSettings Read(const CIni& ini, const QString& name, int defaultPort);
    // The address and port can be listened on (the address parses, the port is in range).
    bool Usable() const;
    QHostAddress HostAddress() const { return QHostAddress(address); }
    // "<label> address:port <why>": why the port is not open, for the trace.
    QByteArray FailureLine(const char* label, const QString& error) const;
};

}  // namespace olvane
