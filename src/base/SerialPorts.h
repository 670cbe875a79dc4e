#pragma once
// The port list of the serial dialog. The lines "COM1" to "COM50" stand for the first fifty
// on-board ports (/dev/ttyS0 to /dev/ttyS49, as the rig connection maps them); a port the
// system reports there is shown by its description on the line of its number. Every other
// port the system reports (USB adapters, ACM modems) is appended, then the external drivers.
// A path the user types (a pty, a udev link, host:port for a networked rig) becomes a line of
// its own. Each line says what choosing it stores, so no rule is read back out of its text.

#include <QList>
#include <QString>

#include "Modules.h"

namespace olvane {

// A serial port as the system reports it.
struct SystemPort {
    QString location;     // "/dev/ttyUSB0"
    QString name;         // "ttyUSB0"
    QString description;  // "CP2102 USB to UART Bridge Controller"
    QString stableLink;   // a /dev/serial/by-id link to it, when udev made one
};

// The ports QSerialPortInfo reports, sorted by location, with their /dev/serial/by-id links.
QList<SystemPort> SystemSerialPorts();
// What QSerialPortInfo reports, from the module "olvane-serial.so" (base/Modules.h), which
// brings Qt's serial port library and udev in the first time the ports are listed; none when
// the module is missing.
QList<SystemPort> SystemSerialPortsUnsorted(const QStringList& folders = Modules::Folders());

struct PortLine {
    enum Kind { kComPort, kDevice, kDriver };
    Kind kind = kComPort;
    QString text;        // what the list shows
    QString name;        // the hidden name list's entry: "COMn", the device path, the driver line
    int number = 0;      // "Porta" when chosen; 0 for a driver
    QString path;        // "PortaNome" when chosen; empty for a plain COMn
    QString driverFile;  // the library of a driver line
    QString location;    // the device as the system names it (/dev/ttyS2 for COM3)
};

class PortList {
public:
    static constexpr int kComLines = 50;

    // ports: as SystemSerialPorts(); drivers: the lines of ExternalDriver::List with their files.
    struct DriverEntry {
        QString line;
        QString fileName;
    };
    PortList(const QList<SystemPort>& ports, const QList<DriverEntry>& drivers);

    const QList<PortLine>& Lines() const { return lines_; }
    // The line of a stored choice: the driver whose file the stored driver line names, the
    // line of a stored path (one is added when the port is not there now), or COMn.
    // -1 when nothing is chosen (port 0 and no driver).
    int IndexOfSetting(int port, const QString& portName, const QString& driverLine);
    // The line a typed text names: a line shown or named so, "COMn", or a new typed line
    // (replacing an earlier typed one). -1 for an empty text.
    int IndexOfTyped(const QString& text);

    // n of "COMn" ("com12" too); 0 when the text is not such a name.
    static int ComNumberOf(const QString& text);

private:
    // Ports go before the drivers.
    int Insert(const PortLine& line);
    int AddDevice(const QString& text, const QString& path, int number);

    QList<PortLine> lines_;
    int typedLine_ = -1;
};

}  // namespace olvane
