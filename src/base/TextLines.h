#pragma once
// The text files of the data folder that hold one record a line: the list files ("Split.Dat",
// "Skeds.Dat") and the small files of the startup programs and plug-ins.
//
// Encoding: files written on Windows hold Windows-1252 text, and a file is still written that
// way when every character fits; a text that needs other characters is written as UTF-8 behind
// a byte-order mark, so nothing turns into "?". A file that starts with the mark is read as
// UTF-8; bytes in it that are not UTF-8 are kept as they are and written back unchanged. Line
// ends: CR LF, LF and a lone CR all end a line.
//
// Size: each kind of file has a limit no list kept by hand comes near; a larger file is not
// read (ReadTextFile says so) and its owner leaves it as it is. Only regular files are read (a
// link is followed to its file): a FIFO or a device in a data file's place is neither opened
// nor read, so it can neither hold the program nor feed it without end.
//
// Writing replaces the file at once: a temporary file beside it, flushed to disk and checked at
// every step, is renamed over the old name, so a crash or a full disk leaves either the old or
// the new file, never a part. A symbolic link in its place is replaced by the file, never
// written through to where it points; a FIFO or a device in its place is left alone.

#include <QString>
#include <QStringList>
#include <optional>

namespace olvane {

// "Split.Dat" and "Skeds.Dat": far beyond 40,000 records.
inline constexpr qint64 kListFileLimit = 4 * 1024 * 1024;
// "Startup.dat" and the plug-in descriptions: hundreds of programs.
inline constexpr qint64 kSmallFileLimit = 64 * 1024;
// "Olvane.ini" and the per-user profile: a settings file of every key of every part holds
// tens of kilobytes.
inline constexpr qint64 kSettingsFileLimit = 8 * 1024 * 1024;
// A language file: every text of the program, translated.
inline constexpr qint64 kLanguageFileLimit = 1024 * 1024;

// A size limit as the user reads it: "4 MiB", "64 KiB".
QString SizeText(qint64 bytes);

// UTF-8 behind a byte-order mark or when the bytes are valid UTF-8 (as this program wrote its
// small files before), else Windows-1252.
QString DecodeText(const QByteArray& bytes);
// UTF-8 behind a byte-order mark, else Windows-1252.
QString DecodeWindowsText(const QByteArray& bytes);
// Windows-1252 when every character has a code there, else a byte-order mark and UTF-8.
QByteArray EncodeText(const QString& text);

// The lines of a text; CR LF, LF and CR end a line, a final line end adds no empty line.
QStringList SplitTextLines(const QString& text);

// A whole file of at most limit bytes, when it is a regular file.
struct FileBytes {
    enum Outcome { kRead, kMissing, kNotRegular, kTooLarge, kFailed };
    Outcome outcome = kMissing;
    QByteArray bytes;
    QString error;  // the system's description when it could not be read
};
FileBytes ReadFileBytes(const QString& path, qint64 limit);

struct TextFileRead {
    enum Outcome { kRead, kMissing, kTooLarge, kFailed, kNotRegular };
    Outcome outcome = kMissing;
    QStringList lines;
    QString error;  // the system's description when it could not be read
    bool Read() const { return outcome == kRead; }
};
// Reads a whole file of at most limit bytes. utf8WithoutMark: a file without the byte-order
// mark may be UTF-8 (DecodeText) rather than only Windows-1252 (DecodeWindowsText).
TextFileRead ReadTextFile(const QString& path, qint64 limit, bool utf8WithoutMark);

// Replaces the file with bytes (see above). A new file gets permissions mode, an existing one
// keeps its own. An empty text when written, else the system's description of the error.
QString ReplaceFileContents(const QString& path, const QByteArray& bytes, unsigned mode = 0644);

// The lines of a small file (at most kSmallFileLimit bytes) without their line ends; nothing
// when it cannot be opened or is larger.
std::optional<QStringList> ReadTextLines(const QString& path, QString* error = nullptr);

// Writes the lines, each followed by CR LF, replacing the file at once. An empty text when
// written, else the system's description of the error.
QString WriteTextLines(const QString& path, const QStringList& lines);

}  // namespace olvane
