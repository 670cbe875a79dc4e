#pragma once
// A private ALSA configuration for tests without a sound card. It defines a capture device
// "olvane_capture" that reads a raw sample file the test made, a playback device
// "olvane_playback" that writes what it is given to a file, and "default" as the pair of them.
// Apply() points this process at it (ALSA_CONFIG_PATH, before PortAudio starts); Environment()
// gives the same to a program the test starts. Neither device has a clock: the engine holds
// them to real time.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QString>
#include <QTemporaryDir>

namespace olvane::test {

class TestAlsa {
public:
    static constexpr const char* kCapture = "olvane_capture";
    static constexpr const char* kPlayback = "olvane_playback";

    // folder: where the configuration and the two sample files go (a temporary one if empty).
    explicit TestAlsa(const QString& folder = {})
        : folder_(folder.isEmpty() ? temp_.path() : folder) {
        QDir().mkpath(folder_);
        WriteCapture({});
        QFile config(ConfigPath());
        config.open(QIODevice::WriteOnly);
        config.write(QStringLiteral("pcm.%1 {\n"
                                    "  type file\n"
                                    "  slave.pcm { type null }\n"
                                    "  file \"/dev/null\"\n"
                                    "  infile \"%2\"\n"
                                    "  format \"raw\"\n"
                                    "}\n"
                                    "pcm.%3 {\n"
                                    "  type file\n"
                                    "  slave.pcm { type null }\n"
                                    "  file \"%4\"\n"
                                    "  format \"raw\"\n"
                                    "}\n"
                                    "pcm.!default {\n"
                                    "  type asym\n"
                                    "  capture.pcm \"%1\"\n"
                                    "  playback.pcm \"%3\"\n"
                                    "}\n")
                         .arg(QLatin1String(kCapture), CaptureFile(), QLatin1String(kPlayback),
                              PlaybackFile())
                         .toLocal8Bit());
    }

    QString ConfigPath() const { return folder_ + "/asound.conf"; }
    QString CaptureFile() const { return folder_ + "/capture.raw"; }
    QString PlaybackFile() const { return folder_ + "/playback.raw"; }

    // The raw samples the capture device delivers (more than a test records: past their end
    // the device gives whatever its null slave has).
    void WriteCapture(const QByteArray& samples) const {
        QFile file(CaptureFile());
        file.open(QIODevice::WriteOnly);
        file.write(samples);
    }
    // What the playback device was given since it was last opened.
    QByteArray Played() const {
        QFile file(PlaybackFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void Apply() const {
        qputenv("ALSA_CONFIG_PATH", ConfigPath().toLocal8Bit());
        qputenv("JACK_NO_START_SERVER", "1");
    }
    QMap<QString, QString> Environment() const {
        return {{"ALSA_CONFIG_PATH", ConfigPath()}, {"JACK_NO_START_SERVER", "1"}};
    }

    // Sample bytes without a short period, so a shifted or repeated piece shows.
    static QByteArray Samples(qint64 size, quint32 seed = 1) {
        QByteArray bytes(size, Qt::Uninitialized);
        quint32 x = seed * 2654435761u + 12345u;
        for (qint64 i = 0; i < size; ++i) {
            x = x * 1103515245u + 12345u;
            bytes[i] = static_cast<char>(x >> 23);
        }
        return bytes;
    }

private:
    QTemporaryDir temp_;
    QString folder_;
};

}  // namespace olvane::test
