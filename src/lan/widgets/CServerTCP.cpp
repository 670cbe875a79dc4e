/*
 * Shows the LanServer's log in a read-only tool dialog. The constructor fills the view with the
 * lines logged so far and appends each new Logged line. It follows DebugWindowChanged to show or
 * hide itself. MakeWhenShown makes the dialog the first time the server reports the window as
 * shown, and not while one already sits directly under the parent.
 */
#include "CServerTCP.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "base/Services.h"
#include "base/widgets/NamedControl.h"
#include "base/widgets/Translation.h"
#include "lan/LanServer.h"

namespace olvane {

CServerTCP::CServerTCP(LanServer& server, Services& app, QWidget* parent)
    : QDialog(parent), server_(server) {
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Debug"));
    log_ = NamedControl<QPlainTextEdit>(this, 1268);
    log_->setReadOnly(true);
    // Once the view holds this many lines, each appended line drops the oldest one.
    log_->setMaximumBlockCount(LanServer::kMaxLogLines);
    log_->setPlainText(server.Log().join(QLatin1Char('\n')));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(log_);
    resize(420, 300);
    TranslateWindow(this, app.Language());

    connect(&server, &LanServer::Logged, log_, &QPlainTextEdit::appendPlainText);
    connect(&server, &LanServer::DebugWindowChanged, this, &CServerTCP::Follow);
    Follow();
}

void CServerTCP::MakeWhenShown(LanServer& server, Services& app, QWidget* parent) {
    auto make = [&server, &app, parent] {
        if (server.DebugWindowShown() &&
            !parent->findChild<CServerTCP*>(QString(), Qt::FindDirectChildrenOnly))
            new CServerTCP(server, app, parent);
    };
    // The connection is tied to parent and ends with it; server and app are captured by reference,
    // so they must outlive parent.
    QObject::connect(&server, &LanServer::DebugWindowChanged, parent, make);
    make();
}

void CServerTCP::Follow() {
    setVisible(server_.DebugWindowShown());
}

}  // namespace olvane
