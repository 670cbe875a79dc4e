#pragma once
// RequestFramer: cuts one connection's byte stream into LAN protocol requests. A request is a
// "command" tag and the "parameters" tag after it; it is complete as soon as both are, however
// TCP split or joined the bytes. Anything before a "<" is dropped, and so are tags other than
// these two. A command followed by another command is a request of its own; a command that ends
// the bytes received so far waits for its parameters, and the transport hands it on alone when
// nothing more arrives for a while (TakeLoneCommand).
//
// Limits, so that one connection cannot make the program hold unbounded memory: a declared
// value longer than kMaxTagLength, or more than kMaxUnparsed bytes without a complete request,
// makes Feed answer kOverflow and the connection is to be closed.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace olvane::lan {

class RequestFramer {
public:
    static constexpr qsizetype kMaxTagLength = 64 * 1024;
    static constexpr qsizetype kMaxUnparsed = 64 * 1024;

    enum Status { kOk, kOverflow };

    // Takes the bytes received and appends each request they complete to requests (as its
    // "command" tag followed by its "parameters" tag, when there is one).
    Status Feed(QByteArrayView bytes, QList<QByteArray>& requests);
    // A command tag is complete and nothing has begun after it.
    bool HasLoneCommand() const;
    // That command as a request of its own (empty when there is none).
    QByteArray TakeLoneCommand();
    // Bytes held: the unparsed rest and a waiting command.
    qsizetype Held() const { return buffer_.size() + command_.size(); }

private:
    QByteArray buffer_;           // received bytes not yet taken
    QByteArray command_;          // a complete "command" tag waiting for its "parameters"
    qsizetype sinceRequest_ = 0;  // bytes received since the last complete request
};

}  // namespace olvane::lan
