/*
 * Checks PeriodicChecks, which starts the companion VadiRide from the data folder in two modes and
 * stores each run's time in Olvane.ini. One mode is an update check every GiorniUpd days, the
 * other a report every week. The fixture passes a starter lambda that checks the folder and name
 * and records each run's arguments. Nothing runs unless the companion file is present. A mode runs
 * once its whole interval has passed since its stamp.
 */
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include "station/PeriodicChecks.h"
#include "support/SetupFixture.h"

namespace olvane {
namespace {

// A fixed instant keeps the stamps predictable.
const QDateTime kNow = QDateTime({2024, 5, 1}, {12, 0}, Qt::UTC);
constexpr qint64 kDay = 86400;

class PeriodicChecksTest : public ::testing::Test {
protected:
    // The RTX value 3073 comes back as the third argument of each run.
    PeriodicChecksTest()
        : f("[Setup]\r\nRTX=3073\r\n"),
          checks(*f.app,
                 [this](const QString& folder, const QString& name, const QStringList& arguments) {
                     EXPECT_EQ(folder, f.folder.Data());
                     EXPECT_EQ(name, "VadiRide");
                     runs.append(arguments);
                     return true;
                 }) {}
    // The companion counts as installed once an executable VadiRide exists in the data folder.
    void InstallCompanion(const QByteArray& script = "#!/bin/sh\n") {
        f.folder.Write("VadiRide", script);
        QFile::setPermissions(f.folder.Path("VadiRide"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QStringList Modes() const {
        QStringList modes;
        // A run's first argument is its mode.
        for (const QStringList& run : runs) modes.append(run.value(0));
        return modes;
    }

    test::SetupFixture f;
    QList<QStringList> runs;
    PeriodicChecks checks;
};

TEST_F(PeriodicChecksTest, WithoutTheCompanionNothingRunsAndNothingIsWritten) {
    const QByteArray before = f.folder.Read("Olvane.ini");
    checks.RunPeriodicChecks(kNow);
    EXPECT_TRUE(runs.isEmpty());
    EXPECT_EQ(f.folder.Read("Olvane.ini"), before);
    EXPECT_TRUE(f.prompt.Asked().isEmpty());
}

TEST_F(PeriodicChecksTest, TheFirstMinuteRunsBothWithTheSettingsFileAndTheModel) {
    InstallCompanion();
    checks.RunPeriodicChecks(kNow);
    const QString ini = f.folder.Path("Olvane.ini");
    // With no stamps stored, both modes are due. Each run gets its mode, the settings file path
    // and the RTX value.
    EXPECT_EQ(runs, QList<QStringList>(
                        {{"GetUpdateFromWeb", ini, "3073"}, {"VardaChiLaDupera", ini, "3073"}}));
    // Seconds since 1970 as the 8 bytes of a little-endian number, in hexadecimal.
    EXPECT_EQ(f.Ini().GetString("Setup", "UltimoCheckUpd"), "C02E326600000000");
    EXPECT_EQ(f.Ini().GetString("Setup", "UltimoIns"), "C02E326600000000");
    // Stamp reads the stored hex text back as seconds.
    EXPECT_EQ(checks.Stamp("UltimoCheckUpd"), kNow.toSecsSinceEpoch());

    // Later starts: the update check waits its 30 days, the report its week.
    PeriodicChecks later(*f.app, [this](auto&&, auto&&, const QStringList& arguments) {
        runs.append(arguments);
        return true;
    });
    runs.clear();
    // Six days on, neither is due; at 29 days the week of the report has passed, but not the 30
    // days of the update check.
    later.RunPeriodicChecks(kNow.addDays(6));
    EXPECT_TRUE(runs.isEmpty());
    later.RunPeriodicChecks(kNow.addDays(29));
    EXPECT_EQ(Modes(), QStringList({"VardaChiLaDupera"}));
}

TEST_F(PeriodicChecksTest, ChecksFallDueByWholeDaysAndWholeWeeks) {
    InstallCompanion();
    const qint64 now = kNow.toSecsSinceEpoch();
    // 30 days less an hour is not due, while exactly 30 days is. Days of 0 or below turn the
    // update check off, even against a stamp of zero. The report is due at exactly 604800 s, not
    // at 604799. Stamps in the future never run: one hour ahead, 40 days ahead, or a week and a
    // second ahead.
    const struct {
        int days;
        qint64 sinceCheck;
        qint64 sinceReport;
        QStringList modes;
    } cases[] = {
        {30, 30 * kDay - 3600, 0, {}},
        {30, 30 * kDay, 0, {"GetUpdateFromWeb"}},
        {1, kDay, 0, {"GetUpdateFromWeb"}},
        {0, now, 0, {}},
        {-3, now, 0, {}},
        {30, 0, 604799, {}},
        {30, 0, 604800, {"VardaChiLaDupera"}},
        {30, 0, -3600, {}},  // the clock was set back
        {30, -40 * kDay, -604801, {}},
    };
    for (const auto& c : cases) {
        runs.clear();
        f.Ini().WriteInt("Setup", "GiorniUpd", c.days);
        checks.WriteStamp("UltimoCheckUpd", now - c.sinceCheck);
        checks.WriteStamp("UltimoIns", now - c.sinceReport);
        checks.RunPeriodicChecks(kNow);
        EXPECT_EQ(Modes(), c.modes) << c.days << " " << c.sinceCheck << " " << c.sinceReport;
        // A check that ran stores the time; one that did not leaves its stamp alone.
        EXPECT_EQ(checks.Stamp("UltimoCheckUpd"),
                  c.modes.contains("GetUpdateFromWeb") ? now : now - c.sinceCheck);
        EXPECT_EQ(checks.Stamp("UltimoIns"),
                  c.modes.contains("VardaChiLaDupera") ? now : now - c.sinceReport);
    }
}

TEST_F(PeriodicChecksTest, CheckForUpdateRunsWhateverTheDays) {
    // CheckForUpdate runs even with GiorniUpd 0, and it stores no stamp.
    f.Ini().WriteInt("Setup", "GiorniUpd", 0);
    EXPECT_TRUE(checks.CheckForUpdate());
    EXPECT_EQ(Modes(), QStringList({"GetUpdateFromWeb"}));
    EXPECT_FALSE(f.Ini().HasKey("Setup", "UltimoCheckUpd"));
}

// The real companion: a script that writes its arguments to a file named after its mode.
TEST_F(PeriodicChecksTest, TheCompanionStartsFromTheDataFolderWithItsArguments) {
    // The script writes a .tmp file and then renames it, so the poll below never reads a
    // half-written file.
    InstallCompanion("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$1.tmp\" && mv \"$1.tmp\" \"$1.txt\"\n");
    // Without a starter argument, this instance does the real start.
    PeriodicChecks real(*f.app);
    real.RunPeriodicChecks(kNow);
    const QDeadlineTimer deadline(15000);
    while (!(f.folder.Exists("GetUpdateFromWeb.txt") && f.folder.Exists("VardaChiLaDupera.txt")) &&
           !deadline.hasExpired())
        QThread::msleep(20);
    const QByteArray ini = f.folder.Path("Olvane.ini").toUtf8();
    EXPECT_EQ(f.folder.Read("GetUpdateFromWeb.txt"), "GetUpdateFromWeb\n" + ini + "\n3073\n");
    EXPECT_EQ(f.folder.Read("VardaChiLaDupera.txt"), "VardaChiLaDupera\n" + ini + "\n3073\n");
    // The stored stamp is 16 uppercase hex digits.
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{16}$")
                    .match(f.Ini().GetString("Setup", "UltimoCheckUpd"))
                    .hasMatch());
}

}  // namespace
}  // namespace olvane
