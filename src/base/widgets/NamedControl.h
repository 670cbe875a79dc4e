#pragma once
// A control of a window created with its numeric identifier as object name, so that the
// window's code, its tests and its scripts find it by the number the program knows it by.

#include <QComboBox>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <utility>

namespace olvane {

template <class Control, class... Args>
Control* NamedControl(QWidget* parent, int id, Args&&... args) {
    auto* control = new Control(std::forward<Args>(args)..., parent);
    control->setObjectName(QString::number(id));
    return control;
}

inline QComboBox* NamedList(QWidget* parent, int id, const QStringList& items) {
    auto* combo = NamedControl<QComboBox>(parent, id);
    combo->addItems(items);
    return combo;
}

}  // namespace olvane
