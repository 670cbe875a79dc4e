#pragma once
// The trace file: every exchange with the radio written line by line for diagnosis, when the
// user named a file in "Log". Lines go to disk unbuffered, in call order.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace olvane {

class TraceFile {
public:
    static constexpr int kNoCode = -5952;  // a line without a result code

    // Creates (truncates) the file; false leaves tracing off.
    bool Open(const QString& path);
    void Close();
    bool IsOn() const { return file_.isOpen(); }

    // "label\r\n", or "label - Codice code\r\n".
    void Trace(const QByteArray& label, int code = kNoCode);
    void WriteLine(const QByteArray& line);

private:
    QFile file_;
};

}  // namespace olvane
