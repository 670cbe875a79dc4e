#pragma once
// A panel core on a test data folder, its questions answered by a ScriptedPrompt, with the
// panel events it sends recorded and its trace file at hand.

#include <QList>
#include <QPair>
#include <memory>

#include "TestFolder.h"
#include "app/Application.h"
#include "base/ScriptedPrompt.h"
#include "links/PanelLinks.h"
#include "lists/PanelLists.h"
#include "panel/Panel.h"

namespace olvane::test {

// Settings that open hamlib's Dummy rig and trace into "trace.txt".
inline constexpr const char* kDummySetup = "RTX=1\r\nPorta=1\r\nLog=trace.txt\r\n";

class PanelFixture {
public:
    // setup: lines of the "Setup" section (CRLF-separated).
    explicit PanelFixture(const QByteArray& setup = kDummySetup, const QByteArray& more = {}) {
        folder.Write("Olvane.ini", "[Setup]\r\n" + setup + more);
        app = std::make_unique<COlvaneApp>(folder.Arguments(), QProcessEnvironment(),
                                           "/usr/bin/olvane", prompt);
        app->Ini().SetPathName(folder.Path("Olvane.ini"));
        app->SetRegistryBase(folder.Config(), COlvaneApp::kRegistryBase);
        panel = std::make_unique<Panel>(*app);
        new PanelLists(*panel);
        links = std::make_unique<PanelLinks>(*panel);
        QObject::connect(panel.get(), &Panel::PanelEvent, [this](int code, int value) {
            events.append({code, value});
        });
    }

    int Open() { return panel->Connection().OpenRig(false); }
    // The whole opening of the panel, without the refresh's settling pause and without the
    // timer (tests tick the panel themselves).
    bool OpenPanel() {
        panel->SetRefreshSettleMs(0);
        const bool opened = panel->OnInitDialog();
        panel->Timer().stop();
        return opened;
    }
    RigCommands& Commands() { return panel->Commands(); }
    PanelState& State() { return panel->State(); }
    PanelControls& Controls() { return panel->Controls(); }
    CIni& Ini() { return app->Ini(); }

    QStringList TraceLines() const {
        return QString::fromLatin1(folder.Read("trace.txt")).split("\r\n", Qt::SkipEmptyParts);
    }
    // Trace lines written since the last call.
    QStringList NewTraceLines() {
        const QStringList all = TraceLines();
        const QStringList fresh = all.mid(traceSeen_);
        traceSeen_ = static_cast<int>(all.size());
        return fresh;
    }
    QList<QPair<int, int>> TakeEvents() {
        auto taken = events;
        events.clear();
        return taken;
    }

    TestFolder folder;
    ScriptedPrompt prompt;
    std::unique_ptr<COlvaneApp> app;
    std::unique_ptr<Panel> panel;
    std::unique_ptr<PanelLinks> links;  // after the panel: it goes first
    QList<QPair<int, int>> events;

private:
    int traceSeen_ = 0;
};

}  // namespace olvane::test
