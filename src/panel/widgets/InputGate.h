#pragma once
// Keeps the panel's clicks and keys from starting a second radio operation inside one that is
// waiting: while the panel is busy, mouse clicks and keys aimed at its windows are dropped
// (the wheel and the tuning keys still reach the panel, which adds their steps up and tunes
// once the radio is free). Exit and the window's own frame (move, minimise, close) always work.

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace olvane {

class Panel;

class InputGate : public QObject {
    Q_OBJECT
public:
    // Guards the top-level window `guarded` (and everything inside it); `always` stays usable.
    InputGate(Panel& panel, QWidget* guarded, QWidget* always, QObject* parent = nullptr)
        : QObject(parent), panel_(panel), guarded_(guarded), always_(always) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Panel& panel_;
    QPointer<QWidget> guarded_;
    QPointer<QWidget> always_;
};

}  // namespace olvane
