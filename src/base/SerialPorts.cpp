/*
 * Builds the list of serial ports to choose from: the fixed COM lines first, each standing for an
 * on-board /dev/ttyS port, then the ports the serial module reports, then the external drivers.
 * The system's ports come from olvane-serial.so, loaded on first use, and get their
 * /dev/serial/by-id link when one resolves to them. A stored setting or a typed name is matched to
 * a line, and a name no line matches is inserted before the drivers, so driver lines stay last.
 */
#include "SerialPorts.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

#include "ExternalDriver.h"
#include "Modules.h"

namespace olvane {

namespace {

QString comName(int n) {
    return QStringLiteral("COM%1").arg(n);
}

// The on-board port that COMn stands for.
QString comPath(int n) {
    // COM1 is /dev/ttyS0, since COM numbers start at 1 and the kernel's on-board ports at 0.
    return QStringLiteral("/dev/ttyS%1").arg(n - 1);
}

// "description (label)", as a system names its ports; the label alone without a description.
QString friendlyText(const QString& description, const QString& label) {
    return description.isEmpty() ? label : description + QStringLiteral(" (") + label + u')';
}

// Two names of the same device (a udev link and its target, or the same path).
bool sameDevice(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty()) return false;
    if (a == b) return true;
    // canonicalFilePath is empty for a path that does not exist, so two missing paths never count
    // as the same device.
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

PortLine comLine(int n) {
    return {PortLine::kComPort, comName(n), comName(n), n, {}, {}, comPath(n)};
}

// A port line that is this device, named by its list name, its stored path or its location.
bool isDevice(const PortLine& line, const QString& device) {
    // Driver lines have no path or location; they are matched by their driver file instead.
    if (line.kind == PortLine::kDriver) return false;
    return line.name == device || sameDevice(line.path, device) ||
           sameDevice(line.location, device);
}

}  // namespace

QList<SystemPort> SystemSerialPortsUnsorted(const QStringList& folders) {
    using ListFunction = void (*)(QList<SystemPort>*);
    QList<SystemPort> ports;
    // Without the module or its entry the list is empty, and PortList then holds only the COM and
    // driver lines.
    if (auto list = reinterpret_cast<ListFunction>(Modules::Entry(
            QStringLiteral("olvane-serial.so"), "olvane_system_serial_ports", folders)))
        list(&ports);
    return ports;
}

QList<SystemPort> SystemSerialPorts() {
    const QDir byId(QStringLiteral("/dev/serial/by-id"));
    const QStringList links = byId.entryList(QDir::System | QDir::Files, QDir::Name);
    QList<SystemPort> ports = SystemSerialPortsUnsorted();
    // When several by-id links resolve to one port, the last in name order is kept.
    for (SystemPort& port : ports)
        for (const QString& link : links)
            if (sameDevice(byId.filePath(link), port.location))
                port.stableLink = byId.filePath(link);
    // Locations compare as plain strings, so /dev/ttyUSB10 sorts before /dev/ttyUSB2.
    std::sort(ports.begin(), ports.end(),
              [](const SystemPort& a, const SystemPort& b) { return a.location < b.location; });
    return ports;
}

int PortList::ComNumberOf(const QString& text) {
    // Any case, blanks around allowed, one to four digits: " com3 " gives 3, while "COM" or
    // "COM12345" give 0.
    static const QRegularExpression com(QStringLiteral("^COM([0-9]{1,4})$"),
                                        QRegularExpression::CaseInsensitiveOption);
    const auto match = com.match(text.trimmed());
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

PortList::PortList(const QList<SystemPort>& ports, const QList<DriverEntry>& drivers) {
    // Line n-1 is COMn, which the on-board match below relies on.
    for (int n = 1; n <= kComLines; ++n) lines_.append(comLine(n));
    static const QRegularExpression onBoard(QStringLiteral("^/dev/ttyS([0-9]+)$"));
    for (const SystemPort& port : ports) {
        const auto match = onBoard.match(port.location);
        // /dev/ttyS4 gives n = 5; any other location gives 0.
        const int n = match.hasMatch() ? match.captured(1).toInt() + 1 : 0;
        // An on-board port within the COM range only renames its COM line; one beyond it becomes a
        // device line.
        if (n >= 1 && n <= kComLines) {
            lines_[n - 1].text = friendlyText(port.description, comName(n));
            continue;
        }
        // The by-id link becomes the stored path; the kernel name is kept as the location so
        // isDevice still matches it.
        const QString path = port.stableLink.isEmpty() ? port.location : port.stableLink;
        const int index = AddDevice(friendlyText(port.description, port.name), path, 0);
        lines_[index].location = port.location;
    }
    for (const DriverEntry& driver : drivers)
        lines_.append({PortLine::kDriver, driver.line, driver.line, 0, {}, driver.fileName, {}});
}

int PortList::Insert(const PortLine& line) {
    // Just before the first driver line, or at the end when there is none.
    const auto firstDriver = std::find_if(lines_.begin(), lines_.end(), [](const PortLine& l) {
        return l.kind == PortLine::kDriver;
    });
    const int index = static_cast<int>(firstDriver - lines_.begin());
    lines_.insert(index, line);
    return index;
}

int PortList::AddDevice(const QString& text, const QString& path, int number) {
    // A port known by its path still needs a number, or the settings would read "no port": it
    // takes the number of its line.
    const int index = Insert({PortLine::kDevice, text, path, number, path, {}, path});
    if (number <= 0) lines_[index].number = index + 1;
    return index;
}

int PortList::IndexOfSetting(int port, const QString& portName, const QString& driverLine) {
    // A driver setting wins over name and number; an unknown driver gives -1 rather than a new
    // line.
    if (!driverLine.isEmpty()) {
        for (int i = 0; i < lines_.size(); ++i)
            if (lines_[i].kind == PortLine::kDriver &&
                lines_[i].driverFile == ExternalDriver::FileOfLine(driverLine))
                return i;
        return -1;
    }
    if (!portName.isEmpty()) {
        for (int i = 0; i < lines_.size(); ++i)
            if (isDevice(lines_[i], portName)) return i;
        // A name no line knows is added with its stored number, so the setting shows as it was.
        return AddDevice(portName, portName, port);
    }
    if (port <= 0) return -1;
    for (int i = 0; i < lines_.size(); ++i)
        if (lines_[i].kind == PortLine::kComPort && lines_[i].number == port) return i;
    // A COM number past the fixed lines gets its own COM line before the drivers.
    return Insert(comLine(port));
}

int PortList::IndexOfTyped(const QString& typed) {
    const QString text = typed.trimmed();
    if (text.isEmpty()) return -1;
    // Exact text or name first, then the COMn form, then a line that is the same device.
    for (int i = 0; i < lines_.size(); ++i)
        if (lines_[i].text == text || lines_[i].name == text) return i;
    if (const int n = ComNumberOf(text); n > 0) return IndexOfSetting(n, {}, {});
    for (int i = 0; i < lines_.size(); ++i)
        if (isDevice(lines_[i], text)) return i;
    // One line holds what was typed: later typing that matches nothing rewrites it instead of
    // adding lines.
    if (typedLine_ >= 0) {
        PortLine& line = lines_[typedLine_];
        line.text = line.name = line.path = line.location = text;
        return typedLine_;
    }
    typedLine_ = AddDevice(text, text, 0);
    return typedLine_;
}

}  // namespace olvane
