#pragma once
// COlvaneMini: the reduced interface, a one-line frameless tool window that stands in for the
// panel: frequency, S-meter, mode, VFOs, attenuator, preamplifier and filter, with Full, Exit,
// Top and Cus. K. It shows ReducedInterface and forwards clicks and menu choices there; a press
// on its background drags it with the window system's move.

#include <QHash>
#include <QWidget>

class QLabel;

namespace olvane {

class CNumEdit;
class Services;
class PanelButton;
class ReducedInterface;

class COlvaneMini : public QWidget {
    Q_OBJECT
public:
    COlvaneMini(ReducedInterface& strip, Services& app, QWidget* parent);

    // Shown at its place with the panel's state, as the strip opens.
    void ShowOpened();

    PanelButton* Button(int id) const { return buttons_.value(id); }
    CNumEdit* Frequency() const { return frequency_; }
    QLabel* SMeter() const { return sMeter_; }
    // The items of the menu a button opens (empty texts are not shown).
    QStringList MenuItems(int button) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PanelButton* AddButton(int id, const QString& caption);
    int PopupMenu(int button);
    void ShowState();
    void ApplyColours();
    void ApplyOnTop();
    void ReportWindowState();

    ReducedInterface& strip_;
    CNumEdit* frequency_;
    QLabel* sMeter_;
    QHash<int, PanelButton*> buttons_;
    QPoint dragOffset_;
    bool dragging_ = false;
};

}  // namespace olvane
