#pragma once
// COlvaneDlg: the main window, the transceiver panel. It shows the Panel's state and hands the
// user's clicks to it; closing the window runs the same shutdown as "Exit".

#include <QDialog>

class QLabel;
class QPushButton;
class QTabWidget;

namespace olvane {

class Panel;
class CToolTipLoc;

class COlvaneDlg : public QDialog {
    Q_OBJECT
public:
    explicit COlvaneDlg(Panel& panel, QWidget* parent = nullptr);

    // Shows the state the panel's opening sequence produced.
    void ShowPanelState();

    QTabWidget* Tabs() const { return tabs_; }
    QPushButton* ExitButton() const { return exit_; }
    QLabel* StationLabel() const { return station_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ReportWindowState();

    Panel& panel_;
    CToolTipLoc* toolTips_;
    QTabWidget* tabs_;
    QLabel* station_;
    QLabel* localClock_;
    QLabel* utcClock_;
    QPushButton* exit_;
    bool placed_ = false;
};

}  // namespace olvane
