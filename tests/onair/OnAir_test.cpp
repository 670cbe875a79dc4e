// The on-air page's core: report timing and text, the checks of Enable and Send Now, the
// scrambled upload code, and the CAT interface program started once and closed at the end.
// Companions are the stand-ins of tests/onair/data, which log how they were started.

#include <gtest/gtest.h>

#include <signal.h>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <cerrno>
#include <cstring>

#include "app/Application.h"
#include "onair/OnAir.h"
#include "onair/OnAirText.h"
#include "support/SetupFixture.h"

namespace olvane {
namespace {

// Each test gets a fresh data folder whose setup names the call sign ZZ9ZZ and holds an [OnAir]
// section with whatever keys a subclass passes in. The page under test is built by Open and driven
// by Ticks instead of its own timer.
class OnAirTest : public ::testing::Test {
protected:
    explicit OnAirTest(const QByteArray& onAir = {})
        : f("[Setup]\r\nNominativo=ZZ9ZZ\r\n[OnAir]\r\n" + onAir) {}

    // Puts a stand-in companion into the data folder.
    void Install(const QString& name, const QString& as = {}) {
        const QString target = f.folder.Path(as.isEmpty() ? name : as);
        QFile::copy(QStringLiteral(TEST_SOURCE_DIR "/onair/data/") + name, target);
        // The copy must be executable by its owner, because the page starts it as a program.
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The starts a stand-in logged, waiting up to 3 s for count of them.
    QStringList Starts(const QString& name, int count = 0) {
        QDeadlineTimer deadline(3000);
        QStringList lines;
        do {
            lines = QString::fromUtf8(f.folder.Read(name + ".log")).split('\n', Qt::SkipEmptyParts);
            if (lines.size() >= count) break;
            QThread::msleep(20);
        } while (!deadline.hasExpired());
        return lines;
    }
    OnAir& Open() {
        // Replacing the pointer destroys the page from any earlier Open. The station is passed as
        // a function that reads the member, so later changes to station, such as clearing the
        // model, reach the next report.
        onAir = std::make_unique<OnAir>(*f.app, [this] { return station; });
        onAir->Open();
        onAir->Timer().stop();  // the test ticks
        return *onAir;
    }
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) onAir->Tick();
    }

    test::SetupFixture f;
    // The frequency, mode and model that reports carry unless the page's own fields override them.
    OnAirStation station{7050000, "LSB", "IC-706"};
    std::unique_ptr<OnAir> onAir;
};

class OnAirEnabledTest : public OnAirTest {
protected:
    // Starts with reports switched on and the code "c0de" stored in its scrambled form, as the
    // page itself would write it.
    OnAirEnabledTest()
        : OnAirTest("HrdLog=1\r\nHrdCode=" + ScrambleUploadCode("c0de").toLatin1() + "\r\n") {}
};

TEST_F(OnAirEnabledTest, ReportsFollowTheRefreshInterval) {
    Install("OnAir");
    const struct {
        int position;
        int firstSecond;
        int everySeconds;
    } cases[] = {{0, 40, 10}, {5, 90, 60}, {2, 60, 30}};
    for (const auto& c : cases) {
        // Clearing the log makes each case count only its own starts.
        QFile::remove(f.folder.Path("OnAir.log"));
        OnAir& page = Open();
        page.ChooseRefresh(c.position);
        Ticks(c.firstSecond / 5 - 1);
        EXPECT_TRUE(Starts("OnAir").isEmpty()) << c.position;
        Ticks(1);
        EXPECT_EQ(Starts("OnAir", 1).size(), 1) << c.position;
        Ticks(c.everySeconds / 5 - 1);
        EXPECT_EQ(Starts("OnAir").size(), 1) << c.position;
        Ticks(1);
        EXPECT_EQ(Starts("OnAir", 2).size(), 2) << c.position;
    }
    // Only the last chosen position, 2, is left stored.
    EXPECT_EQ(f.Ini().GetInt("OnAir", "HrdRefresh", -1), 2);
}

TEST_F(OnAirEnabledTest, TheReportCarriesTheStationInItsOrder) {
    Install("OnAir");
    OnAir& page = Open();
    EXPECT_EQ(page.Field(OnAir::kCall), "ZZ9ZZ");  // the station call sign by default
    EXPECT_EQ(page.Field(OnAir::kCode), "c0de");
    EXPECT_TRUE(page.SendReport());
    // With the model empty the report names the radio "Generic", as the middle expected line
    // shows.
    station.model.clear();  // no hamlib rig open
    EXPECT_TRUE(page.SendReport());
    page.EditField(OnAir::kRadio, "My Rig");
    page.EditField(OnAir::kMode, "FT8");
    EXPECT_TRUE(page.SendReport());
    // Each report is a process of its own: they may log in any order.
    QStringList reports = Starts("OnAir", 3);
    // Sorting gives the comparison a fixed order; the expected list is in sorted order, not in
    // send order.
    reports.sort();
    EXPECT_EQ(reports, QStringList({"1 [HrdLog;7050000;FT8;My Rig;ZZ9ZZ;c0de;Olvane]",
                                    "1 [HrdLog;7050000;LSB;Generic;ZZ9ZZ;c0de;Olvane]",
                                    "1 [HrdLog;7050000;LSB;IC-706;ZZ9ZZ;c0de;Olvane]"}));
    // No shell ever reads the report: its characters reach the program as they are.
    page.EditField(OnAir::kCall, "A'B $(touch x) ;`y`");
    EXPECT_TRUE(page.SendReport());
    EXPECT_TRUE(Starts("OnAir", 4)
                    .contains("1 [HrdLog;7050000;FT8;My Rig;A'B $(touch x) ;`y`;c0de;Olvane]"));
    // Had a shell read the text, its command substitution would have created the file x.
    EXPECT_FALSE(f.folder.Exists("x"));
}

TEST_F(OnAirEnabledTest, AMissingProgramIsSaidWhenTheUserActsAndTheBoxClears) {
    OnAir& page = Open();
    // No companion is installed, so every report the timer starts fails, yet it must neither
    // prompt nor switch reports off.
    Ticks(12);  // the timer's reports fail quietly
    EXPECT_TRUE(f.prompt.Asked().isEmpty());
    EXPECT_TRUE(page.ReportsEnabled());

    // The expected error joins the program's full path with the system's text for ENOENT, the
    // error for a missing file.
    const QString missing = f.app->FormatText(2229, f.folder.Path("OnAir"),
                                              QString::fromLocal8Bit(std::strerror(ENOENT)));
    page.SendNow();
    ASSERT_EQ(f.prompt.Asked().size(), 1);  // not "Data sent"
    EXPECT_EQ(f.prompt.Asked()[0].text, missing);
    EXPECT_EQ(f.prompt.Asked()[0].style & mb::kIconMask, mb::kIconError);

    // Switching off and on again re-runs the checks of Enable, including finding the program, and
    // that failure refuses the switch.
    page.SetReportsEnabled(false);
    f.prompt.Clear();
    page.SetReportsEnabled(true);
    EXPECT_EQ(f.prompt.Asked().size(), 1);
    EXPECT_EQ(f.prompt.Asked()[0].text, missing);
    EXPECT_FALSE(page.ReportsEnabled());
    // The default 5 would come back only if the key were missing, so 0 proves the key was written
    // as off.
    EXPECT_EQ(f.Ini().GetInt("OnAir", "HrdLog", 5), 0);  // keeps its value

    f.prompt.Clear();
    page.SetCatEnabled(true);
    // The CAT interface is checked the same way, and its prompt names the missing HrdLogCat path.
    EXPECT_TRUE(f.prompt.AskedText(f.folder.Path("HrdLogCat")));
    EXPECT_FALSE(page.CatEnabled());
    EXPECT_EQ(f.Ini().GetInt("OnAir", "HrdLogCat", 5), 0);
}

TEST_F(OnAirTest, EnableAndSendNowCheckCallAndCode) {
    Install("OnAir");
    OnAir& page = Open();
    int focus = 0;
    QObject::connect(&page, &OnAir::FocusField, [&](int control) { focus = control; });
    // This fixture stores no code, so the code check is the one that fails.
    page.SetReportsEnabled(true);  // no code
    EXPECT_FALSE(page.ReportsEnabled());
    // A refused switch writes nothing at all, not even 0.
    EXPECT_FALSE(f.Ini().HasKey("OnAir", "HrdLog"));
    EXPECT_TRUE(f.prompt.AskedText("The upload code or password can not be empty"));
    EXPECT_EQ(focus, OnAir::kCode);

    page.EditField(OnAir::kCode, "secret");
    page.EditField(OnAir::kCall, "");
    f.prompt.Clear();
    page.SendNow();
    // SendNow runs the same checks, here the call sign, and moves the focus to the field at fault.
    EXPECT_TRUE(f.prompt.AskedText("The callsign can not be empty"));
    EXPECT_EQ(focus, OnAir::kCall);

    page.EditField(OnAir::kCall, "ZZ9ZZ");
    f.prompt.Clear();
    page.SendNow();
    EXPECT_TRUE(f.prompt.AskedText("Data sent to on-line log"));
    page.SetReportsEnabled(true);
    EXPECT_TRUE(page.ReportsEnabled());
    EXPECT_EQ(f.Ini().GetInt("OnAir", "HrdLog", 0), 1);
    // One start comes from Send Now and one from switching reports on, with no tick in between.
    EXPECT_EQ(Starts("OnAir", 2).size(), 2);
    page.SetReportsEnabled(false);
    EXPECT_FALSE(page.Counting());
    EXPECT_EQ(f.Ini().GetInt("OnAir", "HrdLog", 1), 0);
    // Twenty ticks pass the longest wait seen above, the 18 ticks before a 90 s first report.
    Ticks(20);
    EXPECT_EQ(Starts("OnAir").size(), 2);
}

TEST_F(OnAirTest, TheCodeIsStoredOnlyScrambled) {
    // Removing the file makes the page create it, so the permissions checked are the ones it sets.
    QFile::remove(f.folder.Path("Olvane.ini"));  // the program creates its file
    OnAir& page = Open();
    page.ChooseRefresh(1);
    // The exact match shows that only the owner's read and write bits are set, with nothing for
    // group or others.
    EXPECT_EQ(QFile::permissions(f.folder.Path("Olvane.ini")),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    page.EditField(OnAir::kCode, "My-Code_42");
    // The code is saved when the field is left, not on each edit.
    page.LeaveField(OnAir::kCode);
    const QByteArray ini = f.folder.Read("Olvane.ini");
    EXPECT_FALSE(ini.contains("My-Code_42"));
    EXPECT_EQ(QFile::permissions(f.folder.Path("Olvane.ini")),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    OnAir& reopened = Open();
    EXPECT_EQ(reopened.Field(OnAir::kCode), "My-Code_42");  // shown plain

    // Every printable character round-trips and its stored form is printable, never a
    // control character; others are not kept.
    QString all;
    for (char c = 0x20; c < 0x7F; ++c) all += QLatin1Char(c);
    // The full printable range, the same range without its first three characters, and a single
    // character must each scramble to something different and come back unchanged.
    for (const QString& code : {all, all.mid(3), QString("x")}) {
        const QString stored = ScrambleUploadCode(code);
        EXPECT_NE(stored, code);
        for (QChar c : stored) EXPECT_GE(c.unicode(), 0xA0);
        EXPECT_EQ(UnscrambleUploadCode(stored), code);
    }
    EXPECT_EQ(ScrambleUploadCode(""), "");
    EXPECT_EQ(UnscrambleUploadCode(""), "");
    // CR, LF, NUL, DEL and the non-ASCII é are dropped, keeping only printable ASCII.
    EXPECT_EQ(
        PlainUploadCode(QString("a\rb\nc") + QChar(0) + "d" + QChar(0x7F) + QChar(0xE9) + "e"),
        "abcde");
    reopened.EditField(OnAir::kCode, "");
    reopened.LeaveField(OnAir::kCode);
    // An empty code is written as an empty value; the key is not removed, since the "unset"
    // default does not come back.
    EXPECT_EQ(f.Ini().GetString("OnAir", "HrdCode", "unset"), "");
}

TEST_F(OnAirTest, TheCatInterfaceStartsOnceAndOnlyItIsClosed) {
    Install("HrdLogCat");
    OnAir& page = Open();
    page.SetCatEnabled(true);
    EXPECT_EQ(f.Ini().GetInt("OnAir", "HrdLogCat", 0), 1);
    // Enabling starts the interface at once, before any tick.
    EXPECT_EQ(Starts("HrdLogCat", 1), QStringList{"1 [0]"});
    ASSERT_TRUE(page.CatProcess().Running());
    f.prompt.Answer(IDOK);
    // IDOK answers the notice that disabling shows.
    page.SetCatEnabled(false);
    EXPECT_TRUE(f.prompt.AskedText("HrdLogCat will be disabled at next run"));
    EXPECT_EQ(f.Ini().GetInt("OnAir", "HrdLogCat", 1), 0);
    // Switching off only changes the stored setting, and the running process is left alone until
    // shutdown.
    EXPECT_TRUE(page.CatProcess().Running());  // goes on running
    page.SetCatEnabled(true);
    Ticks(3);
    // Re-enabling and ticking find the interface already started, so the log still has one line.
    EXPECT_EQ(Starts("HrdLogCat").size(), 1);  // once per run

    QElapsedTimer closing;
    closing.start();
    page.Shutdown();
    EXPECT_LT(closing.elapsed(), 1000);
    EXPECT_FALSE(page.CatProcess().Running());
}

TEST_F(OnAirTest, ACatInterfaceThatStaysIsLeftAfterASecond) {
    f.folder.Write("HrdLogCat",
                   "#!/bin/sh\ntrap '' TERM\necho started >> \"$0.log\"\nexec sleep 20\n");
    QFile::setPermissions(f.folder.Path("HrdLogCat"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    f.Ini().WriteInt("OnAir", "HrdLogCat", 1);
    OnAir& page = Open();
    // Being enabled in the stored setup does not start it on Open; the start comes on the first
    // tick.
    Ticks(1);  // the first tick starts it
    ASSERT_EQ(Starts("HrdLogCat", 1).size(), 1);
    QElapsedTimer closing;
    closing.start();
    page.Shutdown();
    // Shutdown waits about one second for the process, then returns with it still running.
    EXPECT_GE(closing.elapsed(), 1000);
    EXPECT_LT(closing.elapsed(), 2000);
    EXPECT_TRUE(page.CatProcess().Running());
    ::kill(static_cast<pid_t>(page.CatProcess().Pid()), SIGKILL);
}

TEST_F(OnAirTest, AStoredRefreshOutsideTheListTakesTheDefault) {
    f.Ini().WriteInt("OnAir", "HrdRefresh", 9);
    // A stored 9 lies outside the refresh list and gives the 30 s default, while 0 is the first
    // entry, 10 s.
    EXPECT_EQ(Open().RefreshInterval(), 30);
    f.Ini().WriteInt("OnAir", "HrdRefresh", 0);
    EXPECT_EQ(Open().RefreshInterval(), 10);
}

}  // namespace
}  // namespace olvane
