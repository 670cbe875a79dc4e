/*
 * Gives the setup data its port labels and the test for a PTT line that shares the transceiver's
 * serial port, using the rules in RigConnection.
 */
#include "SetupSettings.h"

#include "rig/RigConnection.h"

namespace olvane {

QString SerialSettings::PortLabel() const {
    return RigConnection::PortLabel(port, portName);
}

QString PttSettings::PortLabel() const {
    return RigConnection::PortLabel(port, portName);
}

bool PttSettings::SharesPortWith(const SerialSettings& serial) const {
    // Sharing is only possible when the PTT has a port of its own rather than going through CAT,
    // and the serial link uses a port rather than a driver. The two ports are then compared by
    // their resolved paths, not by their numbers.
    if (port == 0 || viaCat != 0 || serial.DriverChosen() || serial.port == 0) return false;
    return RigConnection::PortPath(port, portName) ==
           RigConnection::PortPath(serial.port, serial.portName);
}

}  // namespace olvane
