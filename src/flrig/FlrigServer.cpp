/*
 * Turns each connection's bytes into whole HTTP requests, answers each XML-RPC call, and writes
 * the answer back, closing the connection when the request or an error calls for it. Process loops
 * over the requests a connection holds. Answer parses, looks up and checks each call, then either
 * runs a state read at once or hands the method to the request queue through Queue, which stops
 * the loop. Every answer goes out through Reply, which either keeps the socket or sends and
 * closes. Close marks the connection closing so that Process reads no more from it.
 */
#include "FlrigServer.h"

#include <QTcpSocket>

namespace olvane {

namespace {
// A whole request with some blank lines before it: what a connection's input may hold.
constexpr qint64 kMaxRequest = flrig::kMaxHeader + flrig::kMaxBody + 1024;
}  // namespace

FlrigServer::FlrigServer(Panel& panel)
    : PortServer(panel, {"Flrig", 12345, "flrig port", "flrig", kMaxConnections, kMaxUnsent,
                         // Past a request's worth the socket stops reading: a client that sends
                         // faster than the radio answers waits in TCP, not in our memory.
                         kMaxRequest}),
      commands_(panel) {}

FlrigServer::~FlrigServer() {
    // Stop runs before commands_ is destroyed, because members are destroyed only after the
    // destructor body.
    Stop();
}

void FlrigServer::Process(quint64 id) {
    // Takes one request per pass until the input runs short, an error closes the connection, or a
    // request is queued. The connection is looked up again each pass, and the loop returns once it
    // is gone.
    for (;;) {
        auto it = connections_.find(id);
        if (it == connections_.end()) return;
        Connection& c = it->second;
        // While a request is queued, later bytes stay unread in the socket, so the next request
        // waits in TCP; a closing connection reads nothing more.
        if (c.waiting || c.closing) return;
        // kMaxRequest is 8192 + 65536 + 1024 = 74752 bytes; with 1000 bytes held, at most 73752
        // more are read, and a full input reads nothing until a request is taken from it.
        const qint64 room = kMaxRequest - c.input.size();
        if (room > 0 && c.socket->bytesAvailable() > 0) c.input += c.socket->read(room);
        const flrig::HttpFrame frame = flrig::TakeRequest(c.input);
        switch (frame.status) {
            case flrig::HttpFrame::Status::Incomplete:
                // Only the skipped blank lines are dropped; the partial request stays for the next
                // read.
                c.input.remove(0, frame.consumed);
                return;
            case flrig::HttpFrame::Status::Error:
                Close(id, flrig::HttpError(frame.errorStatus));
                return;
            case flrig::HttpFrame::Status::Complete:
                c.input.remove(0, frame.consumed);
                // false means the request was queued, so reading stops until its answer is
                // written.
                if (!Answer(id, frame.request)) return;
                break;
        }
    }
}

bool FlrigServer::Answer(quint64 id, const flrig::HttpRequest& request) {
    QString error;
    const std::optional<flrig::Call> call = flrig::ParseCall(request.body, &error);
    // A body that is not a method call still gets a fault answer, and the connection stays open if
    // the request asked for that.
    if (!call) {
        Reply(id, flrig::FormatFault(flrig::kFaultBadCall, "not an XML-RPC method call: " + error),
              request.keepAlive);
        return true;
    }
    const flrig::MethodSpec* method = flrig::FindMethod(call->method);
    if (!method) {
        // XmlRpc++'s words: hamlib's flrig backend takes "unknown" as a method it may not use.
        Reply(id,
              flrig::FormatFault(flrig::kFaultUnknownMethod,
                                 QString::fromLatin1(call->method) + ": unknown method name"),
              request.keepAlive);
        return true;
    }
    const QString wrong = flrig::CheckParams(*method, call->params);
    if (!wrong.isEmpty()) {
        Reply(id, flrig::FormatFault(flrig::kFaultBadCall, wrong), request.keepAlive);
        return true;
    }
    // Answered at once without the queue, so a query never waits behind a change the radio is
    // still making.
    if (method->stateRead) {
        ReplyAnswer(id, commands_.Run(*method, call->params), request.keepAlive);
        return true;
    }
    Queue(id, *method, *call, request.keepAlive);
    return false;
}

void FlrigServer::Queue(quint64 id, const flrig::MethodSpec& method, const flrig::Call& call,
                        bool keepAlive) {
    // The table row outlives both lambdas because Methods() is static, so a pointer to it is kept.
    // params is copied because call is gone once Answer returns.
    const flrig::MethodSpec* spec = &method;
    // The first lambda runs the method when the queue reaches it and returns the reply as a
    // Writer; the second answers with kFaultBusy, whose text says the panel waits for its user.
    Submit(
        id,
        [this, id, spec, params = call.params, keepAlive] {
            const FlrigCommands::Answer a = commands_.Run(*spec, params);
            return Writer([this, id, a, keepAlive] { ReplyAnswer(id, a, keepAlive); });
        },
        [this, id, spec, keepAlive] {
            Reply(id,
                  flrig::FormatFault(flrig::kFaultBusy,
                                     QString::fromLatin1(spec->name) +
                                         ": the panel is waiting for an answer from its user; "
                                         "try again"),
                  keepAlive);
        });
}

void FlrigServer::ReplyAnswer(quint64 id, const FlrigCommands::Answer& answer, bool keepAlive) {
    // A nonzero fault becomes an XML-RPC fault, still inside an HTTP 200 answer.
    Reply(id,
          answer.fault != 0 ? flrig::FormatFault(answer.fault, answer.text)
                            : flrig::FormatResponse(answer.value),
          keepAlive);
}

void FlrigServer::Reply(quint64 id, const QByteArray& xml, bool keepAlive) {
    // With keepAlive false, the answer carries Connection: close and the socket closes after it.
    if (keepAlive)
        Send(id, flrig::HttpAnswer(xml, true));
    else
        Close(id, flrig::HttpAnswer(xml, false));
}

void FlrigServer::Close(quint64 id, const QByteArray& last) {
    auto it = connections_.find(id);
    if (it == connections_.end()) return;
    // Set first so that Process stops reading this connection while the last answer drains.
    it->second.closing = true;
    // Closes once the answer is written (at once when nothing waits to be written).
    SendAndClose(id, last);
}

}  // namespace olvane
