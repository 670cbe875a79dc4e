/*
 * Keeps the candidate formats that both devices accept, and holds the window's answer. Choose
 * records a pick while the window runs; Run restores the current format when the window is not
 * accepted.
 */
#include "FormatChooser.h"

#include "base/DialogHost.h"

namespace olvane {

QList<WaveFormat> FormatChooser::Candidates() {
    QList<WaveFormat> list;
    // 7 rates × 2 widths × 2 channel counts give 28 candidates, ordered by rate, then bits, then
    // channels.
    for (uint32_t rate : {8000u, 11025u, 16000u, 22050u, 32000u, 44100u, 48000u})
        for (uint16_t bits : {8, 16})
            for (uint16_t channels : {1, 2}) list.append(WaveFormat::Pcm(rate, bits, channels));
    return list;
}

FormatChooser::FormatChooser(AudioBackend& backend, int inputDevice, int outputDevice,
                             const WaveFormat& current, QString title)
    : title_(std::move(title)), current_(current), chosen_(current) {
    for (const WaveFormat& format : Candidates())
        if (backend.Supports(inputDevice, true, format) &&
            backend.Supports(outputDevice, false, format))
            formats_.append(format);
}

QStringList FormatChooser::Attributes() const {
    QStringList texts;
    for (const WaveFormat& format : formats_) texts << format.Details();
    return texts;
}

int FormatChooser::CurrentIndex() const {
    return static_cast<int>(formats_.indexOf(current_));
}

void FormatChooser::Choose(int index) {
    // An out-of-range index, such as -1 from an empty list, changes nothing.
    if (index < 0 || index >= formats_.size()) return;
    chosen_ = formats_[index];
    result_ = chosen_ == current_ ? kSame : kNew;
}

int FormatChooser::Run(DialogHost& host) {
    result_ = kCancelled;
    chosen_ = current_;
    // If the window is accepted without any Choose, the result stays kCancelled.
    if (host.Run(*this, kDialogRejected) != kDialogAccepted) {
        result_ = kCancelled;
        chosen_ = current_;
    }
    return result_;
}

}  // namespace olvane
