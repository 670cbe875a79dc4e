#include "PanelLinks.h"

#include "DBusPanelService.h"
#include "base/Services.h"
#include "clipboard/ClipboardHook.h"
#include "dde/CMyServer.h"
#include "lan/LanServer.h"
#include "lan/NetInterfaceCheck.h"
#include "lists/PanelLists.h"
#include "onair/OnAir.h"
#include "panel/Panel.h"

namespace olvane {

PanelLinks::PanelLinks(Panel& panel)
    : panel_(panel),
      messages_(panel),
      dde_(std::make_unique<CMyServer>(panel, &panel)),
      clipboard_(std::make_unique<ClipboardHook>(panel)),
      lan_(std::make_unique<LanServer>(panel)) {
    // The PTT control reads and sets the mode through the numbered requests (a voice keyer
    // that needs a mode change).
    panel.Ptt().SetModeAccess({[this] { return messages_.Request(2, 0); },
                               [this](int mode) { messages_.Request(3, mode); },
                               [this] { return panel_.DelayMemory(); }});
    connect(&panel, &Panel::PanelEvent, &messages_, &MessageCommands::NotifyPanelEvent);
    if (PanelLists* lists = PanelLists::Of(panel)) messages_.SetMemories(&lists->Memories());
    onAir_ = std::make_unique<OnAir>(
        panel.App(),
        [&panel] {
            RigLink& link = panel.Connection().Link();
            return OnAirStation{panel.State().displayFrequency, panel.State().modeName,
                                link.Exists() ? link.ModelName() : QString()};
        },
        &panel);

    Services& app = panel.App();
    connect(&panel, &Panel::Connecting, this, [&app] { lan::RunFirstStartNetInterfaceCheck(app); });
    connect(&panel, &Panel::Connected, onAir_.get(), &OnAir::Open);
    connect(&panel, &Panel::Started, this, &PanelLinks::Start);
    connect(&panel, &Panel::ClosingStarted, this, [this] {
        messages_.AnnounceClose();
        onAir_->Shutdown();
    });
    connect(&panel, &Panel::ShutdownStarted, lan_.get(), &LanServer::Stop);
    connect(&panel, &Panel::ShutdownEnding, this, [this] {
        if (bus_) bus_->Stop();
    });
    // Without its bus the program cannot be reached or stopped by its clients: it closes.
    connect(&panel, &Panel::Ticked, this, [this] {
        if (bus_ && !bus_->Connected()) panel_.Exit();
    });
}

PanelLinks::~PanelLinks() = default;

void PanelLinks::Start() {
    // Other programs reach the panel from now on.
    bus_ = std::make_unique<DBusPanelService>(panel_, messages_);
    bus_->Start();
    dde_->Start();
    clipboard_->Start();  // the text on the clipboard now is never acted on
    lan_->Start();
}

}  // namespace olvane
