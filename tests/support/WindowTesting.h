#pragma once
// Helpers of the window tests: a control found by its identifier, and an action run on the
// next modal window once its own event loop is up.

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QtTest>
#include <functional>

namespace olvane::test {

template <class T = QWidget>
T* control(QWidget* window, int id) {
    return window->findChild<T*>(QString::number(id));
}

inline void whenModal(std::function<void(QWidget*)> action) {
    QTimer::singleShot(0, qApp, [action] {
        QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
        action(QApplication::activeModalWidget());
    });
}

}  // namespace olvane::test
