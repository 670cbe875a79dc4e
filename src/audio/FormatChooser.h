#pragma once
// FormatChooser: the core of the audio format window. It offers the PCM formats (8000 to 48000
// Hz, 8 or 16 bits, mono or stereo) that both chosen devices accept, starting on the current
// one, and ends with the engine's results: 0 a new format was taken, -1 the same format was
// chosen again, 1 cancelled (the old format stays).

#include <QList>
#include <QString>
#include <QStringList>

#include "AudioDevice.h"
#include "WaveFormat.h"

namespace olvane {

class DialogHost;

class FormatChooser {
public:
    static constexpr const char* kTitle = "Select audio format";
    static constexpr int kNew = 0;
    static constexpr int kSame = -1;
    static constexpr int kCancelled = 1;

    FormatChooser(AudioBackend& backend, int inputDevice, int outputDevice,
                  const WaveFormat& current, QString title = QString::fromLatin1(kTitle));

    const QString& Title() const { return title_; }
    const QList<WaveFormat>& Formats() const { return formats_; }
    // "PCM" for every format (the window's format list).
    QString TagName() const { return QStringLiteral("PCM"); }
    // The details text of each format, in the order of Formats().
    QStringList Attributes() const;
    // The current format's place in the list, -1 when the devices do not take it.
    int CurrentIndex() const;

    // OK on the format at index.
    void Choose(int index);
    int Result() const { return result_; }
    const WaveFormat& Chosen() const { return chosen_; }

    // Runs the window; the result.
    int Run(DialogHost& host);

    // The formats offered, before the devices are asked.
    static QList<WaveFormat> Candidates();

private:
    QString title_;
    WaveFormat current_;
    WaveFormat chosen_;
    QList<WaveFormat> formats_;
    int result_ = kCancelled;
};

}  // namespace olvane
