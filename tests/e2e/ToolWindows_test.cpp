// The running program's windows on an X server with a window manager (Xvfb and openbox, a
// 1366x768 screen), checked as a user sees them: which are shown, where, and what a right click
// or a key does to them. Clicks and keys are real X events from xdotool.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRect>

#include "support/BusSession.h"
#include "support/RunningProgram.h"
#include "support/TestAlsa.h"
#include "support/XDisplay.h"

namespace olvane {
namespace {

constexpr const char* kDummy =
    "[Setup]\r\nRTX=1\r\nPorta=1\r\nLog=trace.txt\r\nLanguage=English.lng\r\n";

class ToolWindows : public ::testing::Test {
protected:
    void Start(const QStringList& script = {}) {
        ASSERT_TRUE(x.Ready());
        QMap<QString, QString> environment = x.Environment();
        environment.insert("DBUS_SESSION_BUS_ADDRESS", bus.Address());
        environment.insert(alsa.Environment());
        if (!script.isEmpty()) environment.insert("OLVANE_WINDOW_SCRIPT", script.join('|'));
        program = std::make_unique<test::RunningProgram>(folder, QStringList{}, QStringList{},
                                                         environment);
        client = std::make_unique<test::PanelClient>(bus.Address(), "test");
        ASSERT_TRUE(client->WaitForPanel()) << program->ErrorOutput().toStdString();
    }
    void Stop() {
        ASSERT_TRUE(program->Signal(SIGTERM));
        EXPECT_EQ(program->WaitForExit(), 0);
    }
    qint64 Pid() { return program->Process().processId(); }
    // The program's shown window whose title starts so; empty when there is none (yet).
    QString Window(const QString& title, int ms = 15000) {
        QString found;
        test::RunningProgram::WaitFor(
            [&] {
                for (const QString& w : x.VisibleWindows(Pid()))
                    if (x.Title(w).startsWith(title)) found = w;
                return !found.isEmpty();
            },
            ms);
        return found;
    }
    // The panel's window: its title names the radio.
    QString PanelWindow() {
        QString found;
        test::RunningProgram::WaitFor([&] {
            for (const QString& w : x.VisibleWindows(Pid()))
                if (x.Title(w).contains("  -  RTX: ")) found = w;
            return !found.isEmpty();
        });
        return found;
    }
    // The window stays where it was put: the window manager has placed it.
    QRect SettledGeometry(const QString& window) {
        QRect last = x.Geometry(window);
        for (int i = 0; i < 20; ++i) {
            QThread::msleep(150);
            const QRect now = x.Geometry(window);
            if (now == last) return now;
            last = now;
        }
        return last;
    }

    test::XDisplay x{true};
    test::TestFolder folder;
    test::TestAlsa alsa{folder.Config() + "/alsa"};
    test::BusSession bus;
    std::unique_ptr<test::RunningProgram> program;
    std::unique_ptr<test::PanelClient> client;
};

const QRect kScreen(0, 0, 1366, 768);

// The window lies on the screen. Qt's idea of where a window manager put a new window's frame
// can be off by the title bar's height, so a window pushed against an edge may overlap it by that
// much: all but a title bar's height of it must show.
bool OnScreen(const QRect& window) {
    return kScreen.contains(window.topLeft()) &&
           kScreen.intersected(window).height() >= window.height() - 24 &&
           kScreen.intersected(window).width() == window.width();
}

TEST_F(ToolWindows, TheRecorderIsShownUnderThePanelAndComesBackWhereItWasLeft) {
    folder.Write("Olvane.ini", QByteArray(kDummy) + "[AudioRecorder]\r\nAbilitato=1\r\n");
    Start();
    const QString recorder = Window("Olvane - AudioRecorder");
    ASSERT_FALSE(recorder.isEmpty()) << program->ErrorOutput().toStdString();
    const QString panel = PanelWindow();
    const QRect panelRect = SettledGeometry(panel);
    const QRect first = SettledGeometry(recorder);
    // Under the panel, left edges aligned, as far as the screen lets it be.
    EXPECT_TRUE(OnScreen(first)) << first.top() << " " << first.bottom();
    EXPECT_LE(std::abs(first.left() - panelRect.left()), 2);  // the frames' borders may differ
    EXPECT_GT(first.top(), panelRect.top() + panelRect.height() / 2);
    // Moved by the user, it comes back there at the next start, and the one after.
    x.Xdotool({"windowmove", "--sync", recorder, "200", "120"});
    const QRect moved = SettledGeometry(recorder);
    Stop();
    for (int run = 0; run < 2; ++run) {
        Start();
        const QString again = Window("Olvane - AudioRecorder");
        ASSERT_FALSE(again.isEmpty()) << run;
        EXPECT_EQ(SettledGeometry(again).topLeft(), moved.topLeft()) << run;
        Stop();
    }
}

TEST_F(ToolWindows, TheCustomKeysOpenBesideThePanelOnTheScreenAndKeepTheirPlace) {
    folder.Write("Olvane.ini", QByteArray(kDummy) + "[AudioRecorder]\r\nAbilitato=0\r\n");
    Start();
    const QString keys = Window("Custom Key");
    ASSERT_FALSE(keys.isEmpty());
    const QRect panelRect = SettledGeometry(PanelWindow());
    const QRect first = SettledGeometry(keys);
    EXPECT_TRUE(OnScreen(first)) << first.top() << " " << first.bottom();
    EXPECT_FALSE(first.intersects(panelRect));  // beside the panel, not under it
    // Above the panel, also once the panel has been clicked and brought to the front.
    const QString panel = PanelWindow();
    x.Xdotool({"windowactivate", "--sync", panel});
    test::RunningProgram::WaitFor([&] { return x.StackingOrder().contains(keys); }, 3000);
    const QStringList order = x.StackingOrder();
    ASSERT_TRUE(order.contains(keys) && order.contains(panel)) << order.join(' ').toStdString();
    EXPECT_GT(order.indexOf(keys), order.indexOf(panel)) << order.join(' ').toStdString();

    // Moved by the user, it is there at the next start and the one after: saved at exit, and
    // put back exactly.
    x.Xdotool({"windowmove", "--sync", keys, "40", "60"});
    const QRect moved = SettledGeometry(keys);
    Stop();
    for (int run = 0; run < 2; ++run) {
        Start();
        const QString again = Window("Custom Key");
        ASSERT_FALSE(again.isEmpty()) << run;
        EXPECT_EQ(SettledGeometry(again).topLeft(), moved.topLeft()) << run;
        if (run == 1) {
            // Escape closes it.
            x.Xdotool({"windowactivate", "--sync", again});
            x.Key("Escape");
            EXPECT_TRUE(test::RunningProgram::WaitFor(
                [&] { return !x.VisibleWindows(Pid()).contains(again); }, 5000));
        }
        Stop();
    }
}

TEST_F(ToolWindows, AWindowPlaceOffTheScreenComesBackOntoIt) {
    // A place stored on a larger screen, or one to the right that is no longer there.
    folder.Write("Olvane.ini", QByteArray(kDummy) + "[AudioRecorder]\r\nAbilitato=1\r\n");
    QDir().mkpath(folder.Config() + "/ZZ9VXN");
    QFile profile(folder.Config() + "/ZZ9VXN/Olvane.reg");
    ASSERT_TRUE(profile.open(QIODevice::WriteOnly));
    profile.write(
        "[CustomKey]\r\nTop=dword:00000384\r\nBottom=dword:00000460\r\n"
        "Left=dword:00000100\r\nRight=dword:00000180\r\n"
        "[AudioRecorder]\r\nTop=dword:00000064\r\nBottom=dword:000000c8\r\n"
        "Left=dword:00000af0\r\nRight=dword:00000bb8\r\n");
    profile.close();
    Start();
    for (const QString title : {"Custom Key", "Olvane - AudioRecorder"}) {
        const QString window = Window(title);
        ASSERT_FALSE(window.isEmpty()) << title.toStdString();
        const QRect r = SettledGeometry(window);
        EXPECT_TRUE(OnScreen(r)) << title.toStdString() << " " << r.top() << " " << r.left();
    }
    Stop();
}

// A right click on the tuning scale, or on a scale of the Bands page, opens the manual input,
// which takes a frequency of as many digits as the panel's upper limit has (23 cm here).
TEST_F(ToolWindows, ARightClickOnAScaleOpensTheManualInput) {
    folder.Write("Olvane.ini", QByteArray(kDummy) +
                                   "LimiteSuperiore=1300000000\r\n[CurrentSet]\r\nChild=2\r\n"
                                   "[AudioRecorder]\r\nAbilitato=0\r\n");
    Start({"file:" + folder.Path("ready"), "report:1236:" + folder.Path("scale"),
           "report:4001/1236:" + folder.Path("bands")});
    folder.Write("ready", {});
    ASSERT_TRUE(test::RunningProgram::WaitFor(
        [&] { return folder.Exists("scale") && folder.Exists("bands"); }));
    auto centre = [&](const QString& name) {
        const QStringList r = QString::fromUtf8(folder.Read(name)).section('\n', 0, 0).split(' ');
        return QRect(r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt()).center();
    };
    for (const QString scale : {"scale", "bands"}) {
        x.Click(centre(scale), 1, 100, 3);
        QString input;  // the manual input's window (the panel's title is longer)
        test::RunningProgram::WaitFor(
            [&] { return !(input = x.WindowTitled(Pid(), "Olvane")).isEmpty(); }, 5000);
        ASSERT_FALSE(input.isEmpty()) << scale.toStdString();
        if (scale == "scale") {
            x.Xdotool({"windowactivate", "--sync", input});
            x.Key("ctrl+a");
            x.Type("1296200000");
            x.Key("Return");
            EXPECT_TRUE(test::RunningProgram::WaitFor(
                [&] { return client->Request(0) == 1296200000; }, 10000))
                << client->Request(0);
        } else {
            x.Xdotool({"windowactivate", "--sync", input});
            x.Key("Escape");
        }
        EXPECT_TRUE(test::RunningProgram::WaitFor(
            [&] { return !x.VisibleWindows(Pid()).contains(input); }, 5000));
    }
    Stop();
}

// At the first start the audio question is open: a termination signal ends the program as it
// does elsewhere, without an answer.
TEST_F(ToolWindows, ATerminationSignalEndsTheFirstStartsAudioQuestion) {
    folder.Write("Olvane.ini", kDummy);
    QMap<QString, QString> environment = x.Environment();
    environment.insert("DBUS_SESSION_BUS_ADDRESS", bus.Address());
    environment.insert(alsa.Environment());
    environment.insert("OLVANE_PROMPT_ANSWERS", QString());  // its own message boxes
    test::RunningProgram first(folder, QStringList{}, QStringList{}, environment);
    QString question;
    ASSERT_TRUE(test::RunningProgram::WaitFor(
        [&] {
            return !(question = x.WindowTitled(first.Process().processId(), "Olvane")).isEmpty();
        },
        30000))
        << first.ErrorOutput().toStdString();
    ASSERT_TRUE(first.Signal(SIGTERM));
    EXPECT_EQ(first.WaitForExit(15000), 0);
}

}  // namespace
}  // namespace olvane
