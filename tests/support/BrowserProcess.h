#pragma once
// A real browser for a test: headless Chromium through Selenium (browser_driver.py) in a process
// of its own, one JSON command per line. Available() is false when Chromium could not start
// (the reason is in Error()); a test then skips with that reason.

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>

#include "ChildProcess.h"

namespace olvane::test {

class BrowserProcess {
public:
    BrowserProcess() {
        DieWithTest(process_);
        process_.setStandardErrorFile(QProcess::nullDevice());  // Chromium's own chatter
        process_.start(PYTHON3, {BROWSER_DRIVER});
        const QJsonObject first = Read(60000);
        ready_ = first.value("ready").toBool();
        canSkip_ = first.value("skip").toBool();
        error_ = first.value("error").toString();
        if (!process_.waitForStarted(0) && error_.isEmpty())
            error_ = QStringLiteral("the browser driver did not start: ") + process_.errorString();
    }
    ~BrowserProcess() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.write("{\"cmd\":\"quit\"}\n");
        process_.closeWriteChannel();
        if (!process_.waitForFinished(15000)) process_.kill();
        process_.waitForFinished(5000);
    }

    bool Available() const { return ready_; }
    // Chromium itself could not start: the only reason a browser test skips.
    bool Unavailable() const { return !ready_ && canSkip_; }
    const QString& Error() const { return error_; }

    // One command and its answer; {"ok": false, "error": ...} when the driver did not answer.
    QJsonObject Command(QJsonObject command, int ms = 30000) {
        process_.write(QJsonDocument(command).toJson(QJsonDocument::Compact) + '\n');
        process_.waitForBytesWritten(5000);
        return Read(ms);
    }
    bool Do(const QJsonObject& command) { return Command(command).value("ok").toBool(); }
    QString Text(const QString& css) {
        return Command({{"cmd", "text"}, {"css", css}})["text"].toString();
    }
    bool Click(const QString& css) { return Do({{"cmd", "click"}, {"css", css}}); }
    bool Open(const QString& url, bool tab = false) {
        return Do({{"cmd", "open"}, {"url", url}, {"tab", tab}});
    }
    // Milliseconds until the element shows text (contains: holds it), -1 when not within ms.
    double WaitText(const QString& css, const QString& text, int ms = 5000, bool contains = false) {
        const QJsonObject a = Command({{"cmd", "wait_text"},
                                       {"css", css},
                                       {"text", text},
                                       {"ms", ms},
                                       {"contains", contains}},
                                      ms + 30000);
        lastText_ = a.value("text").toString();
        return a.value("ok").toBool() ? a.value("ms").toDouble() : -1;
    }
    const QString& LastText() const { return lastText_; }
    QJsonValue Eval(const QString& js) { return Command({{"cmd", "eval"}, {"js", js}})["value"]; }

private:
    QJsonObject Read(int ms) {
        while (!process_.canReadLine())
            if (!process_.waitForReadyRead(ms))
                return {{"ok", false}, {"error", "the browser driver did not answer"}};
        return QJsonDocument::fromJson(process_.readLine()).object();
    }

    QProcess process_;
    bool ready_ = false;
    bool canSkip_ = false;
    QString error_;
    QString lastText_;
};

}  // namespace olvane::test
