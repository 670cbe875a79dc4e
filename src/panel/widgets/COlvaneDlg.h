#pragma once
// COlvaneDlg: the main window, the transceiver panel. It shows the Panel's state and hands the
// user's clicks to it; closing the window runs the same shutdown as "Exit".

#include <QDialog>
#include <QHash>

class QLabel;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace olvane {

class CCustomKey;
class COlvaneMini;
class CProgressDlg;
class CToolTipLoc;
class FrequencyDisplay;
class InputGate;
class KeyFilter;
class Panel;
class PanelButton;
class TuningSlider;
class UtilityPage;

class COlvaneDlg : public QDialog {
    Q_OBJECT
public:
    explicit COlvaneDlg(Panel& panel, QWidget* parent = nullptr);
    ~COlvaneDlg() override;

    // Shows the state the panel's opening sequence produced.
    void ShowPanelState();
    // The tool windows (PTT) shown or hidden as their settings want them.
    void ShowToolWindows();
    class CTxRx* PttWindow() const {
        return txRx_;
    }

    QTabWidget* Tabs() const { return tabs_; }
    QPushButton* ExitButton() const;
    QLabel* StationLabel() const { return station_; }
    FrequencyDisplay* Display() const { return display_; }
    TuningSlider* Scale() const { return scale_; }
    PanelButton* Button(int id) const { return buttons_.value(id); }
    QLabel* Label(int id) const { return labels_.value(id); }
    // The items of the menu a button opens (empty texts are not shown).
    QStringList MenuItems(int button) const;
    COlvaneMini* Strip() const { return strip_; }
    CCustomKey* CustomKeyWindow() const { return customKeys_; }

signals:
    // The reduced interface gave way: the panel's run shows it again.
    void StripClosed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    PanelButton* AddButton(int id, const QString& caption);
    QLayout* BuildOperatingControls();
    QLayout* BuildStackingButtons();
    QLayout* BuildLevelControls();
    // Shows a menu under a button and returns the chosen index, -1 for none.
    int PopupMenu(int button, const QStringList& items);
    QLabel* AddLabel(int id);
    // The pages of the station functions: Skeds (1), Auto CQ (3) and Plug-In (4).
    QWidget* BuildStationPage(int index);
    static constexpr int kSkedsPage = 1;
    static constexpr int kAutoCqPage = 3;
    static constexpr int kPlugInPage = 4;
    // The Split, Bands and Memories pages over the panel's lists; an empty page for the others.
    QWidget* BuildListPage(int tab);
    QWidget* BuildInfoPage();
    void ShowControl(int id);
    void ShowState();
    void ApplyColours();
    void ReportWindowState();
    void OpenProgress();
    void CloseProgress();

    Panel& panel_;
    CToolTipLoc* toolTips_;
    KeyFilter* keyFilter_;
    InputGate* inputGate_ = nullptr;
    FrequencyDisplay* display_;
    TuningSlider* scale_;
    QTabWidget* tabs_;
    QLabel* station_;
    QProgressBar* meterBar_;
    class CNumEdit* duplexValue_ = nullptr;
    QHash<int, PanelButton*> buttons_;
    QHash<int, QLabel*> labels_;
    CProgressDlg* progress_ = nullptr;
    class CTxRx* txRx_ = nullptr;
    class CAudioRecorder* recorder_ = nullptr;
    class ReducedInterface* stripCore_ = nullptr;
    UtilityPage* utility_ = nullptr;
    CCustomKey* customKeys_ = nullptr;
    COlvaneMini* strip_ = nullptr;
    bool placed_ = false;
};

}  // namespace olvane
