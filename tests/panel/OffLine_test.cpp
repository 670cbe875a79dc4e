// A radio that does not answer, in the panel core on the IC-7300 emulator: one unanswered
// command is not a lost radio, only the poll's frequency read takes the panel off line, and
// every way back (Synchronize, the link finding the radio by itself, a port that comes back)
// reads the whole panel again.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <functional>

#include "CivEmulator.h"
#include "panel/ControlIds.h"
#include "support/PanelFixture.h"

namespace olvane {
namespace {

const QDateTime kNow(QDate(2026, 12, 12), QTime(21, 30, 5));

QByteArray SerialSetup(const QString& port, const QByteArray& more = {}) {
    return "RTX=3073\r\nPorta=1\r\nPortaNome=" + port.toLocal8Bit() +
           "\r\nBaud=19200\r\nRTS=0\r\nDTR=0\r\nRetryInt=200\r\nRetries=0\r\nLog=trace.txt\r\n"
           "SMeter=1\r\n" +
           more;
}
QByteArray SerialSetup(const civemu::CivEmulator& radio, const QByteArray& more = {}) {
    return SerialSetup(QString::fromStdString(radio.slavePath()), more);
}

// Lets the event loop run (the link's looks are timers) until the condition holds.
bool RunUntil(const std::function<bool()>& condition, int ms) {
    QDeadlineTimer deadline(ms);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

TEST(OffLineTest, OneFailedExchangeOfAnyKindLeavesThePanelOnLine) {
    const struct {
        const char* what;
        std::function<void(Panel&)> action;
    } cases[] = {
        {"user's write", [](Panel& p) { p.ApplyDisplayedFrequency(7074000); }},
        {"filter change", [](Panel& p) { p.ChooseFilter(1); }},
        {"meter read", [](Panel& p) { p.Commands().LeggiSMeter(); }},
        {"function", [](Panel& p) { p.ToggleFunction(ctl::kNB); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        civemu::CivEmulator radio;
        radio.start();
        test::PanelFixture f(SerialSetup(radio));
        ASSERT_TRUE(f.OpenPanel());
        const int shown = f.State().displayFrequency;

        radio.setSilent(true);  // a collision on the bus, a command the radio let pass
        c.action(*f.panel);
        radio.setSilent(false);
        EXPECT_FALSE(f.State().offLine);
        EXPECT_EQ(f.State().displayFrequency, shown) << "a write not taken is not shown";

        const std::size_t heard = radio.commandCount();
        f.State().readAlternation = 0;
        f.panel->Tick(kNow.addSecs(1));
        EXPECT_GT(radio.commandCount(), heard) << "the poll goes on";
        EXPECT_EQ(f.panel->DisplayText(), "14.074.000");
    }
}

TEST(OffLineTest, OnlyThePollsFrequencyReadTakesThePanelOffLineAndNothingIsSentThen) {
    civemu::CivEmulator radio;
    radio.start();
    test::PanelFixture f(SerialSetup(radio, "AutoReconnect=0\r\n"));
    ASSERT_TRUE(f.OpenPanel());
    radio.setSilent(true);
    f.panel->Tick(kNow);
    EXPECT_TRUE(f.State().offLine);
    EXPECT_EQ(f.panel->DisplayText(), "OFF LINE");
    EXPECT_FALSE(f.TraceLines().filter("RTX off line: the RTX does not answer - Codice").isEmpty())
        << f.TraceLines().join('\n').toStdString();

    // With "reconnect by itself" off, nothing goes out until Synchronize.
    radio.setSilent(false);
    const std::size_t heard = radio.commandCount();
    EXPECT_EQ(f.panel->ApplyDisplayedFrequency(7074000), RigLink::kOffLine);
    f.panel->Tick(kNow.addSecs(1));
    EXPECT_FALSE(RunUntil([&] { return radio.commandCount() > heard; }, 3000));
    EXPECT_EQ(f.State().displayFrequency, 14074000) << "the refused write is not shown";

    radio.setFrequency(10136000);
    f.panel->Synchronize();
    EXPECT_FALSE(f.State().offLine);
    EXPECT_EQ(f.State().displayFrequency, 10136000);
    f.panel->Tick(kNow.addSecs(2));
    EXPECT_FALSE(f.State().offLine);
}

TEST(OffLineTest, AReadTheRadioDoesNotAnswerDisablesItsControlNotTheLink) {
    civemu::CivEmulator radio;
    radio.setUnanswered({{0x11}, {0x16, 0x12}});  // attenuator and AGC
    radio.start();
    test::PanelFixture f(SerialSetup(radio));
    ASSERT_TRUE(f.OpenPanel());
    EXPECT_FALSE(f.State().offLine);
    EXPECT_FALSE(f.Controls().Enabled(ctl::kAtt));
    EXPECT_FALSE(f.Controls().Enabled(ctl::kAgc));
    EXPECT_TRUE(f.Controls().Enabled(ctl::kPre));
    const QStringList trace = f.TraceLines();
    EXPECT_TRUE(trace.contains("LeggiAtt: no answer, control disabled for this connection"))
        << trace.join('\n').toStdString();

    // A later refresh does not ask again.
    f.NewTraceLines();
    f.panel->Refresh();
    EXPECT_FALSE(f.NewTraceLines().contains("LeggiAtt"));

    // Back on line (here by Synchronize) every read is tried again.
    radio.setUnanswered({});
    f.panel->Synchronize();
    EXPECT_TRUE(f.Controls().Enabled(ctl::kAtt));
    EXPECT_TRUE(f.Controls().Enabled(ctl::kAgc));
}

TEST(OffLineTest, TheLinkFindsTheRadioByItselfAndReadsTheWholePanel) {
    civemu::CivEmulator radio;
    radio.start();
    test::PanelFixture f(SerialSetup(radio));
    ASSERT_TRUE(f.OpenPanel());
    radio.setSilent(true);
    f.panel->Tick(kNow);
    ASSERT_TRUE(f.State().offLine);

    // Changed at the radio while the panel could not see it.
    radio.setFrequency(3573000);
    radio.setMode(civemu::Mode::CW);
    radio.setSplit(true);
    radio.setSilent(false);
    ASSERT_TRUE(RunUntil([&] { return !f.State().offLine; }, 8000));
    EXPECT_EQ(f.State().displayFrequency, 3573000);
    EXPECT_EQ(f.Controls().Caption(ctl::kMode), "CW");
    EXPECT_TRUE(f.Controls().Lit(ctl::kSplit));
    EXPECT_TRUE(f.TraceLines().contains("RTX on line"));
}

TEST(OffLineTest, APortThatVanishedIsOpenedAgainWhenItComesBack) {
    test::TestFolder links;
    const QString port = links.Path("ttyUSB0");
    civemu::CivEmulator radio;
    radio.setLinkPath(port.toStdString());
    radio.start();
    test::PanelFixture f(SerialSetup(port));
    ASSERT_TRUE(f.OpenPanel());

    radio.unplug();
    f.panel->Tick(kNow);
    ASSERT_TRUE(f.State().offLine);
    EXPECT_EQ(f.panel->Connection().Link().State(), LinkState::PortGone);
    // While the port is missing the looks open nothing.
    EXPECT_FALSE(RunUntil([&] { return !f.State().offLine; }, 2500));

    radio.setFrequency(21074000);
    radio.plug();
    ASSERT_TRUE(RunUntil([&] { return !f.State().offLine; }, 8000));
    EXPECT_EQ(f.State().displayFrequency, 21074000);
    EXPECT_EQ(f.panel->ApplyDisplayedFrequency(21076000), RIG_OK);
    EXPECT_EQ(radio.state().a.frequencyHz, 21076000u);
}

// Synchronize without an open rig (its opening failed) opens it, and a failed opening that the
// user wants to fix by changing the configuration goes to the configuration dialog.
TEST(OffLineTest, SynchronizeWithoutAnOpenRigHonoursTheChoiceToChangeTheSetup) {
    test::TestFolder links;
    const QString port = links.Path("ttyUSB0");
    civemu::CivEmulator radio;
    radio.setLinkPath(port.toStdString());
    radio.start();
    test::PanelFixture f(SerialSetup(port));
    ASSERT_TRUE(f.OpenPanel());
    radio.unplug();
    f.panel->Connection().CloseRig();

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
