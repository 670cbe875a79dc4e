#pragma once
// A topic of the DDE-style service: a name and its text items, found by name without regard to
// case. Setting an item's value reports the change through the topic's notifier (the server).

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "CMyStringItem.h"

namespace olvane {

class CMyTopic {
public:
    using Notifier = std::function<void(const CMyTopic&, const CMyStringItem&)>;

    CMyTopic(QString name, Notifier notify) : name_(std::move(name)), notify_(std::move(notify)) {}

    const QString& Name() const { return name_; }
    void AddItem(const QString& name, const QString& value = {}) {
        items_.emplace_back(name, value);
    }
    // The item of that name (case ignored), null when the topic has none.
    const CMyStringItem* Find(const QString& name) const;
    QStringList ItemNames() const;
    // Sets an item of the topic and notifies; an unknown name changes nothing.
    void Set(const QString& name, const QString& value);

private:
    QString name_;
    Notifier notify_;
    std::vector<CMyStringItem> items_;
};

}  // namespace olvane
