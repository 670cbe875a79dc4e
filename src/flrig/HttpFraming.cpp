/*
 * Splits raw connection bytes into HTTP requests and builds the bytes of the answers. TakeRequest
 * skips blank lines and finds the empty line that ends the header. It then checks the request line
 * and each field, and takes exactly Content-Length body bytes. It reports either how many bytes
 * the caller may drop or an HTTP status to answer before closing. HttpAnswer and HttpError build
 * the only two answer shapes, and the second takes its status text from reasonOf. Nothing here
 * keeps state between calls.
 */
#include "HttpFraming.h"

#include <QList>

namespace olvane::flrig {

namespace {

using Status = HttpFrame::Status;

// An Error frame consumes nothing, since the connection closes after its answer.
HttpFrame error(int status) {
    HttpFrame frame;
    frame.status = Status::Error;
    frame.errorStatus = status;
    return frame;
}

// RFC 9110's token characters (method names, header field names, Connection options).
bool isToken(const QByteArray& text) {
    if (text.isEmpty()) return false;
    for (char c : text) {
        // Only ASCII letters, digits and these marks pass; any other byte, a space included,
        // fails.
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || QByteArray("!#$%&'*+-.^_`|~").contains(c);
        if (!ok) return false;
    }
    return true;
}

bool isDigits(const QByteArray& text) {
    // At most 18 digits, so the value fits a 64-bit integer for toLongLong; a sign, an inner space
    // or an empty value is refused.
    if (text.isEmpty() || text.size() > 18) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// Where the header section ends (the position after its empty line), -1 when not yet seen.
qsizetype headerEnd(const QByteArray& input, qsizetype from) {
    qsizetype i = from;
    // Accepts LF LF or LF CR LF as the empty line. For example, "POST / HTTP/1.1\r\n\r\n" finds
    // its first LF at 16 and returns 19.
    while ((i = input.indexOf('\n', i)) >= 0) {
        const qsizetype next = i + 1;
        if (next < input.size() && input[next] == '\n') return next + 1;
        if (next + 1 < input.size() && input[next] == '\r' && input[next + 1] == '\n')
            return next + 2;
        i = next;
    }
    return -1;
}

const char* reasonOf(int status) {
    // Covers every status TakeRequest can give, plus 200; any other status gets "Error".
    switch (status) {
        case 200:
            return "OK";
        case 400:
            return "Bad Request";
        case 405:
            return "Method Not Allowed";
        case 411:
            return "Length Required";
        case 413:
            return "Content Too Large";
        case 431:
            return "Request Header Fields Too Large";
        case 501:
            return "Not Implemented";
        case 505:
            return "HTTP Version Not Supported";
        default:
            return "Error";
    }
}

}  // namespace

HttpFrame TakeRequest(const QByteArray& input) {
    qsizetype start = 0;
    // Blank lines before a request, CRLF or bare LF, are skipped; a lone CR stops the skip.
    while (start < input.size()) {
        if (input[start] == '\n') {
            ++start;
        } else if (input[start] == '\r' && start + 1 < input.size() && input[start + 1] == '\n') {
            start += 2;
        } else {
            break;
        }
    }
    const qsizetype end = headerEnd(input, start);
    // A header longer than kMaxHeader fails with 431 whether or not its end has arrived. A shorter
    // one whose end has not arrived yet is Incomplete, and only the skipped blank lines are
    // dropped.
    if (end < 0 || end - start > kMaxHeader) {
        if (input.size() - start > kMaxHeader) return error(431);
        HttpFrame frame;
        frame.consumed = start;
        return frame;
    }

    QList<QByteArray> lines = input.mid(start, end - start).split('\n');
    for (QByteArray& line : lines)
        if (line.endsWith('\r')) line.chop(1);
    while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();

    HttpRequest request;
    const QList<QByteArray> parts = lines.value(0).split(' ');
    // Exactly three parts split on single spaces, so a double space or a missing version gives
    // 400.
    if (parts.size() != 3 || !isToken(parts[0]) || parts[1].isEmpty()) return error(400);
    request.method = parts[0];
    request.target = parts[1];
    request.version = parts[2];
    if (!request.version.startsWith("HTTP/")) return error(400);
    if (request.version != "HTTP/1.1" && request.version != "HTTP/1.0") return error(505);
    // The version sets the default; Connection fields below may change it.
    request.keepAlive = request.version == "HTTP/1.1";

    qsizetype length = -1;
    bool chunked = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        const qsizetype colon = line.indexOf(':');
        // No folded lines, no blank before the colon.
        if (colon <= 0 || !isToken(line.left(colon))) return error(400);
        const QByteArray name = line.left(colon).toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "content-length") {
            if (!isDigits(value)) return error(400);
            const qsizetype n = value.toLongLong();
            // A repeated Content-Length must agree: "5" then "5" is kept, while "5" then "6" is
            // 400.
            if (length >= 0 && n != length) return error(400);
            length = n;
        } else if (name == "transfer-encoding") {
            // Any Transfer-Encoding, chunked or not, is answered with 501 below.
            chunked = true;
        } else if (name == "connection") {
            for (const QByteArray& option : value.split(',')) {
                const QByteArray o = option.trimmed().toLower();
                if (o == "close") request.keepAlive = false;
                // On HTTP/1.1, close is final; on HTTP/1.0, whichever of close and keep-alive
                // comes last decides.
                if (o == "keep-alive" && request.version == "HTTP/1.0") request.keepAlive = true;
            }
        }
    }
    // The field checks come first, so a malformed header is 400 even on GET. After that, the
    // method, the encoding and the length are judged in that order.
    if (request.method != "POST") return error(405);
    if (chunked) return error(501);
    if (length < 0) return error(411);
    if (length > kMaxBody) return error(413);
    // The body is not all here yet, so the frame is Incomplete and the header is parsed again once
    // more bytes arrive.
    if (input.size() - end < length) {
        HttpFrame frame;
        frame.consumed = start;
        return frame;
    }
    request.body = input.mid(end, length);
    HttpFrame frame;
    frame.status = Status::Complete;
    frame.request = std::move(request);
    // Bytes after the body, such as a pipelined request, stay in the input for the next call.
    frame.consumed = end + length;
    return frame;
}

// Content-length counts the bytes of xml exactly as sent.
QByteArray HttpAnswer(const QByteArray& xml, bool keepAlive) {
    // The header field names as XmlRpc++ writes them: its clients look for "Content-length".
    return "HTTP/1.1 200 OK\r\nServer: Olvane\r\nContent-Type: text/xml\r\nContent-length: " +
           QByteArray::number(xml.size()) + "\r\n" +
           (keepAlive ? QByteArray() : QByteArray("Connection: close\r\n")) + "\r\n" + xml;
}

QByteArray HttpError(int status) {
    // Always says Connection: close, because FlrigServer closes the connection after sending it.
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonOf(status) +
           "\r\nContent-length: 0\r\nConnection: close\r\n\r\n";
}

}  // namespace olvane::flrig
