/*
 * Tests WAV reading and writing and the naming of audio files. Helpers build RIFF bytes by hand:
 * little-endian integers, chunks with their length prefix, the RIFF wrapper and "fmt " bodies, so
 * each test can state exact layouts. The WaveFormat tests parse fmt bodies and check their
 * consistency. The WavWriter tests check that the 58-byte layout stays current after every write,
 * that Append continues a file in its own format, and that writing stops near 4 GB. The WavReader
 * tests cover its result codes, sizes that claim too much, and choosing a part by offset and
 * length.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QtEndian>

#include "audio/AudioFileName.h"
#include "audio/WavFile.h"
#include "support/TestAlsa.h"
#include "support/TestFolder.h"

namespace olvane {
namespace {

using test::TestAlsa;
using test::TestFolder;

QByteArray le16(quint16 v) {
    QByteArray b(2, '\0');
    qToLittleEndian<quint16>(v, b.data());
    return b;
}
QByteArray le32(quint32 v) {
    QByteArray b(4, '\0');
    qToLittleEndian<quint32>(v, b.data());
    return b;
}
quint32 u32At(const QByteArray& b, int at) {
    return qFromLittleEndian<quint32>(b.constData() + at);
}
// A chunk is its four-byte id, a 32-bit body length and the body; no pad byte is added, so a
// caller adds one after an odd body.
QByteArray chunk(const char* id, const QByteArray& body) {
    return QByteArray(id, 4) + le32(body.size()) + body;
}
QByteArray riff(const QByteArray& chunks) {
    // The RIFF size counts "WAVE" and the chunks, which is everything after the first 8 bytes.
    return "RIFF" + le32(4 + chunks.size()) + "WAVE" + chunks;
}
// A "fmt " body: tag, channels, rate, byte rate, block align, bits.
QByteArray fmt(quint16 tag, quint16 channels, quint32 rate, quint16 block, quint16 bits) {
    // The byte rate is always rate times block align, so every built format has a matching byte
    // rate.
    return le16(tag) + le16(channels) + le32(rate) + le32(rate * block) + le16(block) + le16(bits);
}
QByteArray pcm8Mono() {
    // The 18-byte form, 16 bytes plus a zero extra size; WaveFormat::Default must serialize to
    // exactly this.
    return fmt(1, 1, 11025, 1, 8) + le16(0);
}
// The 40-byte extensible form of 16-bit stereo PCM.
QByteArray extensibleStereo16() {
    const char guid[] = "\x01\x00\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71";
    // After the 18 bytes come the valid bits, the channel mask and a 16-byte subformat id, 22
    // extra bytes, which makes 40 in all.
    return fmt(0xFFFE, 2, 48000, 4, 16) + le16(22) + le16(16) + le32(3) + QByteArray(guid, 16);
}

// Only ".wav" or ".WAV" count as an extension, so "a.Wav" gains ".WAV". "auto" in any case, or an
// empty name, becomes "AUTO". Path never doubles the slash, and Folder returns the second argument
// only when the first is empty.
TEST(AudioFileNameTest, TheNamingRuleAndThePath) {
    const struct {
        const char* typed;
        const char* applied;
    } cases[] = {
        {"test", "test.WAV"},   {"Test.wav", "Test.wav"}, {"x.WAV", "x.WAV"},
        {"auto", "AUTO"},       {"AUTO", "AUTO"},         {"", "AUTO"},
        {"a.Wav", "a.Wav.WAV"},
    };
    for (const auto& c : cases) EXPECT_EQ(AudioFileName::Apply(c.typed), c.applied) << c.typed;

    EXPECT_EQ(AudioFileName::Path("/data", "a.WAV"), "/data/a.WAV");
    EXPECT_EQ(AudioFileName::Path("/data/", "a.WAV"), "/data/a.WAV");
    EXPECT_EQ(AudioFileName::Folder("", "/data/"), "/data/");
    EXPECT_EQ(AudioFileName::Folder("/rec", "/data/"), "/rec");
}

// The automatic name is the prefix followed by a two-digit year, month, day, hour, minute and
// second; UniqueAutomatic adds "-1", then "-2", until the name is free in the folder.
TEST(AudioFileNameTest, AutomaticNamesAddANumberOnlyOnACollision) {
    TestFolder folder;
    const QDateTime when(QDate(2025, 3, 14), QTime(18, 30, 5));
    EXPECT_EQ(AudioFileName::Automatic(when), "VXN250314183005.WAV");
    EXPECT_EQ(AudioFileName::UniqueAutomatic(folder.Data(), when), "VXN250314183005.WAV");
    folder.Write("VXN250314183005.WAV", "x");
    EXPECT_EQ(AudioFileName::UniqueAutomatic(folder.Data(), when), "VXN250314183005-1.WAV");
    folder.Write("VXN250314183005-1.WAV", "x");
    EXPECT_EQ(AudioFileName::UniqueAutomatic(folder.Data(), when), "VXN250314183005-2.WAV");
}

// A consistent format needs nonzero channels, rate and block align, and a block align equal to
// channels times bytes per sample: 16-bit stereo needs 4, so 2 fails, and 8-bit mono needs 1, so 2
// fails. Details prints the rate in kHz with three decimals.
TEST(WaveFormatTest, ConsistencyAndTexts) {
    const struct {
        QByteArray bytes;
        bool consistent;
        const char* details;
    } cases[] = {
        {pcm8Mono(), true, "11.025 kHz, 8 Bit, Mono"},
        {fmt(1, 2, 44100, 4, 16) + le16(0), true, "44.100 kHz, 16 Bit, Stereo"},
        {extensibleStereo16(), true, "48.000 kHz, 16 Bit, Stereo"},
        {fmt(1, 1, 11025, 0, 8) + le16(0), false, nullptr},         // block align 0
        {fmt(1, 0, 11025, 1, 8) + le16(0), false, nullptr},         // no channels
        {fmt(1, 1, 0, 1, 8) + le16(0), false, nullptr},             // no rate
        {fmt(1, 1, 11025, 2, 8) + le16(0), false, nullptr},         // block align not one sample
        {fmt(1, 2, 11025, 2, 16) + le16(0), false, nullptr},        // two channels of 16 bits in 2
        {fmt(1, 1, 8000, 2, 16), true, "8.000 kHz, 16 Bit, Mono"},  // 16-byte form
    };
    for (const auto& c : cases) {
        const std::optional<WaveFormat> f = WaveFormat::FromBytes(c.bytes);
        ASSERT_TRUE(f.has_value());
        EXPECT_EQ(f->IsConsistent(), c.consistent) << c.bytes.toHex().constData();
        if (c.details) {
            EXPECT_EQ(f->TagName(), "PCM");
            EXPECT_EQ(f->Details(), c.details);
        }
    }
    EXPECT_EQ(WaveFormat::Default().ToBytes(), pcm8Mono());
    EXPECT_EQ(WaveFormat::Pcm(11025, 8, 1), WaveFormat::Default());
    // Fewer than 16 bytes cannot hold a format.
    EXPECT_FALSE(WaveFormat::FromBytes(QByteArray(15, '\1')).has_value());
    // The extra size claims 4 bytes that are not there.
    EXPECT_FALSE(WaveFormat::FromBytes(fmt(1, 1, 8000, 1, 8) + le16(4)).has_value());
}

class WavFileTest : public ::testing::Test {
protected:
    QString Path(const char* name) const { return folder.Path(name); }
    void Write(const char* name, const QByteArray& bytes) const { folder.Write(name, bytes); }
    QByteArray Read(const char* name) const { return folder.Read(name); }
    TestFolder folder;
};

// The program's layout, with every size current after each buffer (what a crash leaves).
TEST_F(WavFileTest, TheWriterKeepsTheLayoutAndItsSizesCurrent) {
    const QByteArray audio = TestAlsa::Samples(3000);
    WavWriter writer;
    ASSERT_EQ(writer.Create(Path("r.wav"), WaveFormat::Default()), 0);
    // The file is read while the writer is still open, so each check sees what a crash would leave
    // after that buffer.
    for (int part = 0; part < 3; ++part) {
        ASSERT_EQ(writer.Write(audio.constData() + part * 1000, 1000), 1000);
        const QByteArray file = Read("r.wav");  // the writer is still open
        const quint32 data = 1000 * (part + 1);
        ASSERT_EQ(file.size(), 58 + data);
        EXPECT_EQ(file.left(4), "RIFF");
        // Offsets are 12 for the RIFF header, plus 26 for the fmt chunk gives 38, plus 12 for fact
        // gives 50, and plus 8 for the data header gives 58.
        EXPECT_EQ(u32At(file, 4), file.size() - 8);
        EXPECT_EQ(file.mid(8, 8), "WAVEfmt ");
        EXPECT_EQ(u32At(file, 16), 18u);
        EXPECT_EQ(file.mid(20, 18), pcm8Mono());
        EXPECT_EQ(file.mid(38, 8), QByteArray("fact") + le32(4));
        // The fact chunk holds the sample count, which for 8-bit mono equals the data size.
        EXPECT_EQ(u32At(file, 46), data);  // samples: one byte each
        EXPECT_EQ(file.mid(50, 4), "data");
        EXPECT_EQ(u32At(file, 54), data);
        EXPECT_EQ(file.mid(58), audio.left(data));
    }
    writer.Close();

    WavReader reader;
    ASSERT_EQ(reader.Open(Path("r.wav")), 0);
    EXPECT_EQ(reader.Format(), WaveFormat::Default());
    QByteArray back(4000, '\0');
    // Asking for 4000 bytes returns 3000, because reading stops at the end of the data.
    EXPECT_EQ(reader.Read(back.data(), 4000), 3000);
    EXPECT_EQ(back.left(3000), audio);
}

// Each file must give one result code. The 300-byte fmt is too large, and an fmt that claims 40
// bytes but holds 18 is short. An empty data chunk and a missing data chunk give different codes.
TEST_F(WavFileTest, ReaderResults) {
    const QByteArray data = chunk("data", QByteArray(100, 'a'));
    const struct {
        QByteArray file;
        int result;
    } cases[] = {
        {riff(chunk("fmt ", pcm8Mono()) + data), WavReader::kOk},
        {"RIFX" + le32(4) + "WAVE", WavReader::kNotWave},
        {"RIFF" + le32(4) + "AVI ", WavReader::kNotWave},
        {riff(data), WavReader::kNoFormat},
        {riff(chunk("fmt ", QByteArray(300, '\1')) + data), WavReader::kFormatTooLarge},
        {riff("fmt " + le32(40) + pcm8Mono()), WavReader::kShortFormat},
        {riff(chunk("fmt ", pcm8Mono())), WavReader::kNoData},
        {riff(chunk("fmt ", pcm8Mono()) + chunk("data", {})), WavReader::kEmptyData},
        // zero or inconsistent channels, rate, block align: never a division by zero
        {riff(chunk("fmt ", fmt(1, 1, 11025, 0, 8) + le16(0)) + data), WavReader::kNoFormat},
        {riff(chunk("fmt ", fmt(1, 0, 11025, 1, 8) + le16(0)) + data), WavReader::kNoFormat},
        {riff(chunk("fmt ", fmt(1, 1, 0, 1, 8) + le16(0)) + data), WavReader::kNoFormat},
        // other chunks are skipped, "fmt " may come late, odd chunks are padded
        {riff(chunk("LIST", "abc") + '\0' + chunk("fmt ", pcm8Mono()) + data), WavReader::kOk},
        {riff(chunk("fmt ", extensibleStereo16()) + data), WavReader::kOk},
    };
    int line = 0;
    for (const auto& c : cases) {
        Write("f.wav", c.file);
        WavReader reader;
        // line numbers the cases from 0 in the failure message.
        EXPECT_EQ(reader.Open(Path("f.wav")), c.result) << "case " << line;
        ++line;
    }
    WavReader reader;
    EXPECT_EQ(reader.Open(Path("missing.wav")), WavReader::kCannotOpen);
}

TEST_F(WavFileTest, TheExtensibleFormatReadsAsPcm) {
    Write("x.wav", riff(chunk("fmt ", extensibleStereo16()) + chunk("data", QByteArray(40, 'b'))));
    WavReader reader;
    ASSERT_EQ(reader.Open(Path("x.wav")), 0);
    // The extensible tag is read as PCM, with 16 container bits taken from the extensible body.
    EXPECT_TRUE(reader.Format().IsPcm());
    EXPECT_EQ(reader.Format().channels, 2);
    EXPECT_EQ(reader.Format().samplesPerSec, 48000u);
    EXPECT_EQ(reader.Format().ContainerBits(), 16);
    EXPECT_EQ(reader.Length(), 40);
}

TEST_F(WavFileTest, ADataSizePastTheEndIsCutAtTheEnd) {
    // A recording cut short before its sizes were written: the sizes claim more than is there.
    Write("cut.wav", "RIFF" + le32(0xFFFFFFF0) + "WAVE" + chunk("fmt ", pcm8Mono()) + "data" +
                         le32(0x7FFFFFF0) + QByteArray(777, 'c'));
    WavReader reader;
    // The claimed sizes are cut to the bytes actually there, so both the data size and the length
    // are 777.
    ASSERT_EQ(reader.Open(Path("cut.wav")), 0);
    EXPECT_EQ(reader.DataSize(), 777);
    EXPECT_EQ(reader.Length(), 777);
}

// Offset and length are in bytes, and a length of 0 means to the end. A length past the end is cut
// at the end, and an offset at or past the end gives result 8. After the chosen part, Read returns
// 0.
TEST_F(WavFileTest, OffsetAndLengthChooseThePartToPlay) {
    const QByteArray audio = TestAlsa::Samples(20000);
    Write("p.wav", riff(chunk("fmt ", pcm8Mono()) + chunk("data", audio)));
    const struct {
        qint64 offset, length;
        int result;
        qint64 from, count;
    } cases[] = {
        {10000, 0, 0, 10000, 10000}, {10000, 5000, 0, 10000, 5000}, {0, 0, 0, 0, 20000},
        {0, 99999, 0, 0, 20000},     {20000, 0, 8, 0, 0},           {25000, 0, 8, 0, 0},
    };
    for (const auto& c : cases) {
        WavReader reader;
        ASSERT_EQ(reader.Open(Path("p.wav"), c.offset, c.length), c.result) << c.offset;
        if (c.result) continue;
        QByteArray got(30000, '\0');
        const qint64 n = reader.Read(got.data(), got.size());
        EXPECT_EQ(n, c.count);
        EXPECT_EQ(got.left(n), audio.mid(c.from, c.count));
        EXPECT_EQ(reader.Read(got.data(), got.size()), 0);
    }
    // Offsets fall on whole frames: 16-bit stereo moves in blocks of 4 bytes.
    Write("s.wav", riff(chunk("fmt ", fmt(1, 2, 8000, 4, 16) + le16(0)) + chunk("data", audio)));
    WavReader reader;
    // The offset 10001 is rounded down to 10000 and the length 4999 down to 4996, both multiples
    // of the 4-byte block.
    ASSERT_EQ(reader.Open(Path("s.wav"), 10001, 4999), 0);
    EXPECT_EQ(reader.StartOffset(), 10000);
    EXPECT_EQ(reader.Length(), 4996);
}

TEST_F(WavFileTest, AppendContinuesTheFileInItsOwnFormat) {
    const QByteArray first = TestAlsa::Samples(4000, 1);
    const QByteArray more = TestAlsa::Samples(400, 2);
    {
        WavWriter writer;
        ASSERT_EQ(writer.Create(Path("a.wav"), WaveFormat::Pcm(8000, 16, 2)), 0);
        writer.Write(first.constData(), first.size());
    }
    WavWriter writer;
    WaveFormat format;  // the default: the file's own must come back
    // Append overwrites the default format with the file's own.
    ASSERT_EQ(writer.Append(Path("a.wav"), &format), 0);
    EXPECT_EQ(format, WaveFormat::Pcm(8000, 16, 2));
    EXPECT_EQ(writer.WriteOffset(), 58 + 4000);
    ASSERT_EQ(writer.Write(more.constData(), more.size()), 400);
    writer.Close();
    const QByteArray file = Read("a.wav");
    EXPECT_EQ(u32At(file, 4), file.size() - 8);
    // The fact count is in frames: 4400 bytes over 4-byte frames makes 1100.
    EXPECT_EQ(u32At(file, 46), 4400u / 4);
    EXPECT_EQ(u32At(file, 54), 4400u);
    EXPECT_EQ(file.mid(58), first + more);

    // A file of another program's layout keeps its header: only its sizes follow.
    const QByteArray foreign = riff(chunk("fmt ", fmt(1, 1, 8000, 1, 8)) + chunk("data", "xyz"));
    Write("f.wav", foreign);
    ASSERT_EQ(writer.Append(Path("f.wav"), &format), 0);
    EXPECT_EQ(format, WaveFormat::Pcm(8000, 8, 1));
    writer.Write("12", 2);
    writer.Close();
    const QByteArray grown = Read("f.wav");
    // The WAVE id and the fmt chunk stay byte for byte as they were.
    EXPECT_EQ(grown.mid(8, 32), foreign.mid(8, 32));
    EXPECT_EQ(u32At(grown, 4), grown.size() - 8);
    // The 3 existing bytes plus the 2 appended make 5.
    EXPECT_EQ(u32At(grown, 40), 5u);
    EXPECT_EQ(grown.mid(44), "xyz12");

    // Audio followed by another chunk is not continued: the chunk would end up inside it.
    Write("l.wav", riff(chunk("fmt ", pcm8Mono()) + chunk("data", "ab") + chunk("LIST", "info")));
    EXPECT_EQ(writer.Append(Path("l.wav"), &format), WavReader::kDataNotLast);
    EXPECT_EQ(writer.Append(Path("bad.wav"), &format), WavReader::kCannotOpen);
}

TEST_F(WavFileTest, TheWriterStopsBeforeTheSizesPassFourGigabytes) {
    // A sparse recording about 100 bytes short of the limit of 16-bit audio (whole frames
    // that keep the RIFF size within 32 bits).
    const qint64 room = WavWriter::kRiffSizeLimit + 8 - 58;
    // Rounded down to whole 2-byte frames.
    const qint64 limit = room - room % 2;
    {
        WavWriter writer;
        ASSERT_EQ(writer.Create(Path("big.wav"), WaveFormat::Pcm(8000, 16, 1)), 0);
    }
    {
        QFile file(Path("big.wav"));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        const qint64 data = limit - 101;  // an odd count: the last partial frame is dropped
        file.seek(4);
        file.write(le32(static_cast<quint32>(58 + data - 8)));
        file.seek(54);
        file.write(le32(static_cast<quint32>(data)));
        // Resizing makes the file long without writing gigabytes.
        ASSERT_TRUE(file.resize(58 + data));
    }
    WavWriter writer;
    WaveFormat format;
    ASSERT_EQ(writer.Append(Path("big.wav"), &format), 0);
    // Append drops the trailing odd byte, which leaves exactly 102 bytes of room.
    EXPECT_EQ(writer.DataBytes(), limit - 102);
    EXPECT_FALSE(writer.Full());
    const QByteArray audio(1000, 'z');
    // Of the 1000 bytes only the 102 that fit are written, which fills the file; any later write
    // returns 0.
    EXPECT_EQ(writer.Write(audio.constData(), audio.size()), 102);
    EXPECT_TRUE(writer.Full());
    EXPECT_EQ(writer.Write(audio.constData(), audio.size()), 0);
    EXPECT_EQ(writer.WriteOffset(), 58 + limit);
    writer.Close();

    QFile file(Path("big.wav"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray head = file.read(58);
    EXPECT_EQ(file.size(), 58 + limit);
    EXPECT_EQ(u32At(head, 4), static_cast<quint32>(file.size() - 8));
    EXPECT_EQ(u32At(head, 54), static_cast<quint32>(limit));
    WavReader reader;
    // Starting 4 bytes before the end leaves a length of 4.
    ASSERT_EQ(reader.Open(Path("big.wav"), limit - 4), 0);
    EXPECT_EQ(reader.Length(), 4);
}

}  // namespace
}  // namespace olvane
