#pragma once
// WebHttp: the plain HTTP side of the web page, on Qt's HTTP server: it serves the page, its
// script and its style from the program's resources (nothing else, nothing from outside) and
// hands WebSocket upgrades to WebServer. Every request passes the Gate first; a refused one is
// answered 403 after the Gate's delay, without holding the window thread (a timer answers it).
// Every answer closes its connection.

#include <QAbstractHttpServer>
#include <QByteArray>
#include <functional>

#include "WebAccess.h"

namespace olvane {

class WebHttp : public QAbstractHttpServer {
    Q_OBJECT
public:
    // refusal: the page's text for a refusal, in the program's language.
    WebHttp(web::Gate& gate, std::function<QString(web::Access)> refusal,
            QObject* parent = nullptr);

    // The page's files: "/" (the page), "/app.js", "/style.css".
    static QByteArray FileOf(const QByteArray& path, QByteArray* type);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    static void Respond(QTcpSocket* socket, int status, const QByteArray& type,
                        const QByteArray& body, const QByteArray& headers = {});
    static QByteArray Headers(const QByteArray& host);

    web::Gate& gate_;
    std::function<QString(web::Access)> refusal_;
};

}  // namespace olvane
