#pragma once
// The drop-down lists of the list pages show their items and the current one without the
// signal of a user's choice: only what the user picks acts.

#include <QComboBox>
#include <QSignalBlocker>
#include <QStringList>

namespace olvane {

inline void ShowChoices(QComboBox* list, const QStringList& items, int current) {
    const QSignalBlocker quiet(list);
    QStringList shown;
    for (int i = 0; i < list->count(); ++i) shown << list->itemText(i);
    if (shown != items) {
        list->clear();
        list->addItems(items);
    }
    list->setCurrentIndex(current);
}

}  // namespace olvane
