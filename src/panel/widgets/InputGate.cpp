#include "InputGate.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <memory>

#include "KeyFilter.h"
#include "panel/Panel.h"

namespace olvane {

namespace {

bool isKey(const QEvent* event) {
    return event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
}

// Keys that never wait: modifiers (they change nothing by themselves, and the tuning keys read
// Shift), the tuning keys, which add their steps up, and the PTT key, which keys at once.
bool alwaysPasses(const QKeyEvent* key) {
    switch (key->key()) {
        case Qt::Key_Shift:
        case Qt::Key_Alt:
        case Qt::Key_Meta:
        case Qt::Key_CapsLock:
            return true;
        default:
            return (key->key() >= Qt::Key_F2 && key->key() <= Qt::Key_F9) ||
                   KeyFilter::VirtualKeyOf(key->key()) != 0;
    }
}

// Keys with which a text field or a list can press a button or close a window.
bool actsBeyondTheField(const QKeyEvent* key) {
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
           key->key() == Qt::Key_Escape;
}

// The widget itself or one of its two nearest ancestors as a T (the viewport and the scroll
// bars of a scroll area are its children).
template <class T>
const T* within(const QWidget* widget) {
    for (int level = 0; widget && level < 3; ++level, widget = widget->parentWidget())
        if (const T* found = qobject_cast<const T*>(widget)) return found;
    return nullptr;
}

bool isTextField(const QWidget* widget) {
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) return !edit->isReadOnly();
    if (qobject_cast<const QAbstractSpinBox*>(widget)) return true;
    if (const auto* text = within<QTextEdit>(widget)) return !text->isReadOnly();
    if (const auto* plain = within<QPlainTextEdit>(widget)) return !plain->isReadOnly();
    return false;
}

}  // namespace

void InputGate::Guard(QWidget* window) {
    if (window) guarded_.append(window);
}

void InputGate::Exempt(QWidget* control) {
    if (control) exempt_.append(control);
}

bool InputGate::Guarded(const QWidget* widget) const {
    const QWidget* window = widget->window();
    bool guarded = false;
    for (const QPointer<QWidget>& w : guarded_) guarded = guarded || w == window;
    if (!guarded) return false;
    for (const QPointer<QWidget>& exempt : exempt_)
        if (exempt && (exempt == widget || exempt->isAncestorOf(widget))) return false;
    return true;
}

bool InputGate::PassesWhenFree(const QWidget* widget, const QEvent* event) {
    const bool text = isTextField(widget);
    const bool list = !text && within<QAbstractItemView>(widget) != nullptr;
    if (!text && !list) return false;
    if (isKey(event)) return !actsBeyondTheField(static_cast<const QKeyEvent*>(event));
    switch (event->type()) {
        case QEvent::Wheel:
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
            // The caret and the selection; a right click can open a menu or a dialog.
            return static_cast<const QMouseEvent*>(event)->button() == Qt::LeftButton;
        case QEvent::MouseButtonDblClick:
            // A double click on a list item can carry out the item.
            return text && static_cast<const QMouseEvent*>(event)->button() == Qt::LeftButton;
        default:
            return false;
    }
}

bool InputGate::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::ContextMenu:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            break;
        default:
            return false;
    }
    // Only what comes from the user: a delivered event (and its copies for the parents) is sent
    // by the program, not spontaneous.
    if (!event->spontaneous() || !watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (!Guarded(widget)) return false;
    if (isKey(event) && alwaysPasses(static_cast<QKeyEvent*>(event))) return false;
    if (event->type() == QEvent::MouseMove) {
        // A drag whose press waits goes on waiting behind it; hovering never waits.
        if (waiting_ == 0 || static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton)
            return false;
    } else if (waiting_ == 0 && (panel_.Requests().Idle() || PassesWhenFree(widget, event))) {
        return false;
    }
    Defer(widget, event);
    return true;
}

void InputGate::Defer(QWidget* target, const QEvent* event) {
    ++waiting_;
    const std::shared_ptr<QEvent> copy(event->clone());
    const QPointer<InputGate> self(this);
    const QPointer<QWidget> to(target);
    panel_.Requests().Submit(
        [self, to, copy] {
            if (!self) return;
            --self->waiting_;
            // Delivered as the program's own event, so it passes here and reaches the control
            // and its parents as the user's would have.
            if (to) QCoreApplication::sendEvent(to, copy.get());
        },
        [self] {
            if (self) --self->waiting_;
        });
}

}  // namespace olvane
