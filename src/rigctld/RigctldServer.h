#pragma once
// RigctldServer: the rigctld-compatible port. Every hamlib program (model 2, "Hamlib NET
// rigctl") can share the radio through the panel: it listens on the configured address and
// port while the rig is open, reads each connection's lines in order, answers queries from the
// panel's state at once and hands every other command to the panel's request queue, so one
// radio has one owner. Talks to the Panel (its operations, state and queue) through
// RigctldCommands; the application owns it for the panel's run.
//
// Limits: at most kMaxConnections at once; a connection whose line grows past kMaxLine or whose
// unsent answers pass kMaxUnsent is closed, and only that one. A connection has at most one
// command in the request queue; the rest waits in TCP. A client may leave at any moment: its
// waiting command is dropped, a running one completes, and its socket is deleted only from the
// event loop, never under one of its own handlers.

#include <QByteArray>
#include <deque>

#include "RigctldCommands.h"
#include "RigctldProtocol.h"
#include "links/PortServer.h"

class QTcpSocket;

namespace olvane {

class Panel;

namespace rigctld {
struct Connection {
    QTcpSocket* socket = nullptr;
    std::deque<Command> commands;  // parsed, not yet answered
    bool waiting = false;          // a command waits in the request queue
    bool quitting = false;
};
}  // namespace rigctld

// Settings "RigctldEnable", "RigctldPort" (4532), "RigctldAddress" (127.0.0.1).
class RigctldServer : public PortServer<rigctld::Connection> {
public:
    static constexpr int kMaxConnections = 128;
    static constexpr qint64 kMaxLine = 64 * 1024;
    static constexpr qint64 kMaxUnsent = 1024 * 1024;

    // Follows the panel's rig: listens after each opening (when enabled), closes before the
    // rig closes and when the program begins to close.
    explicit RigctldServer(Panel& panel);
    ~RigctldServer() override;

private:
    using Connection = rigctld::Connection;

    void Process(quint64 id) override;
    // Takes the next whole line into the connection's commands; false when there is none.
    bool TakeLine(quint64 id, Connection& c);
    void Queue(quint64 id, const rigctld::Command& command);

    RigctldCommands commands_;
};

}  // namespace olvane
