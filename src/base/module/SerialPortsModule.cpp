// The serial port module's one entry: the ports the system reports, through QSerialPortInfo
// (udev), unsorted.

#include <QSerialPortInfo>

#include "base/SerialPorts.h"

extern "C" Q_DECL_EXPORT void olvane_system_serial_ports(QList<olvane::SystemPort>* ports) {
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        ports->append({info.systemLocation(), info.portName(), info.description(), {}});
}
