/*
 * Reads the transceiver link and the PTT line from the ini file, filling in the program's defaults
 * for missing keys; every key is in "Setup" except "TuneSec", which is in "TxRx". The free
 * functions turn a COMn number plus an optional stored name into a device path or a display label.
 * SharesPortWith compares resolved paths, so a numbered port and a named port that point at the
 * same device count as shared.
 */
#include "SerialSettings.h"

#include "base/Ini.h"

namespace olvane {

namespace {
const QString kSetup = QStringLiteral("Setup");
int number(const CIni& ini, const char* key, int fallback) {
    return ini.GetInt(kSetup, QString::fromLatin1(key), fallback);
}
QString text(const CIni& ini, const char* key, const QString& fallback = {}) {
    return ini.GetString(kSetup, QString::fromLatin1(key), fallback);
}
}  // namespace

QString SerialPortPath(int port, const QString& name) {
    if (!name.isEmpty()) return name;
    // A stored name always wins. Otherwise COMn becomes /dev/ttyS(n-1), so port 3 gives
    // /dev/ttyS2; a port of 0 or less gives an empty path.
    return port > 0 ? QStringLiteral("/dev/ttyS%1").arg(port - 1) : QString();
}

QString SerialPortLabel(int port, const QString& name) {
    return name.isEmpty() ? QStringLiteral("COM%1").arg(port) : name;
}

SerialSettings SerialSettings::Read(const CIni& ini) {
    SerialSettings c;
    c.port = number(ini, "Porta", 1);
    c.portName = text(ini, "PortaNome");
    c.driver = text(ini, "Driver");
    // The speed is read as a number and then kept as text, the form the dialogs show and edit.
    c.baud = QString::number(number(ini, "Baud", 9600));
    c.dataBits = number(ini, "Bit", 8);
    c.parity = text(ini, "Parita", QStringLiteral("N"));
    c.stopBits = number(ini, "Stop", 1);
    c.rts = number(ini, "RTS", 1);
    c.dtr = number(ini, "DTR", 1);
    c.portMode = number(ini, "PortaModo", 0);
    c.flow = number(ini, "FlowModo", 0);
    c.retries = number(ini, "Retries", 0);
    c.retryInterval = number(ini, "RetryInt", 0);
    c.writeDelay = number(ini, "WDelay", 0);
    c.postWriteDelay = number(ini, "PWDelay", 0);
    return c;
}

PttSettings PttSettings::Read(const CIni& ini) {
    PttSettings p;
    p.port = number(ini, "PTTPorta", 0);
    p.portName = text(ini, "PTTPortaNome");
    p.viaCat = number(ini, "PTTViaCAT", 0);
    p.pin = number(ini, "PTTPin", 0);
    // The fallback is the struct's own default, so a missing key keeps that default rather than
    // becoming empty.
    p.copyOn = text(ini, "PTTCopyON", p.copyOn);
    p.copyOff = text(ini, "PTTCopyOFF", p.copyOff);
    p.front = number(ini, "PTTFront", 1);
    p.key = number(ini, "PTTKey", 0);
    p.tuneSeconds = ini.GetInt(QStringLiteral("TxRx"), QStringLiteral("TuneSec"), 5);
    return p;
}

QString SerialSettings::PortLabel() const {
    return SerialPortLabel(port, portName);
}

QString PttSettings::PortLabel() const {
    return SerialPortLabel(port, portName);
}

bool PttSettings::SharesPortWith(const SerialSettings& serial) const {
    // There is no sharing when the PTT has no port, keys through CAT, an external driver is
    // chosen, or the link has no port number. Otherwise the paths decide: PTT port 2 with no name
    // gives /dev/ttyS1, which matches a link whose stored name is "/dev/ttyS1", so the result is
    // true.
    if (port == 0 || viaCat != 0 || serial.DriverChosen() || serial.port == 0) return false;
    return SerialPortPath(port, portName) == SerialPortPath(serial.port, serial.portName);
}

}  // namespace olvane
