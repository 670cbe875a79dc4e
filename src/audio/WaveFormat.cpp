/*
 * Builds, serialises, parses and judges the little-endian wave format description declared in the
 * header. Pcm derives block align and byte rate from rate, bits and channels. ToBytes writes the
 * 18 fixed bytes followed by the extra bytes, and FromBytes reads them back without checking
 * consistency. IsPcm decides whether the tag means linear PCM, and IsConsistent and TagName build
 * on it.
 */
#include "WaveFormat.h"

#include <QtEndian>

namespace olvane {

namespace {

// The sub-format of an extensible description that means linear PCM.
constexpr unsigned char kPcmSubFormat[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                             0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
constexpr int kExtensibleExtra = 22;  // valid bits, channel mask, sub-format

// Reads at a byte offset without a bounds check; FromBytes tests the array size before each read.
uint16_t u16(const QByteArray& b, int at) {
    return qFromLittleEndian<uint16_t>(b.constData() + at);
}
uint32_t u32(const QByteArray& b, int at) {
    return qFromLittleEndian<uint32_t>(b.constData() + at);
}

}  // namespace

WaveFormat WaveFormat::Pcm(uint32_t rate, uint16_t bits, uint16_t channels) {
    WaveFormat f;
    f.channels = channels;
    f.samplesPerSec = rate;
    f.bitsPerSample = bits;
    // Bits are rounded up to whole bytes for each channel: 12-bit stereo gives 2 * ((12 + 7) / 8)
    // = 4.
    f.blockAlign = static_cast<uint16_t>(channels * ((bits + 7) / 8));
    // With a 4-byte block at 11025 Hz this gives 44100 bytes a second.
    f.avgBytesPerSec = rate * f.blockAlign;
    return f;
}

QByteArray WaveFormat::ToBytes() const {
    // The fixed part starts zeroed, and the extra bytes are appended after it, so the result is 18
    // + extra.size() bytes.
    QByteArray out(kPcmSize, '\0');
    char* p = out.data();
    qToLittleEndian<uint16_t>(formatTag, p);
    qToLittleEndian<uint16_t>(channels, p + 2);
    qToLittleEndian<uint32_t>(samplesPerSec, p + 4);
    qToLittleEndian<uint32_t>(avgBytesPerSec, p + 8);
    qToLittleEndian<uint16_t>(blockAlign, p + 12);
    qToLittleEndian<uint16_t>(bitsPerSample, p + 14);
    qToLittleEndian<uint16_t>(static_cast<uint16_t>(extra.size()), p + 16);
    return out + extra;
}

std::optional<WaveFormat> WaveFormat::FromBytes(const QByteArray& bytes) {
    // Sixteen bytes is the fixed part without the extra size field; such a description is accepted
    // with no extra bytes.
    if (bytes.size() < 16) return std::nullopt;
    WaveFormat f;
    f.formatTag = u16(bytes, 0);
    f.channels = u16(bytes, 2);
    f.samplesPerSec = u32(bytes, 4);
    f.avgBytesPerSec = u32(bytes, 8);
    f.blockAlign = u16(bytes, 12);
    f.bitsPerSample = u16(bytes, 14);
    if (bytes.size() >= 18) {
        const int extraSize = u16(bytes, 16);
        // An extra size running past the end rejects the whole description: 18 + 22 fails against
        // a 30-byte array.
        if (18 + extraSize > bytes.size()) return std::nullopt;
        f.extra = bytes.mid(18, extraSize);
    }
    return f;
}

bool WaveFormat::IsPcm() const {
    if (formatTag == kPcmTag) return true;
    // The 16-byte sub-format starts 6 bytes into the extra bytes, after the valid bits and the
    // channel mask, so at least 22 extra bytes keep the comparison inside the array.
    return formatTag == kExtensibleTag && extra.size() >= kExtensibleExtra &&
           std::equal(std::begin(kPcmSubFormat), std::end(kPcmSubFormat),
                      reinterpret_cast<const unsigned char*>(extra.constData()) + 6);
}

bool WaveFormat::IsConsistent() const {
    // These three values are checked for every tag; a non-PCM format passes once none of them is
    // zero.
    if (channels == 0 || samplesPerSec == 0 || blockAlign == 0) return false;
    if (!IsPcm()) return true;
    if (bitsPerSample < 8 || bitsPerSample > 32) return false;
    // For example, 16-bit stereo needs a block align of 4, and 24 bits in a 4-byte container fails
    // here.
    return blockAlign == channels * ((bitsPerSample + 7) / 8);
}

QString WaveFormat::TagName() const {
    if (IsPcm()) return QStringLiteral("PCM");
    // The tag becomes four upper-case hexadecimal digits padded with zeros, so a non-PCM
    // extensible format shows "0xFFFE".
    return QStringLiteral("0x") +
           QStringLiteral("%1").arg(formatTag, 4, 16, QLatin1Char('0')).toUpper();
}

QString WaveFormat::Details() const {
    const QString channelText = channels == 1   ? QStringLiteral("Mono")
                                : channels == 2 ? QStringLiteral("Stereo")
                                                : QStringLiteral("%1 Channels").arg(channels);
    // The rate is split into thousands and a three-digit remainder padded with zeros: 11025 gives
    // "11.025" and 8000 gives "8.000".
    return QStringLiteral("%1.%2 kHz, %3 Bit, %4")
        .arg(samplesPerSec / 1000)
        .arg(samplesPerSec % 1000, 3, 10, QLatin1Char('0'))
        .arg(bitsPerSample)
        .arg(channelText);
}

}  // namespace olvane
