/*
 * Keeps the pages' WebSockets and links them to the panel. TakeSockets files each upgraded socket
 * in pages_ under a new id, and Admit either greets it with hello and the current state or
 * schedules a refusal. Text goes through Receive, which refreshes the page's heardAt and the PTT
 * heartbeat, then by a queued call to Handle. There ptt goes to WebPtt, a step runs at once, and
 * other commands wait in the panel's request queue and come back as result messages. Panel signals
 * start a zero-interval single-shot timer, so a burst of changes yields one PushState.
 */
#include "WebServer.h"

#include <QJsonDocument>
#include <QPointer>
#include <QTcpServer>
#include <QUrlQuery>
#include <QWebSocket>

#include "WebHttp.h"
#include "WebState.h"
#include "WebTexts.h"
#include "base/Services.h"
#include "panel/Panel.h"
#include "rig/RequestQueue.h"

namespace olvane {

namespace {
const QString kT = QStringLiteral("t");
const QString kOp = QStringLiteral("op");
// Sweep's period: a page silent past kSilentPageMs is closed at most about a second later.
constexpr int kSweepMs = 1000;

QString outcomeName(WebPtt::Outcome outcome) {
    switch (outcome) {
        case WebPtt::Outcome::Keyed:
            return QStringLiteral("keyed");
        case WebPtt::Outcome::Released:
            return QStringLiteral("released");
        case WebPtt::Outcome::Failed:
            return QStringLiteral("failed");
        case WebPtt::Outcome::Refused:
            return QStringLiteral("refused");
    }
    return {};
}
}  // namespace

// clock_ starts here, so every heardAt and Sweep's now share one origin.
WebServer::WebServer(Panel& panel) : panel_(panel), commands_(panel), ptt_(panel) {
    clock_.start();
    // Single-shot at interval 0: every StateChanged in one pass of the event loop merges into one
    // PushState.
    push_.setSingleShot(true);
    push_.setInterval(0);
    connect(&push_, &QTimer::timeout, this, &WebServer::PushState);
    sweep_.setInterval(kSweepMs);
    connect(&sweep_, &QTimer::timeout, this, &WebServer::Sweep);
    connect(&ptt_, &WebPtt::Reported, this, &WebServer::PttReported);

    // Every change the panel shows reaches the pages.
    connect(&panel, &Panel::Changed, this, &WebServer::StateChanged);
    connect(&panel, &Panel::WaitingForRadio, this, &WebServer::StateChanged);
    connect(&panel.Controls(), &PanelControls::Changed, this, &WebServer::StateChanged);
    connect(&panel.Ptt(), &PttControl::Changed, this, &WebServer::StateChanged);
    connect(&panel.Ptt(), &PttControl::PttChanged, this, &WebServer::StateChanged);
    RigCommands& rig = panel.Commands();
    connect(&rig, &RigCommands::FrequencyAnnounced, this, &WebServer::StateChanged);
    connect(&rig, &RigCommands::ModeAnnounced, this, &WebServer::StateChanged);
    connect(&rig, &RigCommands::SMeterAnnounced, this, &WebServer::StateChanged);

    // Start calls Stop first, so each opening of the rig replaces any earlier listener.
    connect(&panel.Connection(), &RigConnection::RigOpened, this, &WebServer::Start);
    connect(&panel.Connection(), &RigConnection::RigClosing, this, &WebServer::Stop);
    connect(&panel, &Panel::ClosingStarted, this, &WebServer::Stop);
}

WebServer::~WebServer() {
    Stop();
}

bool WebServer::Listening() const {
    return http_ != nullptr;
}

quint16 WebServer::Port() const {
    // With port 0 in the settings, this reads back the port the system chose.
    if (!http_) return 0;
    const QList<QTcpServer*> servers = http_->servers();
    return servers.isEmpty() ? 0 : servers.first()->serverPort();
}

int WebServer::PageCount() const {
    int count = 0;
    // Only admitted pages count; connections still waiting for a refusal do not.
    for (const auto& [id, page] : pages_) count += page.admitted ? 1 : 0;
    return count;
}

bool WebServer::Start() {
    Stop();
    if (panel_.Closing()) return false;
    WebSettings s = WebSettings::Read(panel_.App().Ini());
    // Disabled is not a failure, so this returns true without listening.
    if (!s.enabled) return true;
    // Off this computer the page asks for the token: one is made the first time it is needed.
    if (s.Usable() && !s.HostAddress().isLoopback() && s.token.isEmpty())
        s.token = web::EnsureToken(panel_.App().Ini());
    if (s.Usable() && Listen(s)) return true;
    panel_.Connection().Trace().Trace(s.FailureLine("web", error_));
    return false;
}

bool WebServer::Listen(const WebSettings& settings) {
    Stop();
    const QHostAddress address(settings.address);
    gate_.SetRules({address.isLoopback(), settings.token});
    ptt_.SetAllowed(settings.allowTx);
    auto http = std::make_unique<WebHttp>(
        gate_, [this](web::Access access) { return RefusalText(access); });
    // The QTcpServer is a child of the WebHttp, so resetting http_ deletes both.
    auto* tcp = new QTcpServer(http.get());
    if (address.isNull() || !tcp->listen(address, static_cast<quint16>(settings.port))) {
        error_ = tcp->errorString();
        return false;
    }
    // http_ is set only after listen succeeded, so Listening() stays false on failure.
    http->bind(tcp);
    connect(http.get(), &QAbstractHttpServer::newWebSocketConnection, this,
            &WebServer::TakeSockets);
    http_ = std::move(http);
    sweep_.start();
    return true;
}

void WebServer::Stop() {
    sweep_.stop();
    push_.stop();
    // pages_ is emptied before any socket is aborted, so anything called back during the loop
    // finds no pages.
    std::map<quint64, Page> pages;
    pages.swap(pages_);
    for (auto& [id, page] : pages) {
        page.socket->disconnect(this);
        page.socket->abort();
        page.socket.release()->deleteLater();
        panel_.Requests().Drop(WebPtt::QueueOwner(id));
    }
    // Pages are gone first, so ReleaseAll finds no page left to report to.
    ptt_.ReleaseAll();
    http_.reset();
    // Clearing the cached state makes the next Admit encode a fresh snapshot.
    state_.clear();
}

// --- Pages ------------------------------------------------------------------------------------

void WebServer::TakeSockets() {
    while (http_ && http_->hasPendingWebSocketConnections()) {
        std::unique_ptr<QWebSocket> socket = http_->nextPendingWebSocketConnection();
        if (!socket) break;
        socket->setParent(nullptr);  // ours alone, whatever happens to the server
        // Entries minus admitted pages are the connections awaiting a refusal. Example: 8 admitted
        // of 40 entries leaves 32 waiting, so the next socket is cut without a message.
        if (static_cast<int>(pages_.size()) - PageCount() >= kMaxRefusing) {
            socket->abort();
            socket.release()->deleteLater();
            continue;
        }
        // Ids start at 1 and only grow, so 0 stays free for WebPtt's "no holder".
        const quint64 id = ++nextId_;
        QWebSocket* s = socket.get();
        // A larger message makes the socket close, and its disconnected signal drops the page.
        s->setMaxAllowedIncomingMessageSize(kMaxMessage);
        s->setMaxAllowedIncomingFrameSize(kMaxMessage);
        Page& page = pages_[id];
        page.socket = std::move(socket);
        page.heardAt = clock_.elapsed();
        connect(s, &QWebSocket::textMessageReceived, this,
                [this, id](const QString& text) { Receive(id, text); });
        connect(s, &QWebSocket::binaryMessageReceived, this, [this, id] { Drop(id); });
        connect(s, &QWebSocket::disconnected, this, [this, id] { Drop(id); });
        Admit(id, s->peerAddress());
    }
}

void WebServer::Admit(quint64 id, const QHostAddress& peer) {
    Page& page = pages_[id];
    QWebSocket* s = page.socket.get();
    web::RequestFacts facts;
    facts.webSocket = true;
    facts.host = s->request().rawHeader("Host");
    facts.origin = s->origin().toUtf8();
    facts.token = QUrlQuery(s->requestUrl()).queryItemValue(QStringLiteral("token"));
    const web::Gate::Verdict verdict = gate_.Judge(peer, facts);
    // A refused page stays in pages_ unadmitted until its timer closes it. Meanwhile it counts
    // toward kMaxRefusing, and Receive ignores it.
    if (verdict.access != web::Access::Allowed) {
        Refuse(id, RefusalText(verdict.access), verdict.delayMs);
        return;
    }
    // The page's socket is at /ws; Qt's server may upgrade any path.
    if (s->requestUrl().path() != QLatin1String("/ws")) {
        Refuse(id, RefusalText(web::Access::WrongHost), 0);
        return;
    }
    // The page limit is checked after the Gate; retry tells the page it may come back later.
    if (PageCount() >= kMaxPages) {
        Refuse(id,
               panel_.App()
                   .LoadText(web::text::kTooManyPages)
                   .replace(QLatin1String("%1"), QString::number(kMaxPages)),
               0, true);
        return;
    }
    page.admitted = true;
    QJsonObject hello;
    hello[kT] = QStringLiteral("hello");
    hello[QStringLiteral("texts")] = web::text::PageTexts(panel_.App());
    hello[QStringLiteral("heartbeatMs")] = kHeartbeatMs;
    hello[QStringLiteral("silenceMs")] = WebPtt::kSilenceMs;
    Send(id, hello);
    // The cached state is encoded only when empty. Setting lastState makes PushState skip this
    // page until the state changes.
    if (state_.isEmpty()) state_ = web::Encode(web::PanelSnapshot(panel_, ptt_.Allowed()));
    page.lastState = state_;
    SendText(id, state_);
}

void WebServer::Refuse(quint64 id, const QString& reason, qint64 delayMs, bool retry) {
    // The page is looked up by id because it may have been dropped during the delay. It is looked
    // up again after Send, since Send itself drops a page whose unsent bytes pass kMaxUnsent.
    QTimer::singleShot(delayMs, this, [this, id, reason, retry] {
        auto it = pages_.find(id);
        if (it == pages_.end()) return;
        QJsonObject refused;
        refused[kT] = QStringLiteral("refused");
        refused[QStringLiteral("reason")] = reason;
        refused[QStringLiteral("retry")] = retry;
        Send(id, refused);
        it = pages_.find(id);
        if (it != pages_.end())
            it->second.socket->close(QWebSocketProtocol::CloseCodePolicyViolated);
    });
}

void WebServer::Receive(quint64 id, const QString& text) {
    auto it = pages_.find(id);
    // Messages from an unadmitted page are ignored and do not refresh its heardAt.
    if (it == pages_.end() || !it->second.admitted) return;
    it->second.heardAt = clock_.elapsed();
    ptt_.Heard(id);
    // Text that is not a JSON object gives an empty op and is ignored, yet still counted as a word
    // from the page.
    const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
    const QString op = message.value(kOp).toString();
    if (op.isEmpty() || op == QLatin1String("hb")) return;
    // Not inside the socket's own signal: a command may wait for the radio with events flowing.
    QMetaObject::invokeMethod(
        this,
        [this, id, message] {
            if (pages_.count(id)) Handle(id, message);
        },
        Qt::QueuedConnection);
}

void WebServer::Handle(quint64 id, const QJsonObject& message) {
    const QString op = message.value(kOp).toString();
    // PTT bypasses Queue; WebPtt puts its own keying in the request queue.
    if (op == QLatin1String("ptt")) {
        if (message.value(QStringLiteral("on")).toBool())
            ptt_.Press(id);
        else
            ptt_.Release(id);
        return;
    }
    if (!WebCommands::IsCommand(op)) {
        Answer(id, message, {false, panel_.App().LoadText(web::text::kNotTaken).arg(op)});
        return;
    }
    // A step is answered at once and does not count toward the page's kMaxQueued.
    if (op == QLatin1String("step")) {
        const WebCommands::Result checked = commands_.Check(message);
        if (checked.ok) commands_.Step(message);
        Answer(id, message, checked);
        return;
    }
    Queue(id, message);
}

void WebServer::Queue(quint64 id, const QJsonObject& command) {
    const WebCommands::Result checked = commands_.Check(command);
    Page& page = pages_[id];
    // Example: with 16 commands of this page waiting, the 17th is answered busy and not queued.
    if (!checked.ok || page.queued >= kMaxQueued) {
        Answer(id, command,
               checked.ok ? WebCommands::Result{false, panel_.App().LoadText(web::text::kBusy)}
                          : checked);
        return;
    }
    ++page.queued;
    QPointer<WebServer> self(this);
    // Both lambdas decrement queued, so the count stays right whichever runs; the owner name lets
    // Drop remove the page's waiting work.
    panel_.Requests().Submit(
        [self, id, command] {
            if (!self || !self->pages_.count(id)) return;
            const WebCommands::Result result = self->commands_.Run(command);
            // The page may have gone while the radio answered.
            if (!self) return;
            auto it = self->pages_.find(id);
            if (it == self->pages_.end()) return;
            --it->second.queued;
            self->Answer(id, command, result);
        },
        [self, id, command] {
            if (!self) return;
            auto it = self->pages_.find(id);
            if (it == self->pages_.end()) return;
            --it->second.queued;
            self->Answer(id, command, {false, self->panel_.App().LoadText(web::text::kBusy)});
        },
        WebPtt::QueueOwner(id));
}

void WebServer::Answer(quint64 id, const QJsonObject& command, const WebCommands::Result& result) {
    QJsonObject answer;
    answer[kT] = QStringLiteral("result");
    answer[kOp] = command.value(kOp);
    // The page's id is echoed only when it sent one, so it can match the answer to its request.
    if (command.contains(QStringLiteral("id"))) answer[QStringLiteral("id")] = command.value("id");
    answer[QStringLiteral("ok")] = result.ok;
    if (!result.ok) answer[QStringLiteral("error")] = result.error;
    Send(id, answer);
}

void WebServer::PttReported(quint64 page, WebPtt::Outcome outcome, const QString& reason) {
    QJsonObject message;
    message[kT] = QStringLiteral("ptt");
    message[QStringLiteral("outcome")] = outcomeName(outcome);
    message[QStringLiteral("reason")] = reason;
    Send(page, message);
    // A PTT outcome also asks for a state push.
    StateChanged();
}

void WebServer::Send(quint64 id, const QJsonObject& message) {
    SendText(id, web::Encode(message));
}

void WebServer::SendText(quint64 id, const QByteArray& text) {
    auto it = pages_.find(id);
    if (it == pages_.end()) return;
    QWebSocket* socket = it->second.socket.get();
    socket->sendTextMessage(QString::fromUtf8(text));
    // A page that does not read what it is sent is let go rather than kept in our memory.
    if (socket->bytesToWrite() > kMaxUnsent) Drop(id);
}

void WebServer::Drop(quint64 id) {
    auto it = pages_.find(id);
    if (it == pages_.end()) return;
    std::unique_ptr<QWebSocket> socket = std::move(it->second.socket);
    pages_.erase(it);
    // Disconnecting first keeps the abort's disconnected signal from calling Drop again.
    socket->disconnect(this);
    socket->abort();
    socket.release()->deleteLater();
    panel_.Requests().Drop(WebPtt::QueueOwner(id));
    // Last: the unkeying may wait for the radio with events flowing.
    ptt_.PageGone(id);
}

void WebServer::Sweep() {
    const qint64 now = clock_.elapsed();
    std::vector<quint64> silent;
    // Silent ids are collected before any Drop, since Drop erases from pages_.
    for (const auto& [id, page] : pages_)
        if (page.admitted && now - page.heardAt > kSilentPageMs) silent.push_back(id);
    for (quint64 id : silent) Drop(id);
}

// --- State ------------------------------------------------------------------------------------

void WebServer::StateChanged() {
    // Nothing is pushed while not listening, and a pending push is not restarted.
    if (http_ && !push_.isActive()) push_.start();
}

void WebServer::PushState() {
    if (!http_) return;
    // One encoded snapshot is shared by every page and cached for Admit.
    state_ = web::Encode(web::PanelSnapshot(panel_, ptt_.Allowed()));
    std::vector<quint64> ids;
    // Ids are collected first because SendText may drop pages while sending.
    for (const auto& [id, page] : pages_)
        if (page.admitted && page.lastState != state_) ids.push_back(id);
    for (quint64 id : ids) {
        auto it = pages_.find(id);
        if (it == pages_.end()) continue;
        it->second.lastState = state_;
        SendText(id, state_);
    }
}

QString WebServer::RefusalText(web::Access access) const {
    // A missing or wrong token gets the token text; every other refusal gets the address text.
    const bool token = access == web::Access::TokenRequired || access == web::Access::WrongToken;
    return panel_.App().LoadText(token ? web::text::kTokenRefused : web::text::kAddressRefused);
}

}  // namespace olvane
