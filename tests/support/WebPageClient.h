#pragma once
// A web page's WebSocket without a browser (QtWebSockets): connects to the program's web page
// port as the page does, with the Origin a test chooses, keeps the messages it receives and
// sends the page's heartbeat while asked to.

#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QTimer>
#include <QUrl>
#include <QWebSocket>
#include <functional>

#include "RunningProgram.h"

namespace olvane::test {

class WebPageClient {
public:
    // origin: the page's own (http://127.0.0.1:port) unless given; a null origin sends none.
    explicit WebPageClient(quint16 port, const QString& query = {},
                           const QString& origin = QStringLiteral("page"))
        : socket_(origin == QLatin1String("page") ? QStringLiteral("http://127.0.0.1:%1").arg(port)
                                                  : origin) {
        QObject::connect(&socket_, &QWebSocket::textMessageReceived, &socket_,
                         [this](const QString& text) {
                             messages.append(QJsonDocument::fromJson(text.toUtf8()).object());
                         });
        QObject::connect(&socket_, &QWebSocket::disconnected, &socket_, [this] { closed = true; });
        heartbeat_.setInterval(500);
        QObject::connect(&heartbeat_, &QTimer::timeout, &socket_, [this] { Send({{"op", "hb"}}); });
        socket_.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/ws%2").arg(port).arg(query)));
    }

    // The first message of type t that satisfies check, waiting up to ms.
    QJsonObject WaitFor(const QString& t, const std::function<bool(const QJsonObject&)>& check = {},
                        int ms = 10000) {
        QJsonObject found;
        RunningProgram::WaitFor(
            [&] {
                for (qsizetype i = seen_; i < messages.size(); ++i)
                    if (messages[i]["t"].toString() == t && (!check || check(messages[i]))) {
                        found = messages[i];
                        seen_ = i + 1;
                        return true;
                    }
                return false;
            },
            ms);
        return found;
    }
    // Later waits look only at messages that arrive from now on.
    void Mark() { seen_ = messages.size(); }
    // Admitted: the hello and the first state arrived.
    bool Admitted(int ms = 10000) { return !WaitFor("state", {}, ms).isEmpty(); }
    bool WaitClosed(int ms = 10000) {
        return RunningProgram::WaitFor([this] { return closed; }, ms);
    }

    void Send(const QJsonObject& message) {
        socket_.sendTextMessage(QString::fromUtf8(QJsonDocument(message).toJson()));
    }
    void Heartbeat(bool on) { on ? heartbeat_.start() : heartbeat_.stop(); }
    void Close() { socket_.close(); }
    QWebSocket& Socket() { return socket_; }

    QList<QJsonObject> messages;
    bool closed = false;

private:
    QWebSocket socket_;
    QTimer heartbeat_;
    qsizetype seen_ = 0;
};

}  // namespace olvane::test
