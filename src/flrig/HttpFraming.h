#pragma once
// The HTTP/1.1 that carries flrig's XML-RPC, read strictly and kept small: POST requests with a
// Content-Length body, one after another on a kept-alive connection (fldigi and hamlib keep one
// open for their whole run). No chunked bodies, no other methods. Pure functions over bytes;
// FlrigServer holds the sockets.

#include <QByteArray>

namespace olvane::flrig {

// The request line and header fields together, and the body, may not be longer than this.
constexpr qsizetype kMaxHeader = 8 * 1024;
constexpr qsizetype kMaxBody = 64 * 1024;

struct HttpRequest {
    QByteArray method;
    QByteArray target;
    QByteArray version;  // "HTTP/1.1" or "HTTP/1.0"
    QByteArray body;
    // The connection stays open after the answer: HTTP/1.1 unless "Connection: close", HTTP/1.0
    // only with "Connection: keep-alive".
    bool keepAlive = true;
};

struct HttpFrame {
    enum class Status {
        Incomplete,  // more bytes are needed (consumed may still drop blank lines before it)
        Complete,    // request holds the first request; consumed is its length
        Error,       // errorStatus is the HTTP status to answer before closing
    };
    Status status = Status::Incomplete;
    HttpRequest request;
    qsizetype consumed = 0;
    int errorStatus = 0;
};

// The first request at the start of input. Blank lines before a request line are skipped.
HttpFrame TakeRequest(const QByteArray& input);

// The answer carrying an XML document (status 200, as XML-RPC faults are too); with keepAlive
// false it says the connection closes.
QByteArray HttpAnswer(const QByteArray& xml, bool keepAlive);
// The answer to a request that cannot be taken (400, 405, 411, 413, 431, 501, 505): no body,
// and the connection closes.
QByteArray HttpError(int status);

}  // namespace olvane::flrig
