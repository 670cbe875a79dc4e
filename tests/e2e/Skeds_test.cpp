// Skeds in the running program on hamlib's Dummy rig: a sked due in the next UTC minute is put on
// the radio after its countdown, whatever the local time zone, and old skeds go at the start
// when the list is set to delete them.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "skeds/Sked.h"
#include "support/BusSession.h"
#include "support/RunningProgram.h"
#include "support/TestAlsa.h"

namespace olvane {
namespace {

// The sked's minute starts up to two minutes after it was written, then counts down 30 s.
constexpr int kDueWithinMs = 140000;

class SkedRun : public ::testing::Test {
protected:
    void Start(const QByteArray& more = {}, bool audio = false) {
        folder.Write("Olvane.ini",
                     "[Setup]\r\nLanguage=English.lng\r\nRTX=1\r\nPorta=1\r\n"
                     "[AudioRecorder]\r\nAbilitato=" +
                         QByteArray(audio ? "1" : "0") + "\r\n" + more);
        QMap<QString, QString> environment = alsa.Environment();
        environment.insert("DBUS_SESSION_BUS_ADDRESS", bus.Address());
        environment.insert("TZ", "Pacific/Kiritimati");
        program = std::make_unique<test::RunningProgram>(folder, QStringList{}, QStringList{},
                                                         environment);
        client = std::make_unique<test::PanelClient>(bus.Address(), "test");
        ASSERT_TRUE(client->WaitForPanel());
    }
    static QString Line(const QDateTime& utc, qint64 hz, const QString& description,
                        int recording = Sked::kNoRecord, int minutes = 0) {
        Sked s;
        s.recording = recording;
        s.minutes = minutes;
        s.stamp = Sked::StampOf(utc);
        s.description = description;
        s.a = {hz, "USB", 1};
        s.b = {0, "USB", 1};
        return s.Line();
    }
    QStringList StoredStamps() {
        QStringList stamps;
        for (const QString& line : QString::fromLatin1(folder.Read("Skeds.Dat")).split('\n'))
            if (!line.trimmed().isEmpty()) stamps << Sked::StampOfLine(line);
        return stamps;
    }

    static QDateTime NextMinute() {
        QDateTime due = QDateTime::currentDateTimeUtc().addSecs(60);
        if (due.time().second() > 45) due = due.addSecs(60);  // room for the start
        return due;
    }

    test::TestFolder folder;
    test::TestAlsa alsa{folder.Config() + "/alsa"};
    test::BusSession bus;
    std::unique_ptr<test::RunningProgram> program;
    std::unique_ptr<test::PanelClient> client;
};

TEST_F(SkedRun, ASkedOfTheNextUtcMinuteTunesTheRadioOnceAfterItsCountdown) {
    folder.Write("Skeds.Dat", (Line(NextMinute(), 7074000, "Night net") + "\r\n").toLatin1());
    Start();
    ASSERT_EQ(client->Request(66, 7), 0);  // a registered receiver
    client->Request(1, 14200000);
    client->Request(3, 1);  // LSB

    auto tuned = [&] {
        return std::count(client->events.begin(), client->events.end(),
                          QPair<int, int>(0, 7074000));
    };
    ASSERT_TRUE(test::RunningProgram::WaitFor(
        [&] {
            client->Collect(100);
            return tuned() > 0;
        },
        kDueWithinMs));
    EXPECT_EQ(client->Request(0), 7074000);
    EXPECT_EQ(client->Request(6), 0);
    EXPECT_EQ(client->Request(2), 2);  // USB

    // Moved away again, the radio stays put: the sked fired once.
    client->Request(1, 14200000);
    client->Collect(3000);
    EXPECT_EQ(tuned(), 1);
    EXPECT_EQ(client->Request(0), 14200000);
    EXPECT_EQ(client->Request(12), 0);
    EXPECT_EQ(program->WaitForExit(), 0);
}

TEST_F(SkedRun, ASkedWithARecordingRecordsForItsMinutes) {
    alsa.WriteCapture(test::TestAlsa::Samples(11025 * 200));
    folder.Write("Skeds.Dat",
                 (Line(NextMinute(), 7074000, "Beacon", Sked::kRecord, 1) + "\r\n").toLatin1());
    Start({}, true);
    ASSERT_TRUE(test::RunningProgram::WaitFor([&] { return client->Request(14) == 1; }));
    auto recordings = [&] { return QDir(folder.Data()).entryInfoList({"VXN*.WAV"}, QDir::Files); };
    ASSERT_TRUE(
        test::RunningProgram::WaitFor([&] { return recordings().size() == 1; }, kDueWithinMs));
    // One minute later the recording ends: the file stops growing.
    qint64 size = -1;
    EXPECT_TRUE(test::RunningProgram::WaitFor(
        [&] {
            QThread::msleep(1500);
            const qint64 now = QFileInfo(recordings().value(0).filePath()).size();
            const bool stopped = now == size;
            size = now;
            return stopped;
        },
        90000));
    EXPECT_GT(size, 11025 * 20);  // well over the 30 s countdown's worth at 11025 bytes a second
    EXPECT_EQ(client->Request(12), 0);
    EXPECT_EQ(program->WaitForExit(), 0);
}

TEST_F(SkedRun, DeleteOldKeepsOnlyTheSkedsStillToCome) {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QDateTime future(QDate(2030, 1, 7), QTime(18, 30), Qt::UTC);
    folder.Write("Skeds.Dat", (Line(now.addSecs(-60), 7000000, "Past") + "\r\n\r\n" +
                               Line(now.addSecs(3600), 7100000, "Soon") + "\r\n" +
                               Line(future, 7200000, "Far") + "\r\n")
                                  .toLatin1());
    Start("[Skeds]\r\nAutoDeleteOld=1\r\n");
    ASSERT_EQ(client->Request(12), 0);
    ASSERT_EQ(program->WaitForExit(), 0);
    EXPECT_EQ(StoredStamps(),
              (QStringList{Sked::StampOf(now.addSecs(3600)), Sked::StampOf(future)}));
}

}  // namespace
}  // namespace olvane
