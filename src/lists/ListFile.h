#pragma once
// What the split and sked lists share: their data files (one record a line, see TextLines.h for
// their encoding, line ends, size limit and atomic replacement), the
// sorted order of their records, the mode codes their records name, and the filling of the
// printf-style values of their texts.

#include <QString>
#include <QStringList>
#include <optional>

namespace olvane {

class Services;

namespace listfile {

// A list file as it was read.
struct ListFileLines {
    QStringList lines;     // its lines that are not blank, in file order
    bool found = false;    // the file was there and was read
    bool refused = false;  // larger than kListFileLimit or not a regular file: not read, and
                           // not to be written
};
// Reads a list file. A file over the size limit is not read: the user is told which file it is,
// and its list must leave it as it is.
ListFileLines Load(Services& app, const QString& path);
// Writes each line followed by a line feed (Windows-1252, or UTF-8 behind a byte-order mark
// when a line needs it); the old file stays as it was unless the whole new one was written.
// Returns the system's text of the error, empty on success.
QString WriteLines(const QString& path, const QStringList& lines);
// WriteLines, and on an error the message failureText (its "%1" the error; error icon).
bool Save(Services& app, const QString& path, const QStringList& lines, int failureText);

// Sorts records in the case-insensitive order of their lines; equal ones keep their order.
void SortRecords(QStringList& lines);

// A text typed into a record: every "~", carriage return, line feed and tab becomes a blank, so
// the text cannot split a record or its fields.
QString RecordText(QString text);

// Inserts line at its place in the case-insensitive order of lines (after equal ones); returns
// its position.
int InsertSorted(QStringList& lines, const QString& line);

// "Narrow", "Normal", "Wide" as the filter lists show them.
QStringList FilterTexts(const Services& app);

// The mode code of a record's mode name, without regard to case ("CW-R" and "RTTY-R" too); a
// name outside the table gives 0.
int ModeCode(const QString& name);

// The number at the start of text as the C library reads it: blanks, an optional sign, digits;
// 0 when there are none.
qint64 LeadingNumber(const QString& text);

// The "%d", "%i" and "%s" placeholders of text filled in order with values.
QString Fill(QString text, const QStringList& values);

}  // namespace listfile

}  // namespace olvane
