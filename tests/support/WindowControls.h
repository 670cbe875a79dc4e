#pragma once
// Window tests find a control by the identifier it is named with.

#include <QString>
#include <QWidget>

namespace olvane::test {

template <class T = QWidget>
T* control(QWidget* window, int id) {
    return window->findChild<T*>(QString::number(id));
}

}  // namespace olvane::test
