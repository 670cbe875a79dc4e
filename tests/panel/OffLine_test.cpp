// A radio that stops answering, whatever the panel was doing: the first failed exchange takes
// the panel off line and nothing more reaches the radio until Synchronize opens it again.

#include <gtest/gtest.h>

#include <QFile>
#include <functional>

#include "CivEmulator.h"
#include "support/PanelFixture.h"

namespace olvane {
namespace {

const QDateTime kNow(QDate(2026, 12, 12), QTime(21, 30, 5));

QByteArray SerialSetup(const civemu::CivEmulator& radio, const QByteArray& more = {}) {
    return "RTX=3073\r\nPorta=1\r\nPortaNome=" + QByteArray::fromStdString(radio.slavePath()) +
           "\r\nBaud=19200\r\nRTS=0\r\nDTR=0\r\nRetryInt=200\r\nRetries=0\r\nLog=trace.txt\r\n"
           "SMeter=1\r\n" +
           more;
}

int Results(const QStringList& trace) {
    int n = 0;
    for (const QString& line : trace)
        if (line.contains(" - Codice") && !line.startsWith("ResetRtx")) ++n;
    return n;
}

TEST(OffLineTest, TheFirstFailedExchangeOfAnyKindEndsWhatWasGoingOn) {
    const struct {
        const char* what;
        std::function<void(Panel&)> action;
    } cases[] = {
        {"tick", [](Panel& p) { p.Tick(kNow); }},
        {"mode tick",
         [](Panel& p) {
             p.State().readAlternation = 1;
             p.Tick(kNow);
         }},
        {"meter read", [](Panel& p) { p.Commands().LeggiSMeter(); }},
        {"refresh", [](Panel& p) { p.Refresh(); }},
        {"user's write", [](Panel& p) { p.ApplyDisplayedFrequency(7074000); }},
        {"filter change", [](Panel& p) { p.ChooseFilter(1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        civemu::CivEmulator radio;
        radio.start();
        test::PanelFixture f(SerialSetup(radio));
        ASSERT_TRUE(f.OpenPanel());
        ASSERT_FALSE(f.State().offLine);
        f.NewTraceLines();

        radio.setSilent(true);
        c.action(*f.panel);
        EXPECT_TRUE(f.State().offLine);
        EXPECT_EQ(f.panel->DisplayText(), "OFF LINE");
        const QStringList trace = f.NewTraceLines();
        EXPECT_EQ(Results(trace), 1) << trace.join('\n').toStdString();

        // The radio answers again: still nothing goes out until Synchronize.
        radio.setSilent(false);
        const std::size_t heard = radio.commandCount();
        c.action(*f.panel);
        f.panel->Tick(kNow.addSecs(1));
        EXPECT_EQ(radio.commandCount(), heard);
        EXPECT_FALSE(f.NewTraceLines().join(' ').contains("rig_open"));
    }
}

TEST(OffLineTest, ARadioThatCannotBeOpenedAgainIsOffLineWithoutMoreAttempts) {
    civemu::CivEmulator radio;
    radio.start();
    // The port by a link of the test's own, so that it can vanish as a pulled USB cable's does
    // (another test's pseudo-terminal may take the number of a closed one).
    test::TestFolder links;
    const QString port = links.Path("ttyUSB0");
    ASSERT_TRUE(QFile::link(QString::fromStdString(radio.slavePath()), port));
    test::PanelFixture f("RTX=3073\r\nPorta=1\r\nPortaNome=" + port.toLocal8Bit() +
                         "\r\nBaud=19200\r\nRetryInt=200\r\nRetries=0\r\nLog=trace.txt\r\n");
    ASSERT_TRUE(f.OpenPanel());
    f.NewTraceLines();
    QFile::remove(port);
    f.panel->SelectVfo(3);  // a command the IC-7300 refuses, so the rig is opened again
    EXPECT_TRUE(f.State().offLine);
    f.panel->Tick(kNow);
    f.panel->SelectVfo(3);
    const QString trace = f.NewTraceLines().join('\n');
    EXPECT_EQ(trace.count("rig_open - Codice"), 1) << trace.toStdString();
}

TEST(OffLineTest, SynchronizeReopensAndComesBackWhenTheRadioAnswers) {
    civemu::CivEmulator radio;
    radio.start();
    test::PanelFixture f(SerialSetup(radio));
    ASSERT_TRUE(f.OpenPanel());
    radio.setSilent(true);
    f.panel->Tick(kNow);
    ASSERT_TRUE(f.State().offLine);

    radio.setSilent(false);
    radio.setFrequency(10136000);
    f.panel->Synchronize();
    EXPECT_FALSE(f.State().offLine);
    EXPECT_EQ(f.State().displayFrequency, 10136000);
    EXPECT_EQ(f.TraceLines().count("rig_open - Codice 0"), 1);  // the reopening's new trace
    f.panel->Tick(kNow.addSecs(1));
    EXPECT_FALSE(f.State().offLine);
}

// A failed reopening that the user wants to fix by changing the configuration goes to the
// configuration dialog instead of leaving the panel as it was.
TEST(OffLineTest, SynchronizeHonoursTheChoiceToChangeTheSetup) {
    civemu::CivEmulator radio;
    radio.start();
    test::PanelFixture f(SerialSetup(radio));
    ASSERT_TRUE(f.OpenPanel());
    radio.setSilent(true);
    f.panel->Tick(kNow);
    ASSERT_TRUE(f.State().offLine);
    // Gone for good: the reopening fails. The port is a link of the test's own, since a closed
    // pseudo-terminal's number may be taken by another test's at once.
    test::TestFolder links;
    const QString port = links.Path("ttyUSB0");
    ASSERT_TRUE(QFile::link(QString::fromStdString(radio.slavePath()), port));
    f.Ini().WriteString("Setup", "PortaNome", port);
    QFile::remove(port);

    int dialogs = 0;
    f.app->Dialogs().On<ConfigurationRequest>([&](ConfigurationRequest& r) {
        ++dialogs;
        EXPECT_TRUE(r.forced);
        return 0;
    });
    f.prompt.Answer(IDYES);  // "Change setup ?"
    f.prompt.Answer(IDOK);   // the restart notice
    f.panel->Synchronize();
    EXPECT_EQ(dialogs, 1);
}

}  // namespace
}  // namespace olvane
