#pragma once
// A temporary data folder and config folder for one test, with helpers to read and write the
// files the program keeps there.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include "QtPrinters.h"

namespace olvane::test {

class TestFolder {
public:
    TestFolder() : data_(root_.path() + "/data/"), config_(root_.path() + "/config") {
        QDir().mkpath(data_);
        QDir().mkpath(config_);
    }
    const QString& Data() const { return data_; }
    const QString& Config() const { return config_; }
    QString Path(const QString& name) const { return data_ + name; }

    void Write(const QString& name, const QByteArray& bytes) const {
        QFile f(Path(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    QByteArray Read(const QString& name) const {
        QFile f(name.startsWith('/') ? name : Path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    bool Exists(const QString& name) const { return QFile::exists(Path(name)); }
    // Arguments that point a COlvaneApp at these folders.
    QStringList Arguments() const {
        return {"olvane", "--data-dir", data_, "--config-dir", config_};
    }

private:
    QTemporaryDir root_;
    QString data_;
    QString config_;
};

}  // namespace olvane::test
