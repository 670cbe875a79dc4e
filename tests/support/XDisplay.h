#pragma once
// An X server of its own for one test (Xvfb), with a window manager (openbox) when asked for, and
// xdotool to click and type into the running program as a user would: real X events, delivered
// by the server. Both servers are ended by process id when the test is done.

#include <QDeadlineTimer>
#include <QMap>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QThread>

#include "ChildProcess.h"

namespace olvane::test {

class XDisplay {
public:
    explicit XDisplay(bool windowManager = false, QSize screen = {1366, 768}) {
        DieWithTest(server_);
        server_.start("Xvfb",
                      {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0",
                       QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height())});
        server_.waitForStarted(5000);
        QDeadlineTimer deadline(10000);
        while (!server_.canReadLine() && !deadline.hasExpired()) server_.waitForReadyRead(100);
        name_ = ":" + QString::fromLatin1(server_.readLine()).trimmed();
        if (windowManager) StartWindowManager();
    }
    ~XDisplay() {
        for (QProcess* p : {&windowManager_, &server_}) {
            if (p->state() == QProcess::NotRunning) continue;
            p->kill();
            p->waitForFinished(3000);
        }
    }
    const QString& Name() const { return name_; }
    bool Ready() const { return name_.size() > 1; }

    // What the program needs to show its windows here.
    QMap<QString, QString> Environment() const {
        return {{"DISPLAY", name_}, {"QT_QPA_PLATFORM", "xcb"}};
    }

    // Runs a tool of the X server (xdotool, xprop, xwininfo) on this display; its output.
    QString Run(const QString& program, const QStringList& arguments, int ms = 15000) const {
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", name_);
        tool.setProcessEnvironment(env);
        tool.start(program, arguments);
        if (!tool.waitForFinished(ms)) {
            tool.kill();
            tool.waitForFinished(3000);
        }
        return QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
    }
    QString Xdotool(const QStringList& arguments, int ms = 30000) const {
        return Run("xdotool", arguments, ms);
    }
    // A left click (or `button`) at a point of the screen, `times` times `delayMs` apart.
    void Click(const QPoint& at, int times = 1, int delayMs = 100, int button = 1) const {
        Xdotool({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y())});
        Xdotool({"click", "--repeat", QString::number(times), "--delay", QString::number(delayMs),
                 QString::number(button)});
    }
    // Types text into whatever has the keyboard focus, a key every delayMs.
    void Type(const QString& text, int delayMs = 40) const {
        Xdotool({"type", "--delay", QString::number(delayMs), text});
    }
    void Key(const QString& keys) const { Xdotool({"key", keys}); }

    // The windows of a program that are mapped (shown), by their X window identifiers.
    QStringList VisibleWindows(qint64 pid) const {
        return Xdotool({"search", "--onlyvisible", "--pid", QString::number(pid)})
            .split('\n', Qt::SkipEmptyParts);
    }
    QString Title(const QString& window) const { return Xdotool({"getwindowname", window}); }
    // The frame-less place of a window on the screen.
    QRect Geometry(const QString& window) const {
        QRect r;
        for (const QString& line : Xdotool({"getwindowgeometry", "--shell", window}).split('\n')) {
            const QString key = line.section('=', 0, 0);
            const int v = line.section('=', 1).toInt();
            if (key == "X") r.moveLeft(v);
            if (key == "Y") r.moveTop(v);
            if (key == "WIDTH") r.setWidth(v);
            if (key == "HEIGHT") r.setHeight(v);
        }
        return r;
    }
    // The managed windows as the window manager stacks them, bottom first, as xdotool names them
    // (decimal ids).
    QStringList StackingOrder() const {
        const QString list = Run("xprop", {"-root", "_NET_CLIENT_LIST_STACKING"});
        QStringList ids;
        for (const QString& hex : list.section('#', 1).split(',', Qt::SkipEmptyParts))
            ids << QString::number(hex.trimmed().toULongLong(nullptr, 16));
        return ids;
    }
    // The visible window of a program with this title; empty when there is none.
    QString WindowTitled(qint64 pid, const QString& title) const {
        for (const QString& w : VisibleWindows(pid))
            if (Title(w) == title) return w;
        return {};
    }

private:
    void StartWindowManager() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", name_);
        windowManager_.setProcessEnvironment(env);
        DieWithTest(windowManager_);
        windowManager_.start("openbox", {"--sm-disable"});
        windowManager_.waitForStarted(5000);
        // It has taken the screen once it announces itself on the root window.
        QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired() &&
               !Run("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).contains("window id"))
            QThread::msleep(50);
    }

    QProcess server_;
    QProcess windowManager_;
    QString name_;
};

}  // namespace olvane::test
