#pragma once
// The ways other programs reach the panel, attached to it from above: the numbered requests
// (plug-ins on D-Bus, the strip, the custom keys), the D-Bus service, the DDE-style service, the
// LAN protocol server, the clipboard hook and the on-air reports. Each starts and stops with the
// panel's run through its signals; the panel knows none of them.

#include <QObject>
#include <memory>

#include "MessageCommands.h"

namespace olvane {

class ClipboardHook;
class CMyServer;
class DBusPanelService;
class LanServer;
class OnAir;
class Panel;

class PanelLinks : public QObject {
    Q_OBJECT
public:
    // Made after the panel and its lists, ended before the panel.
    explicit PanelLinks(Panel& panel);
    ~PanelLinks() override;

    MessageCommands& Messages() { return messages_; }
    LanServer& Lan() { return *lan_; }
    ClipboardHook& Clipboard() { return *clipboard_; }
    OnAir& OnAirReports() { return *onAir_; }
    // The D-Bus service, from the opening on.
    DBusPanelService* Bus() { return bus_.get(); }

private:
    void Start();

    Panel& panel_;
    MessageCommands messages_;
    std::unique_ptr<DBusPanelService> bus_;
    std::unique_ptr<CMyServer> dde_;
    std::unique_ptr<ClipboardHook> clipboard_;
    std::unique_ptr<OnAir> onAir_;
    std::unique_ptr<LanServer> lan_;  // last: it goes first, while what it uses is still there
};

}  // namespace olvane
