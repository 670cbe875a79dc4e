#pragma once
// Keeps the user's clicks and keys from starting a radio operation inside one that is waiting
// for the radio, without losing any of them. While the panel is busy (a radio exchange, a wait,
// a question or a queued request), a click, key or wheel turn aimed at a guarded window waits
// its turn in the panel's request queue and is delivered to its control once the window thread
// is back at its top level, in the order it came; from then on everything after it waits too
// until it was delivered, so nothing overtakes it. Typing into text fields and moving through
// lists never waits while nothing else does (Enter and Escape, which can press a button, wait
// like clicks). Modifier keys, the tuning keys F2..F9 and the PTT key always pass (they add up
// or key at once), and so do the exempt controls (Exit).

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace olvane {

class Panel;

class InputGate : public QObject {
    Q_OBJECT
public:
    explicit InputGate(Panel& panel, QObject* parent = nullptr) : QObject(parent), panel_(panel) {}

    // The input of this top-level window (and of everything inside it) waits its turn.
    void Guard(QWidget* window);
    // This control's input never waits.
    void Exempt(QWidget* control);
    // Events waiting to be delivered.
    int Waiting() const { return waiting_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // In a guarded window and not an exempt control.
    bool Guarded(const QWidget* widget) const;
    // The input that may pass even while the panel is busy and nothing waits.
    static bool PassesWhenFree(const QWidget* widget, const QEvent* event);
    void Defer(QWidget* target, const QEvent* event);

    Panel& panel_;
    QList<QPointer<QWidget>> guarded_;
    QList<QPointer<QWidget>> exempt_;
    int waiting_ = 0;
};

}  // namespace olvane
