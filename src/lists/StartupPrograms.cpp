/*
 * Reads, writes and appends the lines of "Startup.dat" and starts the programs those lines name.
 * ParseStartupLine and FormatStartupLine are the two halves of the line format. ReadStartupFile,
 * WriteStartupFile and AppendStartupEntry wrap them around ReadTextFile and WriteTextLines with
 * the kSmallFileLimit size check. RunStartupPrograms reads the file, splits each command line with
 * SplitCommandLine and passes the result to a ProgramStarter. It collects the failures, which
 * StartupRunReport turns into the user's message.
 */
#include "StartupPrograms.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <cerrno>
#include <cstring>

#include "base/Services.h"
#include "base/TextLines.h"

namespace olvane {

namespace {

constexpr int kFileTooLarge = 2220;
constexpr int kNotStarted = 2222;
// The whole separator as it is written between fields; kFieldEnd is its first two characters, and
// that shorter text is what parsing and FitsStartupField search for.
const QLatin1String kSeparator("\"=\"");
const QLatin1String kFieldEnd("\"=");

// The untranslated error that AppendStartupEntry returns for an oversized file: the native path,
// ": > " and the size text of the limit. The translated message comes from FileTooLargeText.
QString FileTooLargeError(const QString& path) {
    return QStringLiteral("%1: > %2")
        .arg(QDir::toNativeSeparators(path), SizeText(kSmallFileLimit));
}

}  // namespace

bool StartDetachedProgram(const QString& program, const QStringList& arguments,
                          const QString& folder) {
    return QProcess::startDetached(program, arguments, folder);
}

std::optional<StartupEntry> ParseStartupLine(const QString& line) {
    // A line must be wrapped in double quotes; anything else, including an empty or one-character
    // line, is skipped.
    if (line.size() < 2 || !line.startsWith(QLatin1Char('"')) || !line.endsWith(QLatin1Char('"')))
        return std::nullopt;
    const QString inner = line.mid(1, line.size() - 2);
    // The search is for the two-character text, then three characters are skipped to take out the
    // whole separator. Example: "Log"="log.exe"="-v" gives inner Log"="log.exe"="-v, first 3, rest
    // log.exe"="-v and second 7, so the entry is (Log, log.exe, -v).
    const qsizetype first = inner.indexOf(kFieldEnd);
    if (first <= 0) return std::nullopt;  // no separator, or an empty description
    const QString rest = inner.mid(first + 3);
    const qsizetype second = rest.indexOf(kFieldEnd);
    if (second < 0) return std::nullopt;
    // Everything after the second separator belongs to the command line, further quotes and
    // separators included, so only the description and the path need FitsStartupField.
    return StartupEntry{inner.left(first), rest.left(second), rest.mid(second + 3)};
}

QString FormatStartupLine(const StartupEntry& entry) {
    return QLatin1Char('"') + entry.description + kSeparator + entry.path + kSeparator +
           entry.commandLine + QLatin1Char('"');
}

bool FitsStartupField(const QString& text) {
    return !text.contains(kFieldEnd);
}

QList<StartupEntry> ReadStartupFile(const QString& programFolder, bool* tooLarge) {
    QList<StartupEntry> entries;
    const TextFileRead read =
        ReadTextFile(programFolder + QLatin1String(kStartupFile), kSmallFileLimit, true);
    if (tooLarge) *tooLarge = read.outcome == TextFileRead::kTooLarge;
    for (const QString& line : read.lines)
        if (auto entry = ParseStartupLine(line)) entries.append(*entry);
    return entries;
}

QString WriteStartupFile(const QString& programFolder, const QList<StartupEntry>& entries) {
    QStringList lines;
    for (const StartupEntry& entry : entries)
        if (!entry.description.isEmpty()) lines.append(FormatStartupLine(entry));
    return WriteTextLines(programFolder + QLatin1String(kStartupFile), lines);
}

QString AppendStartupEntry(const QString& programFolder, const QString& description,
                           const QString& path, bool* tooLarge) {
    const QString name = programFolder + QLatin1String(kStartupFile);
    // Every line is kept as it is, the unreadable ones too; the new one joins them in the
    // file's encoding, or all of them move to UTF-8 when the new one needs it.
    TextFileRead read = ReadTextFile(name, kSmallFileLimit, true);
    if (tooLarge) *tooLarge = read.outcome == TextFileRead::kTooLarge;
    // An oversized file is never rewritten, because its lines were not read.
    if (read.outcome == TextFileRead::kTooLarge) return FileTooLargeError(name);
    if (read.outcome == TextFileRead::kFailed) return read.error;
    // The empty command line still gives a line ending in "="", which parses back with an empty
    // third field.
    read.lines.append(FormatStartupLine({description, path, {}}));
    return WriteTextLines(name, read.lines);
}

QStringList SplitCommandLine(const QString& commandLine) {
    QStringList arguments;
    QString current;
    bool inArgument = false;
    // Example: a 'b c' x"d\"e" yields a, b c and xd"e. A quote that is left open runs to the end
    // of the line.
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
            // i now points at the closing quote, or at the end, and the loop's ++i steps over it.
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

StartupRun RunStartupPrograms(const QString& programFolder, const ProgramStarter& start) {
    StartupRun run;
    for (const StartupEntry& entry : ReadStartupFile(programFolder, &run.tooLarge)) {
        // Entries with a blank path are skipped and count neither as started nor as failed.
        if (entry.path.trimmed().isEmpty()) continue;
        // A relative path is resolved against programFolder, and the program's own folder becomes
        // its working folder.
        const QFileInfo program(QDir(programFolder), entry.path);
        if (start(program.absoluteFilePath(), SplitCommandLine(entry.commandLine),
                  program.absolutePath())) {
            ++run.started;
            continue;
        }
        // The reason is inferred after the start has failed: a missing file gives ENOENT, a folder
        // or a file that is not executable gives EACCES, and in any other case no reason is added.
        const int error = !program.exists()                            ? ENOENT
                          : program.isDir() || !program.isExecutable() ? EACCES
                                                                       : 0;
        run.failed.append(
            QStringLiteral("%1 (%2)").arg(entry.description, QDir::toNativeSeparators(entry.path)) +
            (error ? QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error))
                   : QString()));
    }
    return run;
}

QString FileTooLargeText(const Services& app, const QString& path, qint64 limit) {
    return app.FormatText(kFileTooLarge, QDir::toNativeSeparators(path), SizeText(limit));
}

QString StartupRunReport(const Services& app, const QString& programFolder, const StartupRun& run) {
    // An oversized file takes precedence over failures, since nothing was run.
    if (run.tooLarge)
        return FileTooLargeText(app, programFolder + QLatin1String(kStartupFile), kSmallFileLimit);
    if (run.failed.isEmpty()) return {};
    return app.LoadText(kNotStarted) + QStringLiteral("\n\n") + run.failed.join(QLatin1Char('\n'));
}

}  // namespace olvane
