/*
 * Writes trace lines, each ending in CRLF, to a file that is truncated on opening and written
 * unbuffered; while no file is open, every write does nothing.
 */
#include "TraceFile.h"

namespace olvane {

bool TraceFile::Open(const QString& path) {
    // Closing first lets Open switch to another file.
    Close();
    file_.setFileName(path);
    return file_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered);
}

void TraceFile::Close() {
    if (file_.isOpen()) file_.close();
}

void TraceFile::Trace(const QByteArray& label, int code) {
    if (!IsOn()) return;
    if (code == kNoCode)
        WriteLine(label);
    else
        WriteLine(label + " - Codice " + QByteArray::number(code));
}

void TraceFile::WriteLine(const QByteArray& line) {
    if (IsOn()) file_.write(line + "\r\n");
}

}  // namespace olvane
