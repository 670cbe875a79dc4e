#pragma once
// The main window as the program runs it: the panel window joined with every feature's pages
// and windows (the lists, skeds, Auto CQ, plug-ins, utility and on-air pages; the strip, the
// custom keys, the audio recorder, the LAN indicator and its debug window, the clipboard
// watcher). The cores the windows need (custom keys, the strip, the utility page) are made here
// too, owned by the panel.

#include <QWidget>
#include <memory>
#include <vector>

namespace olvane {

class CCustomKey;
class COlvaneDlg;
class COlvaneMini;
class CustomKeys;
class Panel;
class PanelLinks;
class PanelToolWindow;
class ReducedInterface;
class Services;
class Station;
class UtilityPage;

class PanelWindow {
public:
    // station: the station functions, when they run (tests may go without).
    PanelWindow(Panel& panel, PanelLinks& links, Station* station);
    ~PanelWindow();

    COlvaneDlg& Window() { return *window_; }
    // The strip's window, made the first time the strip opens (or here).
    COlvaneMini* Strip();
    CCustomKey* CustomKeyWindow() const { return customKeys_; }

private:
    QWidget* MakePage(int tab, QWidget* parent);

    Services& app_;
    Panel& panel_;
    PanelLinks& links_;
    Station* station_;
    CustomKeys* keys_;
    ReducedInterface* stripCore_;
    UtilityPage* utility_;
    std::vector<std::unique_ptr<PanelToolWindow>> toolWindows_;  // outlive the window
    std::unique_ptr<COlvaneDlg> window_;
    CCustomKey* customKeys_ = nullptr;
    COlvaneMini* strip_ = nullptr;
};

}  // namespace olvane
