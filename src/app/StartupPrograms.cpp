/*
 * Reads, writes and runs the list of programs that start together with this one. Each line of the
 * startup file holds a description, a path and a command line, each field in quotes and separated
 * by "=". The file's entries are turned into paths and argument lists and passed to a
 * ProgramStarter one by one, in file order.
 */
#include "StartupPrograms.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>

#include "TextLines.h"

namespace olvane {

namespace {

const QLatin1String kSeparator("\"=\"");
const QLatin1String kFieldEnd("\"=");

}  // namespace

// The program is started without waiting for it; the result only says whether it could be started.
bool StartDetachedProgram(const QString& program, const QStringList& arguments,
                          const QString& folder) {
    return QProcess::startDetached(program, arguments, folder);
}

// The leading and trailing quotes are stripped, then the text is split at the first two field
// ends. "Log"="log.exe"="-x" becomes Log"="log.exe"="-x, with first 3, rest log.exe"="-x and
// second 7, giving {Log, log.exe, -x}.
std::optional<StartupEntry> ParseStartupLine(const QString& line) {
    if (line.size() < 2 || !line.startsWith(QLatin1Char('"')) || !line.endsWith(QLatin1Char('"')))
        return std::nullopt;
    const QString inner = line.mid(1, line.size() - 2);
    const qsizetype first = inner.indexOf(kFieldEnd);
    if (first <= 0) return std::nullopt;  // no separator, or an empty description
    // Skips the three characters of the separator, from the field end to the next field's opening
    // quote.
    const QString rest = inner.mid(first + 3);
    const qsizetype second = rest.indexOf(kFieldEnd);
    if (second < 0) return std::nullopt;
    return StartupEntry{inner.left(first), rest.left(second), rest.mid(second + 3)};
}

QString FormatStartupLine(const StartupEntry& entry) {
    return QLatin1Char('"') + entry.description + kSeparator + entry.path + kSeparator +
           entry.commandLine + QLatin1Char('"');
}

// A field containing "= would be cut at that point when the line is read back.
bool FitsStartupField(const QString& text) {
    return !text.contains(kFieldEnd);
}

QList<StartupEntry> ReadStartupFile(const QString& programFolder) {
    QList<StartupEntry> entries;
    const auto lines = ReadTextLines(programFolder + QLatin1String(kStartupFile));
    // When the file is missing or unreadable, the result is an empty list.
    if (!lines) return entries;
    for (const QString& line : *lines)
        if (auto entry = ParseStartupLine(line)) entries.append(*entry);
    return entries;
}

QString WriteStartupFile(const QString& programFolder, const QList<StartupEntry>& entries) {
    QStringList lines;
    for (const StartupEntry& entry : entries)
        if (!entry.description.isEmpty()) lines.append(FormatStartupLine(entry));
    return WriteTextLines(programFolder + QLatin1String(kStartupFile), lines);
}

// The existing bytes are kept exactly as they are, with no decoding and no rewriting of the other
// lines. The new line is added, and the file is replaced in one step through QSaveFile.
QString AppendStartupEntry(const QString& programFolder, const QString& description,
                           const QString& path) {
    const QString name = programFolder + QLatin1String(kStartupFile);
    QByteArray content;
    if (QFile old(name); old.exists()) {
        if (!old.open(QIODevice::ReadOnly)) return old.errorString();
        content = old.readAll();
    }
    // Ends an unfinished last line first, so the new entry starts on a line of its own.
    if (!content.isEmpty() && !content.endsWith('\n')) content += "\r\n";
    content += FormatStartupLine({description, path, {}}).toUtf8() + "\r\n";
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    file.write(content);
    return file.commit() ? QString() : file.errorString();
}

// Spaces and tabs separate the arguments. Single quotes take the text literally up to the next
// one, or to the end when unclosed. Inside double quotes, a backslash escapes only a double quote
// or another backslash. Outside quotes, a backslash escapes any next character, and a final lone
// backslash stays as it is. For example, -a "b c" 'd\e' gives [-a, b c, d\e], and '' gives one
// empty argument.
QStringList SplitCommandLine(const QString& commandLine) {
    QStringList arguments;
    QString current;
    bool inArgument = false;
    for (qsizetype i = 0; i < commandLine.size(); ++i) {
        const QChar c = commandLine[i];
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            if (inArgument) arguments.append(current);
            current.clear();
            inArgument = false;
            continue;
        }
        inArgument = true;
        if (c == QLatin1Char('\'')) {
            const qsizetype end = commandLine.indexOf(QLatin1Char('\''), i + 1);
            const qsizetype stop = end < 0 ? commandLine.size() : end;
            current += commandLine.mid(i + 1, stop - i - 1);
            // Jumps to the closing quote; the loop's ++i then steps past it.
            i = stop;
        } else if (c == QLatin1Char('"')) {
            for (++i; i < commandLine.size() && commandLine[i] != QLatin1Char('"'); ++i) {
                const QChar next = i + 1 < commandLine.size() ? commandLine[i + 1] : QChar();
                if (commandLine[i] == QLatin1Char('\\') &&
                    (next == QLatin1Char('"') || next == QLatin1Char('\\')))
                    ++i;
                current += commandLine[i];
            }
        } else if (c == QLatin1Char('\\') && i + 1 < commandLine.size()) {
            current += commandLine[++i];
        } else {
            current += c;
        }
    }
    if (inArgument) arguments.append(current);
    return arguments;
}

int RunStartupPrograms(const QString& programFolder, const ProgramStarter& start) {
    int started = 0;
    for (const StartupEntry& entry : ReadStartupFile(programFolder)) {
        // Entries with a blank path are skipped and are not counted.
        if (entry.path.trimmed().isEmpty()) continue;
        // A relative path is resolved against the program folder. The started program runs in its
        // own folder, and only successful starts are counted.
        const QFileInfo program(QDir(programFolder), entry.path);
        if (start(program.absoluteFilePath(), SplitCommandLine(entry.commandLine),
                  program.absolutePath()))
            ++started;
    }
    return started;
}

}  // namespace olvane
