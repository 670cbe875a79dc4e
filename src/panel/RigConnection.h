#pragma once
// The rig connection: the hamlib model list, opening the configured transceiver with its port,
// serial parameters, CI-V address and PTT port, the trace file, closing and resetting. It owns
// the RigLink (the one hamlib handle) and reports failures in the program's words.

#include <QObject>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

#include "rig/ModelList.h"
#include "rig/RigLink.h"
#include "rig/SerialSettings.h"
#include "rig/TraceFile.h"

namespace olvane {

class Services;
class PanelControls;
struct PanelState;

// Settings read from "Setup" at every opening.
struct ConnectionSettings {
    SerialSettings serial;
    PttSettings ptt;
    QString callsign = QStringLiteral("ZZ9VXN");
    int utcOffset = 127;  // 127: "AUTO"
    int delayMemory = 500;
    bool toolTips = true;
    int updateDays = 30;
    bool sMeter = false;
    bool autoReconnect = true;  // off line, the link looks for the radio by itself
    int civAddress = 0;
    int audioEnabled = 2;
    std::array<uint8_t, 8> lastUpdateCheck{};
    std::array<uint8_t, 8> lastInstall{};
};

// What the configuration dialog gets when the connection asks for it, and gives back.
struct ConfigurationRequest {
    bool forced = false;
    // In: the panel's restart request; out: 1 when the new configuration needs a restart, 2
    // when the program is to close and start the hamlib-version starter.
    int restartRequest = 0;
};

class RigConnection : public QObject {
    Q_OBJECT
public:
    // OpenRig results
    enum Result { kRefused = 0, kConnected = 1, kChangeSetup = 2, kDialogShown = 3, kGaveUp = -1 };

    RigConnection(Services& app, PanelState& state, PanelControls& controls);

    int OpenRig(bool forceConfiguration);
    void ConfigurePttPort(bool reopen);
    int ResetRtx(int code);
    void CloseRig();
    // Everything the open rig was given, for a second opening of the same radio (the PTT guard).
    QList<ConfValue> OpenedConf() const;
    // Runs before every closing of the rig (a keyed transmitter is released first).
    void SetBeforeClose(std::function<void()> hook) { beforeClose_ = std::move(hook); }

    RigLink& Link() { return link_; }
    TraceFile& Trace() { return trace_; }
    const ConnectionSettings& Settings() const { return settings_; }
    const SerialParameters& Serial() const { return serial_; }
    int SerialPortType() const { return portType_; }
    const QByteArray& CivText() const { return civText_; }
    bool IsOpen() const { return link_.IsOpen(); }
    int Model() const { return link_.Model(); }

    // "Hamlib 4.5.4" out of a rig_version() text; empty when it does not have that shape.
    static QString HamlibVersionOf(const QString& versionText);
    static int ParityOf(const QString& letter);
    // The PTT line hamlib is given: by CAT, a serial port's DTR or RTS, or none.
    static PttLine PttOf(const PttSettings& ptt);

signals:
    // The rig opened: the parts that start with it (audio, windows, LAN server) follow.
    void RigOpened();
    // The rig is about to close (a reopening with new settings, or the end of the run).
    void RigClosing();

private:
    void ReadSettings();
    void WriteTraceHeader();
    void WaitForEarlierGuards();
    QString PortHeldText(const PortHolder& holder) const;

    Services& app_;
    PanelState& state_;
    PanelControls& controls_;
    TraceFile trace_;
    RigLink link_{trace_};
    ConnectionSettings settings_;
    SerialParameters serial_;
    int portType_ = 1;
    QByteArray civText_;
    std::function<void()> beforeClose_;
    void CloseLink();
};

}  // namespace olvane
