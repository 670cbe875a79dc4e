#include "TextLines.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "Cp1252.h"

namespace olvane {

namespace {

const QByteArray kByteOrderMark("\xEF\xBB\xBF");

QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// A byte that is not part of valid UTF-8 is kept as a lone low surrogate U+DC80..U+DCFF, which no
// valid text holds, so that writing the text gives back the very bytes read.
constexpr char16_t kRawByteBase = 0xDC00;

bool isRawByte(char16_t unit) {
    return unit >= 0xDC80 && unit <= 0xDCFF;
}

// The length of the valid UTF-8 sequence at i, 0 when there is none.
qsizetype utf8Sequence(const QByteArray& bytes, qsizetype i, char32_t* code) {
    const auto at = [&](qsizetype k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = at(i);
    if (lead < 0x80) {
        *code = lead;
        return 1;
    }
    qsizetype length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    if (i + length > bytes.size()) return 0;
    for (qsizetype k = 1; k < length; ++k) {
        if ((at(i + k) & 0xC0) != 0x80) return 0;
        value = value << 6 | (at(i + k) & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    *code = value;
    return length;
}

QString fromUtf8KeepingRawBytes(const QByteArray& bytes) {
    QString text;
    text.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        char32_t code = 0;
        const qsizetype length = utf8Sequence(bytes, i, &code);
        if (length == 0) {
            text.append(QChar(kRawByteBase + static_cast<unsigned char>(bytes[i])));
            ++i;
            continue;
        }
        if (code > 0xFFFF)
            text.append(QChar::fromUcs4(code));
        else
            text.append(QChar(static_cast<char16_t>(code)));
        i += length;
    }
    return text;
}

QByteArray toUtf8KeepingRawBytes(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        // A raw byte is lone (a high surrogate before it would make it a character).
        const bool raw = i < text.size() && isRawByte(text[i].unicode()) &&
                         (i == 0 || !text[i - 1].isHighSurrogate());
        if (!raw && i < text.size()) continue;
        bytes += QStringView(text).mid(start, i - start).toUtf8();
        if (raw) bytes += static_cast<char>(text[i].unicode() - kRawByteBase);
        start = i + 1;
    }
    return bytes;
}

}  // namespace

QString SizeText(qint64 bytes) {
    static const char* const kUnits[] = {"GiB", "MiB", "KiB"};
    qint64 unit = qint64{1} << 30;
    for (const char* name : kUnits) {
        if (bytes >= unit) {
            const QString number = bytes % unit == 0
                                       ? QString::number(bytes / unit)
                                       : QString::number(double(bytes) / double(unit), 'f', 1);
            return number + QLatin1Char(' ') + QLatin1String(name);
        }
        unit >>= 10;
    }
    return QStringLiteral("%1 bytes").arg(bytes);
}

QString DecodeText(const QByteArray& bytes) {
    if (bytes.startsWith(kByteOrderMark))
        return fromUtf8KeepingRawBytes(bytes.mid(kByteOrderMark.size()));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? fromCp1252(bytes) : text;
}

QString DecodeWindowsText(const QByteArray& bytes) {
    if (bytes.startsWith(kByteOrderMark))
        return fromUtf8KeepingRawBytes(bytes.mid(kByteOrderMark.size()));
    return fromCp1252(bytes);
}

QByteArray EncodeText(const QString& text) {
    if (FitsCp1252(text)) return toCp1252(text);
    return kByteOrderMark + toUtf8KeepingRawBytes(text);
}

QStringList SplitTextLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\n') && c != QLatin1Char('\r')) continue;
        lines.append(text.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < size && text[i + 1] == QLatin1Char('\n')) ++i;
        start = i + 1;
    }
    if (start < size) lines.append(text.mid(start));
    return lines;
}

FileBytes ReadFileBytes(const QString& path, qint64 limit) {
    FileBytes result;
    const QByteArray name = QFile::encodeName(path);
    // Only a regular file is opened at all: opening a FIFO waits for a writer, and opening a
    // serial device may switch its lines.
    struct stat info {};
    if (::stat(name.constData(), &info) != 0) {
        result.outcome = errno == ENOENT ? FileBytes::kMissing : FileBytes::kFailed;
        result.error = systemError();
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.outcome = FileBytes::kNotRegular;
        return result;
    }
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        result.outcome = errno == ENOENT ? FileBytes::kMissing : FileBytes::kFailed;
        result.error = systemError();
        return result;
    }
    // What was opened is looked at again: the name may have been replaced meanwhile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        result.outcome = FileBytes::kNotRegular;
        return result;
    }
    // One byte more than the limit tells a larger file.
    QByteArray bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result.outcome = FileBytes::kFailed;
            result.error = systemError();
            ::close(fd);
            return result;
        }
        if (n == 0) break;
        bytes.append(buffer, n);
        if (bytes.size() > limit) {
            ::close(fd);
            result.outcome = FileBytes::kTooLarge;
            return result;
        }
    }
    ::close(fd);
    result.outcome = FileBytes::kRead;
    result.bytes = std::move(bytes);
    return result;
}

TextFileRead ReadTextFile(const QString& path, qint64 limit, bool utf8WithoutMark) {
    TextFileRead result;
    FileBytes read = ReadFileBytes(path, limit);
    result.error = read.error;
    switch (read.outcome) {
        case FileBytes::kRead:
            break;
        case FileBytes::kMissing:
            result.outcome = TextFileRead::kMissing;
            return result;
        case FileBytes::kNotRegular:
            result.outcome = TextFileRead::kNotRegular;
            return result;
        case FileBytes::kTooLarge:
            result.outcome = TextFileRead::kTooLarge;
            return result;
        case FileBytes::kFailed:
            result.outcome = TextFileRead::kFailed;
            return result;
    }
    result.outcome = TextFileRead::kRead;
    result.lines =
        SplitTextLines(utf8WithoutMark ? DecodeText(read.bytes) : DecodeWindowsText(read.bytes));
    return result;
}

QString ReplaceFileContents(const QString& path, const QByteArray& bytes, unsigned mode) {
    const QFileInfo target(path);
    // A FIFO, a device or a folder in the file's place is left as it is.
    struct stat here {};
    if (::lstat(QFile::encodeName(path).constData(), &here) == 0 && !S_ISREG(here.st_mode) &&
        !S_ISLNK(here.st_mode))
        return QStringLiteral("not a regular file");
    QTemporaryFile temporary(target.absoluteFilePath() + QStringLiteral(".XXXXXX"));
    if (!temporary.open()) return temporary.errorString();
    // The old file's permissions stay (through a link, those of the file it named).
    struct stat old {};
    if (::stat(QFile::encodeName(path).constData(), &old) == 0 && S_ISREG(old.st_mode))
        mode = old.st_mode & 07777;
    // Every step is checked: on a full disk the buffered bytes fail only at the flush, and the
    // old file must not be replaced by a part of the new one.
    if (::fchmod(temporary.handle(), static_cast<mode_t>(mode)) != 0) return systemError();
    if (temporary.write(bytes) != bytes.size() || !temporary.flush())
        return temporary.errorString();
    if (::fsync(temporary.handle()) != 0) return systemError();
    // rename() replaces the name itself: a link there is replaced, not followed.
    if (std::rename(QFile::encodeName(temporary.fileName()).constData(),
                    QFile::encodeName(target.absoluteFilePath()).constData()) != 0)
        return systemError();
    temporary.setAutoRemove(false);
    return {};
}

std::optional<QStringList> ReadTextLines(const QString& path, QString* error) {
    TextFileRead read = ReadTextFile(path, kSmallFileLimit, true);
    if (read.Read()) return std::move(read.lines);
    if (error) *error = read.error;
    return std::nullopt;
}

QString WriteTextLines(const QString& path, const QStringList& lines) {
    QString text;
    for (const QString& line : lines) text += line + QStringLiteral("\r\n");
    return ReplaceFileContents(path, EncodeText(text));
}

}  // namespace olvane
