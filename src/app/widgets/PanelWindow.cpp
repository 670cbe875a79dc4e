/*
 * Assembles the panel's window. It creates the custom keys, strip and Utility cores owned by the
 * panel, the COlvaneDlg window, and the tool windows that follow it through PanelToolWindow
 * adapters, then links strip and window with signals. COlvaneDlg builds tab pages on demand
 * through the MakePage factory it is given. The station is optional: without it, the schedule,
 * plug-in and auto CQ pages are null, the prints get no list sources and no recorder window
 * exists.
 */
#include "PanelWindow.h"

#include <QApplication>

#include "audio/AudioRecorder.h"
#include "audio/AudioSubsystem.h"
#include "audio/widgets/CAudioRecorder.h"
#include "audio/widgets/CAutoCQ.h"
#include "base/Services.h"
#include "clipboard/widgets/ClipboardWatcher.h"
#include "customkeys/CustomKeys.h"
#include "customkeys/widgets/CCustomKey.h"
#include "lan/widgets/CServerTCP.h"
#include "lan/widgets/LanIndicator.h"
#include "links/PanelLinks.h"
#include "links/widgets/CPlugIn.h"
#include "lists/PanelLists.h"
#include "lists/widgets/CScale.h"
#include "lists/widgets/CSplit.h"
#include "memories/widgets/CMem.h"
#include "onair/widgets/COnAir.h"
#include "panel/Panel.h"
#include "panel/widgets/COlvaneDlg.h"
#include "panel/widgets/PanelToolWindow.h"
#include "print/widgets/PrinterModule.h"
#include "skeds/SkedList.h"
#include "skeds/widgets/CSkeds.h"
#include "station/Station.h"
#include "strip/ReducedInterface.h"
#include "strip/widgets/COlvaneMini.h"
#include "utility/UtilityPage.h"
#include "utility/widgets/CUtility.h"

namespace olvane {

namespace {

// Tab numbers as MakePage receives them, with kSplit as 0.
enum Tab { kSplit, kSkeds, kBands, kAutoCq, kPlugIn, kUtility, kMemories, kOnAir };

// The custom keys follow the panel by their own rules (the option, the strip).
class CustomKeysBeside : public PanelToolWindow {
public:
    explicit CustomKeysBeside(CCustomKey& window) : window_(window) {}
    // The panel's geometry and state are ignored; ShowByRules alone decides whether the keys show.
    void FollowPanel(const QRect&, const QMargins&, bool, bool) override { window_.ShowByRules(); }
    void PanelMinimized() override {}
    void HideWithPanel() override {
        if (window_.isVisible()) window_.hide();
    }

private:
    CCustomKey& window_;
};

// The audio recorder's window: shown while the station wants it, below the panel when it has
// no place of its own; minimised with the panel unless it is kept in front.
class RecorderBeside : public PanelToolWindow {
public:
    RecorderBeside(Station& station, Services& app, QWidget& panelWindow)
        : station_(station), app_(app), panelWindow_(panelWindow) {}
    void FollowPanel(const QRect& panelFrame, const QMargins& frame, bool reduced,
                     bool minimized) override {
        if (station_.RecorderWindowWanted(reduced)) {
            // Made on first need, parented to the panel window, and reused on later calls.
            if (!window_)
                window_ = new CAudioRecorder(station_.Audio().Recorder(), app_, &panelWindow_);
            // Placed only when it becomes visible, so a window already shown is not moved each
            // time the panel moves.
            if (!window_->isVisible() && !minimized) {
                window_->Place(panelFrame, frame);
                window_->show();
            }
        } else if (window_ && window_->isVisible()) {
            window_->HideWindow();
        }
    }
    void PanelMinimized() override {
        if (window_ && window_->isVisible() && !station_.Audio().Recorder().Front())
            window_->HideWindow();
    }
    void HideWithPanel() override {
        if (window_ && window_->isVisible()) window_->HideWindow();
    }

private:
    Station& station_;
    Services& app_;
    QWidget& panelWindow_;
    CAudioRecorder* window_ = nullptr;
};

}  // namespace

PanelWindow::PanelWindow(Panel& panel, PanelLinks& links, Station* station)
    : app_(panel.App()), panel_(panel), links_(links), station_(station) {
    Services& app = panel.App();
    // The cores of the strip, the custom keys and the Utility page belong to the panel; their
    // windows to the panel window, whose children stay in front of it.
    keys_ = new CustomKeys(app, CustomKeys::RigDoor(panel), &panel);
    // The lambda holds a copy of the keys pointer, so custom-key messages are sent through this
    // CustomKeys object.
    links.Messages().SetCustomKeySender([keys = keys_](int key) { keys->Send(key); });
    stripCore_ = new ReducedInterface(panel, links.Messages(), keys_, &panel);
    utility_ = new UtilityPage(
        panel, [] { return PrinterModule::ChoosePrinter(QApplication::activeWindow()); }, &panel);
    if (station) {
        // The prints take the lists the pages hold.
        SkedList& skeds = station->Skeds();
        SplitList& splits = PanelLists::Of(panel)->Splits();
        // The sources hold references to the panel's split list and the station's schedule list,
        // which must outlive the Utility page.
        utility_->SetListSources([&splits] { return splits.Records(); },
                                 [&skeds] { return skeds.Lines(); });
    }

    window_ = std::make_unique<COlvaneDlg>(
        panel, [this](int tab, QWidget* parent) { return MakePage(tab, parent); });
    COlvaneDlg& window = *window_;
    new ClipboardWatcher(links.Clipboard(), &window);
    window.AddTopWidget(new LanIndicator(links.Lan(), &window));
    CServerTCP::MakeWhenShown(links.Lan(), app, &window);  // the "Debug" window

    ReducedInterface* strip = stripCore_;
    // The keys window's hiding rule is true while the strip is active and set to hide the custom
    // keys with it.
    customKeys_ = new CCustomKey(
        *keys_, app, [strip] { return strip->Active() && strip->CustomKeysHiddenWithStrip(); },
        &window);
    toolWindows_.push_back(std::make_unique<CustomKeysBeside>(*customKeys_));
    if (station) toolWindows_.push_back(std::make_unique<RecorderBeside>(*station, app, window));
    // toolWindows_ owns the adapters; the window gets plain pointers.
    for (auto& tool : toolWindows_) window.AddToolWindow(tool.get());
    window.SetReducedActive([strip] { return strip->Active(); });
    window.GuardInput(customKeys_);

    QObject::connect(&window, &COlvaneDlg::ReducedInterfaceWanted, strip, &ReducedInterface::Open);
    // The strip's window is made the first time the strip opens; it follows later openings.
    QObject::connect(strip, &ReducedInterface::Opened, &window, [this] {
        if (!strip_) Strip()->ShowOpened();
    });
    // Qt calls slots in the order they were connected, so on the strip's first opening its window
    // is shown before the panel hides.
    QObject::connect(strip, &ReducedInterface::Opened, &window, &QWidget::hide);
    QObject::connect(strip, &ReducedInterface::Closed, &window, &COlvaneDlg::StripClosed);
    QObject::connect(strip, &ReducedInterface::Closed, &window, &COlvaneDlg::ShowToolWindows);
    QObject::connect(&window, &COlvaneDlg::StackingButtonClicked, &window,
                     [&panel](int r) { PanelLists::Of(panel)->Stacking().OnButton(r); });
    QObject::connect(utility_, &UtilityPage::ToolWindowSwitched, &window,
                     [this](int which, bool on) {
                         // Each switch updates its own option, then all tool windows are laid out
                         // again so the change shows at once.
                         if (which == UtilityPage::kCustomKeys)
                             on ? customKeys_->ShowByRules() : customKeys_->hide();
                         if (which == UtilityPage::kPtt) panel_.Ptt().SetWindowOption(on);
                         if (which == UtilityPage::kAudioRecorder)
                             panel_.State().showAudioRecorder = on;
                         window_->ShowToolWindows();
                     });
    // A change in audio's enabled state makes the tool windows be checked and shown again.
    if (station)
        QObject::connect(&station->Audio(), &AudioSubsystem::EnabledChanged, &window,
                         &COlvaneDlg::ShowToolWindows);
}

PanelWindow::~PanelWindow() = default;

// Creates the strip's window on the first call, parented to the panel window. It registers the
// window with GuardInput together with its exit control, found by the name of
// ReducedInterface::kExit in decimal. Later calls return the same window.
COlvaneMini* PanelWindow::Strip() {
    if (!strip_) {
        strip_ = new COlvaneMini(*stripCore_, app_, window_.get());
        window_->GuardInput(strip_,
                            strip_->findChild<QWidget*>(QString::number(ReducedInterface::kExit)));
    }
    return strip_;
}

// The first switch builds the pages that need only the panel's lists, the Utility core or the
// links. The rest need the station and yield nullptr without one, as does any unknown tab number.
QWidget* PanelWindow::MakePage(int tab, QWidget* parent) {
    Services& app = panel_.App();
    PanelLists& lists = *PanelLists::Of(panel_);
    switch (tab) {
        case kSplit:
            return new CSplit(lists.Splits(), app, parent);
        case kBands:
            return new CScale(lists.Scales(), app, parent);
        case kMemories:
            return new CMem(lists.Memories(), app, parent);
        case kUtility:
            return new CUtility(*utility_, app, parent);
        case kOnAir:
            return new COnAir(links_.OnAirReports(), app, parent);
        default:
            break;
    }
    if (!station_) return nullptr;
    switch (tab) {
        case kSkeds:
            return new CSkeds(station_->Skeds(), &station_->Activation(), app, parent);
        case kPlugIn:
            return new CPlugIn(station_->PlugIns(), app, parent);
        case kAutoCq:
            return new CAutoCQ(station_->Audio().AutoCq(), app, parent);
        default:
            return nullptr;
    }
}

}  // namespace olvane
