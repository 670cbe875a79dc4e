/*
 * Reads a port's three settings from the "Setup" section and builds the trace line for a port that
 * could not be opened.
 */
#include "PortSettings.h"

#include "base/Ini.h"

namespace olvane {

PortSettings PortSettings::Read(const CIni& ini, const QString& name, int defaultPort) {
    const QString setup = QStringLiteral("Setup");
    PortSettings s;
    s.enabled = ini.GetInt(setup, name + QStringLiteral("Enable"), 0) != 0;
    s.port = ini.GetInt(setup, name + QStringLiteral("Port"), defaultPort);
    s.address = ini.GetString(setup, name + QStringLiteral("Address"), QStringLiteral("127.0.0.1"))
                    .trimmed();
    return s;
}

bool PortSettings::Usable() const {
    // A host name such as "localhost" makes a null address and so is unusable, as is a port of 0
    // or 70000.
    return !HostAddress().isNull() && port > 0 && port <= 65535;
}

QByteArray PortSettings::FailureLine(const char* label, const QString& error) const {
    return QByteArray(label) + ' ' + address.toLatin1() + ':' + QByteArray::number(port) + ' ' +
           (Usable() ? error.toLatin1() : QByteArray("invalid address or port"));
}

}  // namespace olvane
