#pragma once
// "Startup.dat": the programs started once at every program start. One program a line,
//   "description"="program path"="command line"
// read by ParseStartupLine, written by the startup dialog and appended to by the plug-in
// manager. A program runs in its own folder with its command line split into arguments the
// way a shell would split it, but no shell ever sees it: quotes group, nothing is expanded,
// redirected or chained.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace olvane {

class Services;

inline constexpr const char* kStartupFile = "Startup.dat";

struct StartupEntry {
    QString description;
    QString path;
    QString commandLine;
    bool operator==(const StartupEntry&) const = default;
};

// Starts a program without waiting: program, arguments, working folder; false when it did
// not start. QProcess::startDetached unless a test puts in its own.
using ProgramStarter = std::function<bool(const QString& program, const QStringList& arguments,
                                          const QString& folder)>;
bool StartDetachedProgram(const QString& program, const QStringList& arguments,
                          const QString& folder);

// One line without its line end; nothing for a line that is to be skipped.
std::optional<StartupEntry> ParseStartupLine(const QString& line);
// The line as it is written (without a line end).
QString FormatStartupLine(const StartupEntry& entry);
// True when the text can be written as a description or a path and read back as it was.
bool FitsStartupField(const QString& text);

// The entries of the file in file order; empty when it is missing. tooLarge (when given) is
// set when the file is over kSmallFileLimit: it is then not read.
QList<StartupEntry> ReadStartupFile(const QString& programFolder, bool* tooLarge = nullptr);
// Writes the entries that have a description, in order; empty when written, else the
// system's description of the error.
QString WriteStartupFile(const QString& programFolder, const QList<StartupEntry>& entries);
// Adds one program with an empty command line at the end of the file (created when missing),
// on a line of its own even when the file's last line has no line end; the file is written
// whole again, in one encoding. Empty when written, else the system's description of the
// error; a file over kSmallFileLimit is left as it is, with tooLarge (when given) set.
QString AppendStartupEntry(const QString& programFolder, const QString& description,
                           const QString& path, bool* tooLarge = nullptr);

// A command line split into arguments: blanks separate them; '...' keeps its text as it is;
// "..." keeps it too except that \" and \\ stand for " and \; outside quotes a backslash
// takes the next character as it is. Quoted parts next to other text join it.
QStringList SplitCommandLine(const QString& commandLine);

struct StartupRun {
    int started = 0;
    QStringList failed;     // "description (path): reason" of each program that did not start
    bool tooLarge = false;  // the file is over its size limit and was not read
};
// Starts every program of the file, in file order, each in its own folder (a relative path
// is taken from the data folder).
StartupRun RunStartupPrograms(const QString& programFolder,
                              const ProgramStarter& start = StartDetachedProgram);
// What the user is told of a run: nothing when every program started.
QString StartupRunReport(const Services& app, const QString& programFolder, const StartupRun& run);
// The message that a file is over its size limit and is left as it is.
QString FileTooLargeText(const Services& app, const QString& path, qint64 limit);

}  // namespace olvane
