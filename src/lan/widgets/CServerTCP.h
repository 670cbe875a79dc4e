#pragma once
// CServerTCP: the LAN server's "Debug" window, a running log of the server's events and of its
// traffic. It is shown while the port setting asks for the traffic to be shown, and only shows
// what the LanServer logs. It is made the first time it is to be shown, with the log kept so far.

#include <QDialog>

class QPlainTextEdit;

namespace olvane {

class Services;
class LanServer;

class CServerTCP : public QDialog {
    Q_OBJECT
public:
    CServerTCP(LanServer& server, Services& app, QWidget* parent = nullptr);
    // The window over parent, made when the server first asks for it to be shown.
    static void MakeWhenShown(LanServer& server, Services& app, QWidget* parent);

    QPlainTextEdit* LogView() const { return log_; }

private:
    void Follow();

    LanServer& server_;
    QPlainTextEdit* log_;
};

}  // namespace olvane
