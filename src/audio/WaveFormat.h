#pragma once
// WaveFormat: the wave format description the audio engine records and plays in (format tag,
// channels, rate, byte rate, block align, sample size and the extra bytes), its 18-byte "fmt "
// form, the consistency rules that keep a bad header from reaching a division, and the texts
// the audio windows show for it ("PCM", "11.025 kHz, 8 Bit, Mono").

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

namespace olvane {

struct WaveFormat {
    static constexpr uint16_t kPcmTag = 1;
    static constexpr uint16_t kExtensibleTag = 0xFFFE;
    // The size of the description the engine writes and stores: the PCM form with its extra
    // size field (no extra bytes).
    static constexpr int kPcmSize = 18;
    // The largest "fmt " chunk a file may have to be read (the engine's format buffer).
    static constexpr int kBufferSize = 256;

    uint16_t formatTag = kPcmTag;
    uint16_t channels = 1;
    uint32_t samplesPerSec = 11025;
    uint32_t avgBytesPerSec = 11025;
    uint16_t blockAlign = 1;
    uint16_t bitsPerSample = 8;
    QByteArray extra;  // the bytes after the extra size field (its value is their count)

    // PCM, 1 channel, 11025 Hz, 8 bits.
    static WaveFormat Default() { return {}; }
    static WaveFormat Pcm(uint32_t rate, uint16_t bits, uint16_t channels);

    // The description as it stands in a file: 18 bytes and the extra bytes.
    QByteArray ToBytes() const;
    // A description of at least 16 bytes (a shorter one, or extra bytes running past the end,
    // gives nothing). Consistency is not checked here.
    static std::optional<WaveFormat> FromBytes(const QByteArray& bytes);

    // Linear PCM: tag 1, or the extensible tag with the PCM sub-format.
    bool IsPcm() const;
    // Channels, rate and block align are usable: none is zero and, for PCM, the block holds one
    // sample of every channel (bits rounded up to whole bytes, 8 to 32 bits).
    bool IsConsistent() const;
    // The bits of one sample as stored (the container size).
    int ContainerBits() const { return channels ? blockAlign * 8 / channels : 0; }

    // "PCM" for linear PCM, else the tag in hexadecimal.
    QString TagName() const;
    // "11.025 kHz, 8 Bit, Mono"
    QString Details() const;

    bool operator==(const WaveFormat& other) const = default;
};

}  // namespace olvane
