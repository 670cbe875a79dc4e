#pragma once
// Holds the writes to one settings file (the INI file or the profile) in memory while it lives,
// and writes them at its end in one atomic replacement, when anything changed. Reads of that
// file see the held writes. Batches of one file nest; the outermost writes. What was on disk
// before stays there until then, so a crash meanwhile loses only the batch's own writes. Used
// for the shutdown, which changes many settings at once.

#include <QString>

namespace olvane {

class SettingsBatch {
public:
    explicit SettingsBatch(const QString& path);
    ~SettingsBatch();
    SettingsBatch(const SettingsBatch&) = delete;
    SettingsBatch& operator=(const SettingsBatch&) = delete;

private:
    QString path_;
};

}  // namespace olvane
