/*
 * Searches the topic's items in order, ignoring case; the first item whose name matches is the one
 * read or set.
 */
#include "CMyTopic.h"

namespace olvane {

const CMyStringItem* CMyTopic::Find(const QString& name) const {
    for (const CMyStringItem& item : items_)
        if (item.Name().compare(name, Qt::CaseInsensitive) == 0) return &item;
    return nullptr;
}

QStringList CMyTopic::ItemNames() const {
    QStringList names;
    for (const CMyStringItem& item : items_) names << item.Name();
    return names;
}

void CMyTopic::Set(const QString& name, const QString& value) {
    for (CMyStringItem& item : items_) {
        if (item.Name().compare(name, Qt::CaseInsensitive) != 0) continue;
        item.SetValue(value);
        // The notifier sees the item after its new value is stored; a topic made without a
        // notifier still stores the value.
        if (notify_) notify_(*this, item);
        return;
    }
}

}  // namespace olvane
