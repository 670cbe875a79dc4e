// While a call waits for a slow or silent radio, the window thread keeps going: timers tick,
// the poll stays out, tuning steps add up, and closing ends the wait at once.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

#include "CivEmulator.h"
#include "support/PanelFixture.h"

namespace olvane {
namespace {

const QDateTime kNow(QDate(2026, 12, 12), QTime(21, 30, 5));

// A radio that takes about 700 ms to fail each read while it is silent.
class RadioWait : public ::testing::Test {
protected:
    void SetUp() override {
        radio.start();
        f = std::make_unique<test::PanelFixture>(
            "RTX=3073\r\nPorta=1\r\nPortaNome=" + QByteArray::fromStdString(radio.slavePath()) +
            "\r\nBaud=19200\r\nRetryInt=600\r\nRetries=0\r\nLog=trace.txt\r\n");
        ASSERT_TRUE(f->OpenPanel());
        f->NewTraceLines();
    }
    // Runs what during the next call's wait, once the call has begun.
    void During(std::function<void()> what) { QTimer::singleShot(100, std::move(what)); }

    civemu::CivEmulator radio;
    std::unique_ptr<test::PanelFixture> f;
};

TEST_F(RadioWait, EventsFlowAndTheTickLeavesTheRadioToTheCall) {
    radio.setSilent(true);
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++ticks;
        f->panel->Tick(kNow.addSecs(ticks));
    });
    timer.start(50);
    QList<bool> waiting;
    QObject::connect(f->panel.get(), &Panel::WaitingForRadio, [&](bool w) { waiting << w; });
    f->Commands().LeggiFrequenza();
    EXPECT_GT(ticks, 3);  // the clock kept running during the call
    EXPECT_EQ(waiting, QList<bool>({true, false}));
    // The label, its result and the reset: no poll inside the call.
    EXPECT_EQ(f->NewTraceLines().filter("rig_get_ptt"), QStringList());
}

TEST_F(RadioWait, TuningStepsDuringACallGoOutAsOneWriteAfterIt) {
    radio.setFrequency(14000000);
    f->Commands().LeggiFrequenza();
    f->NewTraceLines();
    During([&] {
        f->panel->StepFrequency(100);
        f->panel->StepFrequency(20);
        EXPECT_EQ(f->State().displayFrequency, 14000000);  // nothing inside the call
    });
    f->panel->SetRefreshSettleMs(500);
    f->panel->Refresh();  // a settling pause, then a sequence of reads
    QDeadlineTimer deadline(5000);
    while (radio.state().a.frequencyHz != 14000120 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(radio.state().a.frequencyHz, 14000120u);
    EXPECT_EQ(f->NewTraceLines().count("ScriviFrequenza"), 1);
}

TEST_F(RadioWait, ExitDuringACallEndsTheWaitAndShutsDownOnceAfterIt) {
    radio.setSilent(true);
    int ends = 0;
    QObject::connect(f->panel.get(), &Panel::EndModal, [&] { ++ends; });
    During([&] { f->panel->Exit(); });
    EXPECT_EQ(f->Commands().LeggiFrequenza(), RigLink::kClosing);
    EXPECT_EQ(ends, 0);  // the shutdown waits for the window thread's top level
    QDeadlineTimer deadline(5000);
    while (ends == 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(f->panel->Running());
    EXPECT_FALSE(f->panel->Connection().Trace().IsOn());
    f->panel->Exit();  // a second request changes nothing
    EXPECT_EQ(ends, 1);
}

}  // namespace
}  // namespace olvane
