#pragma once
// WebServer: the panel in a web browser. While the rig is open (and "WebEnable" is on) it serves
// one page on "WebAddress":"WebPort" (WebHttp) and keeps up to kMaxPages pages live over one
// WebSocket each: every change of the panel is pushed to them as a state message (WebState), and
// what they send is carried out on the panel (WebCommands, WebPtt). It talks to the panel only
// through its operations, its state and its request queue, like the rigctld port; nothing here
// waits: commands take their turn in the queue, timers answer late refusals. The application
// owns it for the panel's run.
//
// Messages are JSON texts. From a page: {"op": ..., "id": n} with the command's fields (see
// WebCommands), {"op":"ptt","on":bool} and {"op":"hb"} (its heartbeat, every kHeartbeatMs). To a
// page: "hello" (its words and limits), "state", "result" {id, ok, error}, "ptt" {outcome,
// reason} and "refused" {reason} before the server closes it.
//
// Limits: kMaxPages pages; kMaxQueued commands of a page waiting in the queue (more are answered
// busy); a message larger than kMaxMessage closes the page, and so does kSilentPageMs without a
// word from it.

#include <QElapsedTimer>
#include <QHostAddress>
#include <QJsonObject>
#include <QObject>
#include <QTimer>
#include <map>
#include <memory>

#include "WebAccess.h"
#include "WebCommands.h"
#include "WebPtt.h"
#include "WebSettings.h"

class QWebSocket;

namespace olvane {

class Panel;
class WebHttp;

class WebServer : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxPages = 8;
    static constexpr int kMaxQueued = 16;
    static constexpr qint64 kMaxMessage = 4096;
    static constexpr int kHeartbeatMs = 500;
    static constexpr int kSilentPageMs = 30000;
    // Connections waiting for their refusal; past this they are cut at once.
    static constexpr int kMaxRefusing = 32;
    static constexpr qint64 kMaxUnsent = 1024 * 1024;

    // Follows the panel's rig: listens after each opening (when enabled), closes before the
    // rig closes and when the program begins to close.
    explicit WebServer(Panel& panel);
    ~WebServer() override;

    // Reads the settings and listens when enabled; false when enabled but the address or the
    // port cannot be used (the reason goes to the trace). A token is made for an address other
    // than loopback when there is none yet.
    bool Start();
    // Listens with these settings (port 0: any free port); false when it cannot.
    bool Listen(const WebSettings& settings);
    // Closes the port and every page (a held PTT is released).
    void Stop();

    bool Listening() const;
    quint16 Port() const;
    int PageCount() const;

private:
    struct Page {
        std::unique_ptr<QWebSocket> socket;
        bool admitted = false;
        int queued = 0;
        qint64 heardAt = 0;
        QByteArray lastState;
    };

    void TakeSockets();
    void Admit(quint64 id, const QHostAddress& peer);
    // retry: the page may try again later (it was one too many).
    void Refuse(quint64 id, const QString& reason, qint64 delayMs, bool retry = false);
    void Receive(quint64 id, const QString& text);
    void Handle(quint64 id, const QJsonObject& message);
    void Queue(quint64 id, const QJsonObject& command);
    void Answer(quint64 id, const QJsonObject& command, const WebCommands::Result& result);
    void Send(quint64 id, const QJsonObject& message);
    void SendText(quint64 id, const QByteArray& text);
    void Drop(quint64 id);
    void StateChanged();
    void PushState();
    void Sweep();
    void PttReported(quint64 page, WebPtt::Outcome outcome, const QString& reason);
    QString RefusalText(web::Access access) const;

    Panel& panel_;
    WebCommands commands_;
    WebPtt ptt_;
    web::Gate gate_;
    std::unique_ptr<WebHttp> http_;
    std::map<quint64, Page> pages_;
    quint64 nextId_ = 0;
    QTimer push_;   // coalesces a burst of changes into one state message
    QTimer sweep_;  // closes silent pages
    QElapsedTimer clock_;
    QByteArray state_;
    QString error_;  // why the last Listen failed
};

}  // namespace olvane
