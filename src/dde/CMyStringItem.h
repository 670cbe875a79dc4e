#pragma once
// One text item of a topic of the DDE-style service: its name and its current value. Setting
// the value goes through the topic, which tells the server so that advised callers hear of it.

#include <QString>

namespace olvane {

class CMyStringItem {
public:
    CMyStringItem(QString name, QString value) : name_(std::move(name)), value_(std::move(value)) {}

    const QString& Name() const { return name_; }
    const QString& Value() const { return value_; }
    void SetValue(const QString& value) { value_ = value; }

private:
    QString name_;
    QString value_;
};

}  // namespace olvane
