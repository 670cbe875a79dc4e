#pragma once
// The serial link to the transceiver and the PTT line as the settings store them, as plain
// data: the configuration dialogs edit them, the rig connection and the PTT control use them.

#include <QString>

namespace olvane {

class CIni;

// The device path of a port setting: the stored name, else COMn as /dev/ttyS(n-1).
QString SerialPortPath(int port, const QString& name);
// How the port shows in the trace and summaries: the path, or "COMn".
QString SerialPortLabel(int port, const QString& name);

// The transceiver link ("Setup" keys "Porta", "PortaNome", "Driver", "Baud" ... "PWDelay").
struct SerialSettings {
    int port = 1;      // "Porta": n of COMn; 0 when an external driver is chosen
    QString portName;  // "PortaNome": the device path or host:port; empty for plain COMn
    QString driver;    // "Driver": the chosen external driver's line; empty for a port
    QString baud = QStringLiteral("9600");  // the speed as shown and typed
    int dataBits = 8;
    QString parity = QStringLiteral("N");  // "N", "O", "E", "M" or "S"
    int stopBits = 1;
    int rts = 1;  // 0 off, 1 on
    int dtr = 1;
    int portMode = 0;  // 0 "SERIAL"
    int flow = 0;      // 0 none, 1 XON/XOFF, 2 hardware
    int retries = 0;
    int retryInterval = 0;
    int writeDelay = 0;
    int postWriteDelay = 0;

    // The link as stored in "Setup", with the program's defaults.
    static SerialSettings Read(const CIni& ini);

    bool DriverChosen() const { return !driver.isEmpty(); }
    // "COM3", or the stored path.
    QString PortLabel() const;
};

// The PTT line ("PTTPorta", "PTTPortaNome", "PTTViaCAT", "PTTPin", ... and "TuneSec" of "TxRx").
struct PttSettings {
    int port = 0;  // 0 none, else n of COMn
    QString portName;
    int viaCat = 0;
    int pin = 0;  // 0 RTS, 1 DTR
    QString copyOn = QStringLiteral("@[on]@");
    QString copyOff = QStringLiteral("@[off]@");
    int front = 1;
    int key = 0;
    int tuneSeconds = 5;

    // The PTT settings as stored ("Setup", and "TuneSec" of "TxRx").
    static PttSettings Read(const CIni& ini);

    QString PortLabel() const;
    // True when the PTT keys a pin of the serial port the transceiver link uses.
    bool SharesPortWith(const SerialSettings& serial) const;
};

}  // namespace olvane
