/*
 * Serves the web page's fixed files over plain HTTP and turns away what the Gate refuses.
 * handleRequest first lets a WebSocket upgrade through only for /ws, then asks the Gate with the
 * Host header, the token query item and whether the path is the script or the style. A refusal
 * gets a 403 from a timer after the verdict's delay; a method other than GET gets 405. A known
 * path gets its resource with the security headers, and anything else falls through to
 * missingHandler's 404. Respond writes a whole answer in one go and closes the connection.
 */
#include "WebHttp.h"

#include <QFile>
#include <QHttpServerRequest>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

namespace olvane {

namespace {

// Gives reason phrases for the statuses this file sends; any number other than 200, 403 or 404 is
// written as 405.
QByteArray statusLine(int status) {
    switch (status) {
        case 200:
            return "200 OK";
        case 403:
            return "403 Forbidden";
        case 404:
            return "404 Not Found";
        default:
            return "405 Method Not Allowed";
    }
}

// Wraps a refusal text in a minimal UTF-8 page; escaping keeps a translated text from being read
// as markup.
QByteArray htmlText(const QString& text) {
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><meta name=\"viewport\" "
           "content=\"width=device-width\"><title>Olvane</title></head><body><p>" +
           text.toHtmlEscaped().toUtf8() + "</p></body></html>";
}

// A Host header that can be written back into a header: a name or address and a port.
bool plainHost(const QByteArray& host) {
    if (host.isEmpty() || host.size() > 255) return false;
    for (char c : host)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == ':' ||
              c == '[' || c == ']'))
            return false;
    return true;
}

}  // namespace

WebHttp::WebHttp(web::Gate& gate, std::function<QString(web::Access)> refusal, QObject* parent)
    : QAbstractHttpServer(parent), gate_(gate), refusal_(std::move(refusal)) {}

// Looks the path up in a fixed table where "/" and "/index.html" share one resource. An unknown
// path or an unreadable resource gives an empty result and leaves *type unset; handleRequest
// treats an empty body as not found.
QByteArray WebHttp::FileOf(const QByteArray& path, QByteArray* type) {
    struct File {
        const char* path;
        const char* resource;
        const char* type;
    };
    static const File kFiles[] = {
        {"/", ":/web/index.html", "text/html; charset=utf-8"},
        {"/index.html", ":/web/index.html", "text/html; charset=utf-8"},
        {"/app.js", ":/web/app.js", "text/javascript; charset=utf-8"},
        {"/style.css", ":/web/style.css", "text/css; charset=utf-8"},
    };
    for (const File& f : kFiles) {
        if (path != f.path) continue;
        QFile file(QString::fromLatin1(f.resource));
        if (!file.open(QIODevice::ReadOnly)) return {};
        *type = f.type;
        return file.readAll();
    }
    return {};
}

QByteArray WebHttp::Headers(const QByteArray& host) {
    // The page talks to its own WebSocket and loads nothing else; no other site may frame it
    // (a hidden PTT button under someone else's page).
    const QByteArray socket = plainHost(host) ? " ws://" + host : QByteArray();
    return "Content-Security-Policy: default-src 'none'; script-src 'self'; style-src 'self'; "
           "img-src 'self' data:; connect-src 'self'" +
           socket +
           "; base-uri 'none'; form-action 'none'; frame-ancestors 'none'\r\n"
           "X-Frame-Options: DENY\r\nX-Content-Type-Options: nosniff\r\n"
           "Referrer-Policy: no-referrer\r\n";
}

// The body length is counted here, so every answer carries Content-Length. disconnectFromHost
// closes once the written bytes have gone out.
void WebHttp::Respond(QTcpSocket* socket, int status, const QByteArray& type,
                      const QByteArray& body, const QByteArray& headers) {
    QByteArray answer = "HTTP/1.1 " + statusLine(status) + "\r\nContent-Type: " + type +
                        "\r\nContent-Length: " + QByteArray::number(body.size()) +
                        "\r\nCache-Control: no-store\r\nConnection: close\r\n" + headers + "\r\n" +
                        body;
    socket->write(answer);
    socket->disconnectFromHost();
}

bool WebHttp::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    // A WebSocket upgrade goes on to WebServer, which judges it with its Origin; Qt's server
    // asks here first whether the path takes one.
    if (request.value("upgrade").compare("websocket", Qt::CaseInsensitive) == 0)
        return request.url().path() == QLatin1String("/ws");
    const QByteArray host = request.value("host");
    web::RequestFacts facts;
    facts.host = host;
    facts.token = request.query().queryItemValue(QStringLiteral("token"));
    const QByteArray path = request.url().path().toUtf8();
    // The Gate is told whether the path is the script or the style, apart from the page itself.
    facts.asset = path == "/app.js" || path == "/style.css";
    const web::Gate::Verdict verdict = gate_.Judge(request.remoteAddress(), facts);
    if (verdict.access != web::Access::Allowed) {
        const QByteArray body = htmlText(refusal_(verdict.access));
        // The socket may be gone before the delay ends; the QPointer then reads null and nothing
        // is written.
        QPointer<QTcpSocket> later(socket);
        QTimer::singleShot(verdict.delayMs, this, [later, body] {
            if (later) Respond(later, 403, "text/html; charset=utf-8", body);
        });
        return true;
    }
    // The Gate runs before the method check, so a refused client never learns which methods are
    // served.
    if (request.method() != QHttpServerRequest::Method::Get) {
        Respond(socket, 405, "text/plain", "");
        return true;
    }
    QByteArray type;
    const QByteArray body = FileOf(path, &type);
    // Returning false lets Qt's server call missingHandler, which answers 404.
    if (body.isEmpty()) return false;
    Respond(socket, 200, type, body, Headers(host));
    return true;
}

void WebHttp::missingHandler(const QHttpServerRequest&, QTcpSocket* socket) {
    Respond(socket, 404, "text/plain", "");
}

}  // namespace olvane
