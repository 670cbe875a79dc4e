/*
 * Reads and writes small line-based text files, with atomic replacement on write and a fallback
 * decoding for files that are not UTF-8.
 */
#include "TextLines.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include "Cp1252.h"

namespace olvane {

QString DecodeText(const QByteArray& bytes) {
    // Stateless, so hasError reflects the whole buffer. A single invalid byte makes the whole file
    // be decoded as Windows-1252.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? fromCp1252(bytes) : text;
}

std::optional<QStringList> ReadTextLines(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) *error = file.errorString();
        return std::nullopt;
    }
    QStringList lines = DecodeText(file.readAll()).split(QLatin1Char('\n'));
    // split always returns at least one element, so last() is valid. An empty file thus becomes an
    // empty list.
    if (lines.last().isEmpty()) lines.removeLast();
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    return lines;
}

QString WriteTextLines(const QString& path, const QStringList& lines) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    for (const QString& line : lines) file.write(line.toUtf8() + "\r\n");
    if (!file.commit()) return file.errorString();
    return {};
}

}  // namespace olvane
