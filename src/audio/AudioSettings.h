#pragma once
// AudioSettings: the keys of section "AudioRecorder". The switch, the format, the file name and
// the recorder's options live in the INI file; the folder and the device names are per user
// (the registry profile), as are the recorder window's rectangle. "Format" holds the format
// description as upper-case hexadecimal digits, like the INI's other byte values.

#include <QRect>
#include <QString>
#include <optional>

#include "WaveFormat.h"

namespace olvane {

class Services;

class AudioSettings {
public:
    static constexpr const char* kSection = "AudioRecorder";
    // "Abilitato" before the user has ever answered.
    static constexpr int kNeverConfigured = 2;

    explicit AudioSettings(Services& app) : app_(app) {}

    int Enabled(int defaultValue) const;
    void SetEnabled(int value);

    // The stored format; the default format when the stored one is not a usable PCM format;
    // nothing when none is stored.
    std::optional<WaveFormat> Format() const;
    void SetFormat(const WaveFormat& format);

    QString File() const;  // "AUTO" by default
    void SetFile(const QString& name);
    QString Folder() const;  // as stored; empty means the data folder
    void SetFolder(const QString& folder);
    // The folder the audio files go to: the stored one, else the data folder.
    QString EffectiveFolder() const;
    QString Input() const;
    void SetInput(const QString& name);
    QString Output() const;
    void SetOutput(const QString& name);
    bool Front() const;
    void SetFront(bool on);
    bool RecSql() const;
    void SetRecSql(bool on);

    // The recorder window's rectangle; nothing when "Top" and "Bottom" are both 0.
    std::optional<QRect> WindowRect() const;
    void SetWindowRect(const QRect& rect);

private:
    Services& app_;
};

}  // namespace olvane
