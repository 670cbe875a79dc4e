#pragma once
// The values the configuration dialogs edit, as plain data: the serial link to the transceiver,
// the PTT line (rig/SerialSettings.h), and everything else of the station configuration. The
// dialogs read them from the settings stores when they open and write them back on OK.

#include <QString>

#include "controls/PanelColours.h"
#include "rig/SerialSettings.h"

namespace olvane {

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
    bool autoReconnect = true;  // off line, look for the radio by itself
    QString updateDays = QStringLiteral("30");
    PanelColours colours;
    FontChoice mainFont;
    FontChoice otherFont;

    int audioEnabled = 1;  // "Abilitato" of "AudioRecorder", for the audio summary only
};

}  // namespace olvane
