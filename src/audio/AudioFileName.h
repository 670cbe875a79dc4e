#pragma once
// The names of audio files: the naming rule for a typed name, the automatic name of a recording
// ("VXN" and the local date and time, "-1", "-2" ... only when that file already exists), the
// folder a file goes to and the full path.

#include <QDateTime>
#include <QString>

namespace olvane::AudioFileName {

constexpr const char* kAuto = "AUTO";

// "AUTO" in any case.
bool IsAuto(const QString& name);
// The rule applied when a file name is typed: empty becomes "AUTO", "AUTO" stays, a name
// without ".wav" or ".WAV" gets ".WAV".
QString Apply(const QString& typed);
// "VXN%y%m%d%H%M%S.WAV" of the local time.
QString Automatic(const QDateTime& local);
// The automatic name, with "-1", "-2" ... when a file of that name is in the folder.
QString UniqueAutomatic(const QString& folder, const QDateTime& local);
// The folder of the audio files: the stored one, or the data folder when it is empty.
QString Folder(const QString& stored, const QString& dataFolder);
// The folder, a separator when it has none at its end, and the name.
QString Path(const QString& folder, const QString& name);

}  // namespace olvane::AudioFileName
