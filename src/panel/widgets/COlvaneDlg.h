#pragma once
// COlvaneDlg: the main window, the transceiver panel. It shows the Panel's state and hands the
// user's clicks to it; closing the window runs the same shutdown as "Exit".

#include <QDialog>
#include <QHash>
#include <QList>
#include <QRect>
#include <functional>

class QHBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace olvane {

class CProgressDlg;
class CToolTipLoc;
class FrequencyDisplay;
class InputGate;
class KeyFilter;
class Panel;
class PanelButton;
class PanelToolWindow;
class TuningSlider;

class COlvaneDlg : public QDialog {
    Q_OBJECT
public:
    // Makes the page of a tab (0 Split ... 7 On Air) with the tab widget as its parent; null,
    // or no maker, leaves the page empty. The Info page (8) is the window's own.
    using PageMaker = std::function<QWidget*(int tab, QWidget* parent)>;
    // The band stacking buttons (1054..1056: registers 1..3).
    static constexpr int kStackingRegisters = 3;
    static constexpr int kFirstStackingButton = 1054;

    explicit COlvaneDlg(Panel& panel, const PageMaker& pages = {}, QWidget* parent = nullptr);
    ~COlvaneDlg() override;

    // Shows the state the panel's opening sequence produced.
    void ShowPanelState();
    // The tool windows (PTT) shown or hidden as their settings want them.
    void ShowToolWindows();
    class CTxRx* PttWindow() const {
        return txRx_;
    }

    QTabWidget* Tabs() const { return tabs_; }
    // The page of a tab, made now when it was not made yet.
    QWidget* Page(int tab);
    QPushButton* ExitButton() const;
    QLabel* StationLabel() const { return station_; }
    FrequencyDisplay* Display() const { return display_; }
    TuningSlider* Scale() const { return scale_; }
    PanelButton* Button(int id) const { return buttons_.value(id); }
    QLabel* Label(int id) const { return labels_.value(id); }
    // The items of the menu a button opens (empty texts are not shown).
    QStringList MenuItems(int button) const;

    // The features' parts: windows that live beside the panel, widgets on the top row, windows
    // whose clicks wait for the radio as the panel's do (exempt: a control that never waits).
    void AddToolWindow(PanelToolWindow* window);
    void AddTopWidget(QWidget* widget);
    void GuardInput(QWidget* window, QWidget* exempt = nullptr);
    // Whether the reduced interface stands in for the panel now.
    void SetReducedActive(std::function<bool()> active) { reducedActive_ = std::move(active); }

signals:
    // The reduced interface gave way: the panel's run shows it again.
    void StripClosed();
    // "Mini": the reduced interface is wanted, opened over the panel window's frame.
    void ReducedInterfaceWanted(const QRect& panelFrame);
    // A band stacking button (register 1..3).
    void StackingButtonClicked(int register_);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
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
    QWidget* BuildInfoPage();
    void ShowControl(int id);
    void ShowState();
    void ApplyColours();
    void ReportWindowState();
    void OpenProgress();
    void CloseProgress();

    Panel& panel_;
    PageMaker pages_;
    QList<bool> made_;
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
    QHBoxLayout* topRow_ = nullptr;
    QList<PanelToolWindow*> toolWindows_;
    std::function<bool()> reducedActive_;
    bool placed_ = false;
    bool onScreen_ = false;
};

}  // namespace olvane
