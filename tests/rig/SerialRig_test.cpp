// The rig connection and command set over a real serial exchange: hamlib's IC-7300 backend
// talking to our CI-V emulator on a pseudo-terminal.

#include <gtest/gtest.h>

#include "CivEmulator.h"
#include "panel/RigCommands.h"
#include "support/PanelFixture.h"

namespace olvane {
namespace {

// radio is declared before f and started in the constructor, so its slave path already exists when
// the settings text is built. Indirizzo=148 is the same value as the 0x94 given to the emulator.
class SerialRig : public ::testing::TestWithParam<bool> {  // echo on the CI-V bus
protected:
    SerialRig() : radio(civemu::CivEmulator::Options{0x94, GetParam(), 14074000}) {
        radio.start();
        f = std::make_unique<test::PanelFixture>(
            "RTX=3073\r\nPorta=1\r\nPortaNome=" + QByteArray::fromStdString(radio.slavePath()) +
            "\r\nBaud=19200\r\nRTS=0\r\nDTR=0\r\nIndirizzo=148\r\nRetryInt=200\r\nRetries=0\r\nLog="
            "trace.txt\r\n");
    }
    // With echo on, a silent radio makes calls fail with -RIG_BUSERROR; without echo they fail
    // with -RIG_ETIMEOUT.
    int TimeoutCode() const { return GetParam() ? -RIG_BUSERROR : -RIG_ETIMEOUT; }

    civemu::CivEmulator radio;
    std::unique_ptr<test::PanelFixture> f;
};

// Checks the settings read back after opening, then shows that LeggiFrequenza follows a change
// made on the emulator and that ScriviFrequenza lands in the emulator's VFO-A state.
TEST_P(SerialRig, OpensWithThePortAndAddressAndReadsTheFrequency) {
    ASSERT_EQ(f->Open(), RigConnection::kConnected);
    RigLink& link = f->panel->Connection().Link();
    EXPECT_EQ(link.Conf("civaddr"), "148");
    EXPECT_EQ(link.Conf("serial_speed"), "19200");
    EXPECT_EQ(link.Conf("rig_pathname"), QString::fromStdString(radio.slavePath()));
    EXPECT_EQ(f->panel->Connection().CivText(), "148");
    EXPECT_EQ(f->Commands().LeggiFrequenza(), 0);
    EXPECT_EQ(f->State().displayFrequency, 14074000);

    radio.setFrequency(7074000);  // turned on the radio's own knob
    EXPECT_EQ(f->Commands().LeggiFrequenza(), 0);
    EXPECT_EQ(f->State().displayFrequency, 7074000);
    EXPECT_EQ(f->Commands().ScriviFrequenza(10136000), 0);
    EXPECT_EQ(radio.state().a.frequencyHz, 10136000u);
}

// One failed call leaves three trace lines (the call, its code, and ResetRtx with the same code),
// but it changes no state and the link stays on line. Only GoneAtPoll marks the link Silent. After
// that, LeggiModo and ScriviFrequenza return kOffLine without sending any frame or reopening,
// while TestVelocita still reaches the radio.
TEST_P(SerialRig, ASilentRadioFailsTheCallAndOnlyThePollsVerdictTakesItOffLine) {
    ASSERT_EQ(f->Open(), RigConnection::kConnected);
    RigLink& link = f->panel->Connection().Link();
    link.SetReconnect(false);
    QList<LinkState> states;
    QObject::connect(&link, &RigLink::StateChanged, [&](LinkState s, int) { states << s; });
    // Empties the lines collected so far, so the next call returns only what this call adds.
    f->NewTraceLines();
    radio.setSilent(true);
    const int result = f->Commands().LeggiFrequenza();
    EXPECT_EQ(result, TimeoutCode());
    const QString code = QString::number(TimeoutCode());
    EXPECT_EQ(f->NewTraceLines(), QStringList({"LeggiFrequenza", "LeggiFrequenza - Codice " + code,
                                               "ResetRtx - Codice " + code}));
    EXPECT_TRUE(states.isEmpty()) << "one failed call is not a lost radio";
    EXPECT_TRUE(link.OnLine());

    // The poll's verdict: from then on nothing reaches the radio but a way back.
    link.GoneAtPoll(result);
    EXPECT_EQ(states, QList<LinkState>{LinkState::Silent});
    radio.setSilent(false);
    const std::size_t frames = radio.commandCount();
    EXPECT_EQ(f->Commands().LeggiModo(), RigLink::kOffLine);
    EXPECT_EQ(f->Commands().ScriviFrequenza(7000000), RigLink::kOffLine);
    EXPECT_EQ(radio.commandCount(), frames);
    EXPECT_FALSE(f->NewTraceLines().join(' ').contains("rig_open"));
    EXPECT_EQ(f->Commands().TestVelocita(), 0);
    EXPECT_GT(radio.commandCount(), frames);
}

// The failed write is followed by ResetRtx and a close and reopen, and the next read succeeds.
// ASSERT_GE keeps the index lines[2] and the mid(3) slice within range.
TEST_P(SerialRig, AFailedCommandReopensAnIcomRig) {
    ASSERT_EQ(f->Open(), RigConnection::kConnected);
    f->NewTraceLines();
    const int result = f->Commands().ScriviVFO(4);  // the IC-7300 has no VFO C
    ASSERT_NE(result, 0);
    const QStringList lines = f->NewTraceLines();
    // The check is an assertion, so a short trace stops the test before lines[2] is read.
    ASSERT_GE(lines.size(), 5);
    EXPECT_EQ(lines[2], "ResetRtx - Codice " + QString::number(result));
    EXPECT_EQ(lines.mid(3), QStringList({"rig_close", "rig_open", "rig_open - Codice 0"}));
    EXPECT_EQ(f->Commands().LeggiFrequenza(), 0);  // and works again
}

// PKTAM is not in the panel's list: LeggiModo returns 1 and leaves modeName and the events
// untouched. PKTFM is in the list, so it is taken.
TEST_P(SerialRig, AModeOutsideTheListLeavesThePanelUntouched) {
    ASSERT_EQ(f->Open(), RigConnection::kConnected);
    EXPECT_EQ(f->Commands().LeggiModo(), 0);
    EXPECT_EQ(f->State().modeName, "USB");
    f->TakeEvents();
    radio.setMode(civemu::Mode::AM, 1, true);  // AM with data: hamlib's PKTAM
    EXPECT_EQ(f->Commands().LeggiModo(), 1);
    EXPECT_EQ(f->State().modeName, "USB");
    EXPECT_TRUE(f->TakeEvents().isEmpty());
    radio.setMode(civemu::Mode::FM, 1, true);  // FM with data: PKTFM, which the list has
    EXPECT_EQ(f->Commands().LeggiModo(), 0);
    EXPECT_EQ(f->State().modeName, "PKTFM");
}

// The radio is silent from the start and the configuration dialog is answered with 0. The panel
// comes up off line after a single timed-out read, which leaves two trace lines starting with
// Leggi.
TEST_P(SerialRig, ARadioSilentFromTheStartIsOffLineAtTheFirstRead) {
    f->Ini().WriteString("Setup", "Language", "");
    radio.setSilent(true);
    f->app->Dialogs().On<ConfigurationRequest>([](ConfigurationRequest&) { return 0; });
    ASSERT_TRUE(f->panel->OnInitDialog());
    EXPECT_TRUE(f->State().offLine);
    EXPECT_TRUE(f->panel->Caption().endsWith("  -  RTX: IC-7300"));
    // One timed-out read, not a refresh of reads that each time out.
    int reads = 0;
    for (const QString& line : f->TraceLines())
        if (line.startsWith("Leggi")) ++reads;
    EXPECT_EQ(reads, 2);  // the label and its result
}

// Names the two instances EchoOn and EchoOff.
INSTANTIATE_TEST_SUITE_P(Echo, SerialRig, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "EchoOn" : "EchoOff"; });

}  // namespace
}  // namespace olvane
