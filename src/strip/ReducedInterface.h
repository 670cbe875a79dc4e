#pragma once
// The reduced interface's core (COlvaneMini): a one-line strip that stands in for the whole
// panel on screen while a logger has the rest. It does no rig work of its own: its buttons go
// to the panel as requests of the request interface (in-process), its menus to the panel's own
// menu operations, and it mirrors the panel from the same notifications plug-ins receive. While
// it is active the panel and the tool windows are hidden and the panel keeps polling.
// Settings: "MiniOnTop" and "MiniCustomKey" of "CurrentSet" (INI), the rectangle in the
// profile section "Mini".

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>

#include "base/WindowRect.h"

namespace olvane {

class Services;
class CustomKeys;
class MessageCommands;
class Panel;

class ReducedInterface : public QObject {
    Q_OBJECT
public:
    // Strip controls (identifiers)
    enum Control {
        kFrequency = 1339,
        kSMeter = 1340,
        kMode = 1113,
        kVfoA = 1031,
        kVfoB = 1032,
        kVfoC = 1038,
        kAtt = 1030,
        kPre = 1034,
        kFilter = 1028,
        kCustomKeys = 1035,
        kFull = 1337,
        kExit = 1094,
        kTop = 1033,
    };

    // keys: the custom keys, shown with the strip on "Cus. K." (may be none).
    ReducedInterface(Panel& panel, MessageCommands& messages, CustomKeys* keys,
                     QObject* parent = nullptr);

    // Panel button "Mini": the strip replaces the panel. panelRect: the panel's frame now.
    void Open(const QRect& panelRect);
    // "Full" (and closing the strip): the strip's rectangle is stored when it is shown normally,
    // and the panel comes back.
    void Full();
    // "Exit": the rectangle is stored, then the panel's Exit.
    void Exit();
    void ToggleTop();
    void ToggleCustomKeys();
    // The window's place and state, reported whenever they change.
    void SetWindowState(bool visible, bool minimized, bool maximized, const QRect& rect);

    // Buttons
    void SelectVfo(int vfo);  // 1 A, 2 B, 3 C: requests 9, 10, 90
    // Menu items (as the panel's own menus number them).
    void ChooseMode(int item);
    void ChooseFilter(int code);  // 1..3: request 5
    void ChooseAttenuator(int item);
    void ChoosePreamp(int item);
    // Right button released on the frequency: the manual input; a confirmed value within the
    // tuning limits is shown and sent as request 1.
    void ManualInput();

    // A notification of the panel (code, value).
    void OnPanelEvent(int code, int value);

    // What the strip shows
    bool Active() const { return active_; }
    bool CustomKeysHiddenWithStrip() const { return keysHidden_; }
    bool OnTop() const { return onTop_; }
    bool CustomKeysLit() const { return keysLit_; }
    bool CustomKeysEnabled() const { return keysEnabled_; }
    int Frequency() const { return frequency_; }
    const QString& SMeterText() const { return sMeter_; }
    const QString& ModeCaption() const { return mode_; }
    const QString& FilterCaption() const { return filter_; }
    const QString& AttCaption() const { return att_; }
    const QString& PreCaption() const { return pre_; }
    int LitVfo() const { return vfo_; }  // 1 A, 2 B, 3 C, 0 none
    const QString& Caption() const { return caption_; }
    QPoint Position() const { return position_; }
    Panel& GetPanel() { return panel_; }

    // The S-meter text of an S-meter value: "S 9", "S 9+20".
    static QString SMeterTextOf(int value);

signals:
    // The strip opens at Position() (the panel and the tool windows hide) or closes (they come
    // back by their own rules).
    void Opened();
    void Closed();
    void Changed();

private:
    void SaveRect();
    void ShowCustomKeys(bool show);

    Panel& panel_;
    MessageCommands& messages_;
    Services& app_;
    CustomKeys* keys_;
    bool active_ = false;
    bool keysHidden_ = false;
    bool onTop_ = false;
    bool keysLit_ = false;
    bool keysEnabled_ = true;
    int frequency_ = 0;
    QString sMeter_;
    QString mode_ = QStringLiteral("Mode");
    QString filter_ = QStringLiteral("Filter");
    QString att_ = QStringLiteral("Att");
    QString pre_ = QStringLiteral("Pre");
    int vfo_ = 0;
    QString caption_;
    QPoint position_;
    WindowRect window_;
};

}  // namespace olvane
