/*
 * Each accessor reads or writes one key of section "AudioRecorder" through Services, either in the
 * INI file (Ini()) or in the per-user profile (GetProfileString/GetProfileInt). Nothing is cached:
 * every call goes to the store, so a value written through one AudioSettings is seen by the next
 * read through any other.
 */
#include "AudioSettings.h"

#include "AudioFileName.h"
#include "CWaveDevice.h"
#include "base/Services.h"

namespace olvane {

namespace {

// Built once from kSection and shared by every accessor.
const QString kSectionName = QString::fromLatin1(AudioSettings::kSection);

QString key(const char* name) {
    return QString::fromLatin1(name);
}

}  // namespace

int AudioSettings::Enabled(int defaultValue) const {
    // The caller's default lets it tell a missing key apart: Start passes kNeverConfigured, the
    // others pass 1.
    return app_.Ini().GetInt(kSectionName, key("Abilitato"), defaultValue);
}

void AudioSettings::SetEnabled(int value) {
    app_.Ini().WriteInt(kSectionName, key("Abilitato"), value);
}

std::optional<WaveFormat> AudioSettings::Format() const {
    // A missing key gives nothing, unlike an unusable one, which gives the default format.
    if (!app_.Ini().HasKey(kSectionName, key("Format"))) return std::nullopt;
    const QByteArray text = app_.Ini().GetString(kSectionName, key("Format")).toLatin1();
    // Only a non-empty, even-length run of hex digits is decoded; e.g. "0A1" fails the length test
    // and leads to the default format.
    const bool hex = !text.isEmpty() && text.size() % 2 == 0 &&
                     std::all_of(text.begin(), text.end(), [](char c) { return isxdigit(c); });
    const std::optional<WaveFormat> format =
        hex ? WaveFormat::FromBytes(QByteArray::fromHex(text)) : std::nullopt;
    // A failed parse, a non-PCM format or an inconsistent one all become the default, so a present
    // key always yields some format.
    if (!format || !format->IsPcm() || !format->IsConsistent()) return WaveFormat::Default();
    return format;
}

void AudioSettings::SetFormat(const WaveFormat& format) {
    // Upper-case hex of ToBytes, the same form Format decodes.
    app_.Ini().WriteString(kSectionName, key("Format"),
                           QString::fromLatin1(format.ToBytes().toHex().toUpper()));
}

QString AudioSettings::File() const {
    return app_.Ini().GetString(kSectionName, key("AudioFile"),
                                QString::fromLatin1(AudioFileName::kAuto));
}

void AudioSettings::SetFile(const QString& name) {
    app_.Ini().WriteString(kSectionName, key("AudioFile"), name);
}

QString AudioSettings::Folder() const {
    // From the profile, with no default, so it is empty until set; EffectiveFolder maps empty to
    // the data folder.
    return app_.GetProfileString(kSectionName, key("AudioFolder"));
}

void AudioSettings::SetFolder(const QString& folder) {
    app_.WriteProfileString(kSectionName, key("AudioFolder"), folder);
}

QString AudioSettings::EffectiveFolder() const {
    return AudioFileName::Folder(Folder(), app_.ProgramFolder());
}

QString AudioSettings::Input() const {
    return app_.GetProfileString(kSectionName, key("AudioInput"),
                                 QString::fromLatin1(CWaveDevice::kDefaultName));
}

void AudioSettings::SetInput(const QString& name) {
    app_.WriteProfileString(kSectionName, key("AudioInput"), name);
}

QString AudioSettings::Output() const {
    return app_.GetProfileString(kSectionName, key("AudioOutput"),
                                 QString::fromLatin1(CWaveDevice::kDefaultName));
}

void AudioSettings::SetOutput(const QString& name) {
    app_.WriteProfileString(kSectionName, key("AudioOutput"), name);
}

bool AudioSettings::Front() const {
    return app_.Ini().GetInt(kSectionName, key("Front"), 0) != 0;
}

void AudioSettings::SetFront(bool on) {
    app_.Ini().WriteBool(kSectionName, key("Front"), on);
}

bool AudioSettings::RecSql() const {
    return app_.Ini().GetInt(kSectionName, key("RecSQL"), 0) != 0;
}

void AudioSettings::SetRecSql(bool on) {
    app_.Ini().WriteBool(kSectionName, key("RecSQL"), on);
}

std::optional<QRect> AudioSettings::WindowRect() const {
    const int top = app_.GetProfileInt(kSectionName, key("Top"), 0);
    const int bottom = app_.GetProfileInt(kSectionName, key("Bottom"), 0);
    // Only "Top" and "Bottom" decide whether a rectangle is stored; "Left" and "Right" are not
    // checked.
    if (top == 0 && bottom == 0) return std::nullopt;
    const int left = app_.GetProfileInt(kSectionName, key("Left"), 0);
    const int right = app_.GetProfileInt(kSectionName, key("Right"), 0);
    // "Right" and "Bottom" are one past the last pixel while QRect's corner is inclusive, hence
    // the -1: Left 10 and Right 110 give width 100.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

void AudioSettings::SetWindowRect(const QRect& rect) {
    app_.WriteProfileInt(kSectionName, key("Top"), rect.top());
    // top + height is one past the last row, matching the -1 in WindowRect.
    app_.WriteProfileInt(kSectionName, key("Bottom"), rect.top() + rect.height());
    app_.WriteProfileInt(kSectionName, key("Left"), rect.left());
    app_.WriteProfileInt(kSectionName, key("Right"), rect.left() + rect.width());
}

}  // namespace olvane
