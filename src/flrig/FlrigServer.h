#pragma once
// FlrigServer: the flrig-compatible port. fldigi, WSJT-X, JTDX, loggers and hamlib's "FLRig"
// model (4) share the radio through the panel as they would through flrig: it listens on the
// configured address and port while the rig is open and reads XML-RPC calls sent by HTTP/1.1
// POST on kept-alive connections, one request at a time per connection. Queries answer from the
// panel's state at once; every other method goes to the panel's request queue, so one radio has
// one owner. Talks to the Panel through FlrigCommands; the application owns it for the panel's
// run.
//
// The HTTP side is a small strict reader on QTcpServer (HttpFraming) rather than Qt's HTTP
// server module: it must hold a connection's next request in TCP while the radio answers the
// one before, bound what a request may take, and leave a socket whose client has gone alone
// until the radio's answer to it is dropped, none of which Qt 6.4's QHttpServer lets us steer.
//
// Limits: at most kMaxConnections at once; a request whose header passes kMaxHeader or whose
// body passes kMaxBody is answered with an HTTP error and its connection closed, as is a
// connection whose unsent answers pass kMaxUnsent. A client may leave at any moment: its
// waiting request is dropped, a running one completes, and its socket is deleted only from the
// event loop, never under one of its own handlers.

#include <QByteArray>

#include "FlrigCommands.h"
#include "HttpFraming.h"
#include "links/PortServer.h"

class QTcpSocket;

namespace olvane {

class Panel;

namespace flrig {
struct Connection {
    QTcpSocket* socket = nullptr;
    QByteArray input;      // received, not yet taken as a request
    bool waiting = false;  // a request waits in the request queue
    bool closing = false;  // the last answer is on its way; nothing more is read
};
}  // namespace flrig

// Settings "FlrigEnable", "FlrigPort" (12345, flrig's own), "FlrigAddress" (127.0.0.1).
class FlrigServer : public PortServer<flrig::Connection> {
public:
    static constexpr int kMaxConnections = 64;
    static constexpr qint64 kMaxUnsent = 1024 * 1024;

    // Follows the panel's rig: listens after each opening (when enabled), closes before the
    // rig closes and when the program begins to close.
    explicit FlrigServer(Panel& panel);
    ~FlrigServer() override;

private:
    using Connection = flrig::Connection;

    void Process(quint64 id) override;
    // The answer to one request; false when it went to the request queue.
    bool Answer(quint64 id, const flrig::HttpRequest& request);
    void Queue(quint64 id, const flrig::MethodSpec& method, const flrig::Call& call,
               bool keepAlive);
    void Reply(quint64 id, const QByteArray& xml, bool keepAlive);
    void ReplyAnswer(quint64 id, const FlrigCommands::Answer& answer, bool keepAlive);
    void Close(quint64 id, const QByteArray& last);

    FlrigCommands commands_;
};

}  // namespace olvane
