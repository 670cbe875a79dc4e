#pragma once
// LanServer: the LAN protocol server (the command set of DXLab's Commander, over TCP), so that
// loggers, contest and digital-mode programs share the radio with the panel. It starts and stops
// the transport as the settings say ("LanProtocolEnable", "LanProtocolPort",
// "LanProtocolAddress" of "Setup"), reads each client's requests, acts through the panel's own
// operations (the ones its buttons use) in the panel's one request queue, answers queries from
// the panel's state without waiting for the radio, and pushes the panel's frequency, mode,
// split and PTT changes to the clients that asked for them. The LAN indicator and the traffic
// log are its state; CServerTCP and the panel window only show them.
//
// Each client's requests are handled in the order it sent them: a query behind one of its
// commands is answered once that command has ended. A client has at most one command in the
// panel's queue at a time, so clients take turns; one with more than kMaxWaitingRequests
// requests waiting is closed, and a client that leaves takes its waiting requests with it.
//
// A child of the panel, which owns it (its windows find it there).

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <deque>

#include "LanProtocol.h"
#include "TcpTransport.h"
#include "panel/SplitTransmit.h"

namespace olvane {

class Services;
class Panel;

class LanServer : public QObject {
    Q_OBJECT
public:
    static constexpr int kDefaultPort = 52002;
    // A stored port above this is the port plus this, with the traffic shown in "Debug".
    static constexpr int kDebugPortOffset = 100000;
    static constexpr const char* kDefaultAddress = "127.0.0.1";
    static constexpr int kStartFailed = 2026;  // "Error starting the server"
    static constexpr int kMaxLogLines = 1000;
    // Requests of one client waiting for their turn; past this the client is closed.
    static constexpr int kMaxWaitingRequests = 64;

    // The LAN indicator of the panel: none, server running, a client connected, a request
    // received (it alternates with the previous one at every request).
    enum Indicator { kIndicatorNone = 0, kIndicatorRunning, kIndicatorClient, kIndicatorRequest };

    explicit LanServer(Panel& panel);
    ~LanServer() override;

    // After the rig connection opened (the first time and every time again): reads the
    // settings and starts listening unless the server is off or runs already. A port that cannot
    // be listened on is reported (message 2026) and the program runs on without the server.
    void Start();
    // Before the rig connection closes for good: every client is let go.
    void Stop();

    bool Running() const { return running_; }
    int Port() const { return port_; }
    // The port setting asks for the traffic to be shown: the "Debug" window is open.
    bool DebugWindowShown() const { return debug_; }
    Indicator IndicatorState() const { return indicator_; }
    const QStringList& Log() const { return log_; }
    int ClientCount() const { return static_cast<int>(clients_.size()); }
    lan::TcpTransport& Transport() { return transport_; }

signals:
    void IndicatorChanged(int state);
    void DebugWindowChanged(bool shown);
    void Logged(const QString& line);

private:
    struct Request {
        lan::Command command;
        QList<lan::Tag> parameters;
    };
    struct Client {
        QString peer;
        bool notify = false;          // "CmdEnableCmd" ON: this client receives the changes
        std::deque<Request> waiting;  // its requests not yet handled, in order
        bool commandInQueue = false;  // its first waiting request is in the panel's queue
        bool pumping = false;         // Pump runs for it further up the stack
        bool pumpScheduled = false;   // Pump is due from the event loop
    };

    void Received(int client, const QByteArray& request);
    // Answers the client's waiting queries up to its next command and hands that to the queue.
    void Pump(int client);
    void CommandEnded(int client);
    static QString QueueOwner(int client);
    void Run(int client, lan::Command command, const QList<lan::Tag>& parameters);
    QByteArray Query(lan::Command command) const;
    // A frequency or mode the radio did not take is answered with the panel's as it stands,
    // so that the client shows what the radio holds (the protocol has no failure answer).
    void ApplyParameters(int client, const QList<lan::Tag>& parameters, bool tuning = true);
    void ApplyOnTransmitVfo(const QList<lan::Tag>& parameters);
    // False when the radio did not take it.
    bool SetFrequency(const QByteArray& value);
    bool SetModeByProtocolName(const QByteArray& name);
    void SetSplit(bool on);

    void Answer(int client, const QByteArray& text);
    void Notify(const QByteArray& text);
    void SetIndicator(Indicator state);
    void AddLog(const QString& line);
    void SetDebug(bool on);

    Panel& panel_;
    Services& app_;
    SplitTransmit split_;
    lan::TcpTransport transport_;
    QMap<int, Client> clients_;
    bool running_ = false;
    bool stopping_ = false;
    bool debug_ = false;
    int port_ = kDefaultPort;
    Indicator indicator_ = kIndicatorNone;
    QStringList log_;
};

}  // namespace olvane
