/*
 * Feed adds the bytes to buffer_ and scans it tag by tag. A complete "command" tag waits in
 * command_ until a "parameters" tag completes the request or a later command pushes it out alone.
 * sinceRequest_ counts bytes since the last complete request, for the kMaxUnparsed limit.
 * TakeLoneCommand hands out a waiting command once nothing begins after it.
 */
#include "RequestFramer.h"

#include <utility>

#include "LanProtocol.h"

namespace olvane::lan {

namespace {
const QByteArrayView kCommand("command");
const QByteArrayView kParameters("parameters");
}  // namespace

RequestFramer::Status RequestFramer::Feed(QByteArrayView bytes, QList<QByteArray>& requests) {
    buffer_.append(bytes);
    sinceRequest_ += bytes.size();
    qsizetype pos = 0;
    Status status = kOk;
    for (;;) {
        const qsizetype open = buffer_.indexOf('<', pos);
        if (open < 0) {
            // No "<" is left, so every remaining byte is dropped.
            pos = buffer_.size();
            break;
        }
        pos = open;
        const TagHeader header = ReadTagHeader(buffer_, open);
        // pos stays at this "<", so the partial header is kept and read again on the next Feed.
        if (header.kind == TagHeader::kIncomplete) break;
        if (header.kind == TagHeader::kMalformed) {
            ++pos;  // not a tag: the "<" is dropped with the text before the next one
            continue;
        }
        if (header.kind == TagHeader::kTooLong || header.length > kMaxTagLength) {
            status = kOverflow;
            break;
        }
        const qsizetype end = header.valueStart + header.length;
        if (end > buffer_.size()) break;  // the value is still on its way
        const QByteArrayView name(buffer_.constData() + open + 1, header.nameEnd - open - 1);
        const QByteArrayView tag(buffer_.constData() + open, end - open);
        pos = end;
        if (name == kCommand) {
            if (!command_.isEmpty()) {
                requests.append(std::exchange(command_, {}));
                // From here only this new command's tag and what follows count toward the limit.
                sinceRequest_ = buffer_.size() - open;
            }
            command_ = tag.toByteArray();
        } else if (name == kParameters && !command_.isEmpty()) {
            requests.append(std::exchange(command_, {}).append(tag));
            // Only bytes after the parameters tag still count as unparsed.
            sinceRequest_ = buffer_.size() - end;
        }
    }
    buffer_.remove(0, pos);
    // This counts bytes since the last complete request, not what buffer_ still holds.
    if (sinceRequest_ > kMaxUnparsed) status = kOverflow;
    if (status == kOverflow) {
        buffer_.clear();
        command_.clear();
    }
    return status;
}

bool RequestFramer::HasLoneCommand() const {
    return !command_.isEmpty() && !buffer_.contains('<');
}

QByteArray RequestFramer::TakeLoneCommand() {
    if (!HasLoneCommand()) return {};
    // The unparsed rest stays counted, since no complete request consumed it.
    sinceRequest_ = buffer_.size();
    return std::exchange(command_, {});
}

}  // namespace olvane::lan
