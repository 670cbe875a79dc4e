#include "TextLines.h"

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
        return QString::fromUtf8(bytes.mid(kByteOrderMark.size()));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? fromCp1252(bytes) : text;
}

QString DecodeWindowsText(const QByteArray& bytes) {
    if (bytes.startsWith(kByteOrderMark))
        return QString::fromUtf8(bytes.mid(kByteOrderMark.size()));
    return fromCp1252(bytes);
}

QByteArray EncodeText(const QString& text) {
    if (FitsCp1252(text)) return toCp1252(text);
    return kByteOrderMark + text.toUtf8();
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

TextFileRead ReadTextFile(const QString& path, qint64 limit, bool utf8WithoutMark) {
    TextFileRead result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.outcome = QFileInfo::exists(path) ? TextFileRead::kFailed : TextFileRead::kMissing;
        result.error = file.errorString();
        return result;
    }
    // One byte more than the limit tells a larger file, also one whose size is not known ahead
    // (a device or a pipe in its place).
    const QByteArray bytes = file.read(limit + 1);
    if (file.error() != QFileDevice::NoError) {
        result.outcome = TextFileRead::kFailed;
        result.error = file.errorString();
        return result;
    }
    if (bytes.size() > limit) {
        result.outcome = TextFileRead::kTooLarge;
        return result;
    }
    result.outcome = TextFileRead::kRead;
    result.lines = SplitTextLines(utf8WithoutMark ? DecodeText(bytes) : DecodeWindowsText(bytes));
    return result;
}

QString ReplaceFileContents(const QString& path, const QByteArray& bytes, unsigned mode) {
    const QFileInfo target(path);
    QTemporaryFile temporary(target.absoluteFilePath() + QStringLiteral(".XXXXXX"));
    if (!temporary.open()) return temporary.errorString();
    // The old file's permissions stay (through a link, those of the file it named).
    struct stat old {};
    if (::stat(QFile::encodeName(path).constData(), &old) == 0 && S_ISREG(old.st_mode))
        mode = old.st_mode & 07777;
    if (::fchmod(temporary.handle(), static_cast<mode_t>(mode)) != 0 ||
        temporary.write(bytes) != bytes.size() || !temporary.flush() ||
        ::fsync(temporary.handle()) != 0)
        return systemError();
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
