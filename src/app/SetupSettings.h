#pragma once
// The values the configuration dialogs edit, as plain data: the serial link to the transceiver,
// the PTT line, and everything else of the station configuration. The dialogs read them from
// the settings stores when they open and write them back on OK.

#include <QString>

#include "panel/PanelColours.h"

namespace olvane {

class CIni;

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

struct FontChoice {
    QString face = QStringLiteral("Arial");
    int size = 9;
};

// Everything the configuration dialog shows. Numbers the user types stay texts until saved.
struct SetupFields {
    QString call;
    QString name;
    int model = -1;                            // "RTX"
    QString civAddress = QStringLiteral("0");  // hexadecimal text
    SerialSettings serial;
    PttSettings ptt;

    // Clipboard ("Cluster")
    QString multiplier = QStringLiteral("1000");
    bool autoMode = true;
    QString decimal = QStringLiteral(".");

    QString utcOffset = QStringLiteral("AUTO");
    QString log;
    QString delayCommand = QStringLiteral("0");  // kept, not shown
    QString timeout = QStringLiteral("0");       // kept, not shown
    bool lanEnabled = false;
    QString lanPort = QStringLiteral("52002");
    bool rigctldEnabled = false;  // the rigctld-compatible port
    QString rigctldPort = QStringLiteral("4532");
    QString rigctldAddress = QStringLiteral("127.0.0.1");
    bool flrigEnabled = false;  // the flrig-compatible port
    QString flrigPort = QStringLiteral("12345");
    QString flrigAddress = QStringLiteral("127.0.0.1");
    // "LanProtocolAddress": where the server listens; "0.0.0.0" opens it to the network.
    QString lanAddress = QStringLiteral("127.0.0.1");
    // The web page: on a loopback address for this computer only; elsewhere the access token
    // is asked for.
    bool webEnabled = false;
    QString webPort = QStringLiteral("8073");
    QString webAddress = QStringLiteral("127.0.0.1");
    bool webAllowTx = false;
    QString webToken;
    bool toolTips = true;
    QString updateDays = QStringLiteral("30");
    PanelColours colours;
    FontChoice mainFont;
    FontChoice otherFont;

    int audioEnabled = 1;  // "Abilitato" of "AudioRecorder", for the audio summary only
};

}  // namespace olvane
