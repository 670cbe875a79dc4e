// The Memories page's core and requests 93 to 101: on hamlib's Dummy rig (19 channels, no
// banks, memory mode refused) and through hamlib's IC-7300 backend on our CI-V emulator.

#include <gtest/gtest.h>

#include "CivEmulator.h"
#include "lists/PanelLists.h"
#include "panel/ControlIds.h"
#include "support/PanelFixture.h"

namespace olvane {
namespace {

using Events = QList<QPair<int, int>>;

// Returns the Memories page held by the panel's list pages.
MemoryPage& memoriesOf(test::PanelFixture& f) {
    return PanelLists::Of(*f.panel)->Memories();
}

// The channel labels a page should show, zero-padded: numbered(1, 99, 3) gives 001 to 099.
QStringList numbered(int first, int last, int width) {
    QStringList items;
    for (int n = first; n <= last; ++n) items << QString("%1").arg(n, width, 10, QChar('0'));
    return items;
}

// Matches by prefix, so a label also matches a line that goes on to give a result, such as
// rig_set_mem - Codice 0.
bool traced(const QStringList& lines, const QString& label) {
    for (const QString& line : lines)
        if (line.startsWith(label)) return true;
    return false;
}

TEST(MemoryPageTest, DummyRigListsItsChannelsAndNoBanks) {
    test::PanelFixture f;
    ASSERT_TRUE(f.OpenPanel());
    MemoryPage& page = memoriesOf(f);
    const struct {
        int command, answer;
    } requests[] = {{98, 0}, {93, 19}, {94, 0}, {95, 18}, {96, 0}, {100, 0}, {98, 0}};
    // Every request is asked before the page is first shown, and 98 is asked twice to show that
    // its answer does not change.
    for (const auto& r : requests)
        EXPECT_EQ(f.links->Messages().Request(r.command, 0), r.answer) << r.command;

    page.ChooseChannel(3);  // before the first showing the lists do not act
    EXPECT_FALSE(traced(f.NewTraceLines(), "rig_set_mem"));
    page.FirstShowing();
    EXPECT_TRUE(page.ListsFilled());
    EXPECT_EQ(page.Channels(), numbered(0, 18, 3));
    EXPECT_TRUE(page.ChannelsEnabled());
    EXPECT_EQ(page.SelectedChannel(), 0);  // the Dummy reads channel 0
    EXPECT_TRUE(page.Banks().isEmpty());
    EXPECT_FALSE(page.BanksEnabled());
    EXPECT_EQ(page.SelectedBank(), -1);

    f.TakeEvents();
    // A channel chosen on the page sends event 98 with the channel number.
    page.ChooseChannel(12);
    EXPECT_EQ(page.SelectedChannel(), 12);
    EXPECT_TRUE(f.TakeEvents().contains(QPair<int, int>(98, 12)));
}

TEST(MemoryPageTest, ChannelsAndBanksOutsideTheModelAreNotSent) {
    test::PanelFixture f;
    ASSERT_TRUE(f.OpenPanel());
    MemoryPage& page = memoriesOf(f);
    page.FirstShowing();
    EXPECT_EQ(f.links->Messages().Request(99, 5), 0);  // before request 93: nothing happens
    EXPECT_EQ(f.links->Messages().Request(93, 0), 19);
    f.NewTraceLines();
    // Channels below 0 or at or past the count of 19, and any bank on a rig without banks, never
    // reach the rig.
    for (int channel : {-1, 19, 1000}) EXPECT_EQ(f.links->Messages().Request(99, channel), 0);
    for (int bank : {0, 1, 2}) EXPECT_EQ(f.links->Messages().Request(101, bank), 0);
    const QStringList lines = f.NewTraceLines();
    EXPECT_FALSE(traced(lines, "rig_set_mem"));
    EXPECT_FALSE(traced(lines, "rig_set_bank"));
    EXPECT_EQ(page.SelectedChannel(), 0);

    // An accepted channel is traced with code 0 and selected on the page.
    EXPECT_EQ(f.links->Messages().Request(99, 7), 0);
    EXPECT_TRUE(traced(f.NewTraceLines(), "rig_set_mem - Codice 0"));
    EXPECT_EQ(page.SelectedChannel(), 7);
    // A selection made for a request sends no event.
    EXPECT_FALSE(f.TakeEvents().contains(QPair<int, int>(98, 7)));
}

TEST(MemoryPageTest, MemoryModeRefusedByTheRadioSwitchesTheToggleOffAgain) {
    test::PanelFixture f;
    ASSERT_TRUE(f.OpenPanel());
    MemoryPage& page = memoriesOf(f);
    f.NewTraceLines();
    f.TakeEvents();
    page.SwitchMemoryMode(true);  // hamlib's Dummy answers -1 to the memory VFO
    // The rig refuses, so the toggle falls back off, only the call and its -1 result are traced,
    // and no event 75 with 4 is sent.
    EXPECT_FALSE(page.MemoryMode());
    EXPECT_EQ(f.NewTraceLines(), QStringList({"SettaModoMem", "SettaModoMem - Codice -1"}));
    EXPECT_FALSE(f.TakeEvents().contains(QPair<int, int>(75, 4)));
}

class MemoryPageOnRadio : public ::testing::Test {
protected:
    MemoryPageOnRadio() : radio(civemu::CivEmulator::Options{0x94, true, 7050000}) {
        // The emulator is started before the fixture is built, since the fixture's setup names the
        // emulator's slave path as the port.
        radio.start();
        f = std::make_unique<test::PanelFixture>(
            "RTX=3073\r\nPorta=1\r\nPortaNome=" + QByteArray::fromStdString(radio.slavePath()) +
            "\r\nBaud=19200\r\nRTS=0\r\nDTR=0\r\nIndirizzo=148\r\nRetryInt=200\r\nRetries=0\r\nLog="
            "trace.txt\r\n");
    }
    civemu::CivEmulator radio;
    std::unique_ptr<test::PanelFixture> f;
};

TEST_F(MemoryPageOnRadio, RequestsAndThePageDriveTheRadiosMemories) {
    ASSERT_TRUE(f->OpenPanel());
    MemoryPage& page = memoriesOf(*f);
    MessageCommands& requests = f->links->Messages();
    // VFO B is chosen first so that leaving memory mode shows which VFO comes back.
    f->panel->SelectVfo(2);
    ASSERT_EQ(radio.state().vfo, civemu::Vfo::B);
    f->NewTraceLines();
    f->TakeEvents();

    // Request 97 turns memory mode on, lights no VFO button, sets the state's VFO to 0 and sends
    // event 75 with 4, which request 75 then returns.
    EXPECT_EQ(requests.Request(97, 0), 0);
    EXPECT_TRUE(radio.state().memoryMode);
    EXPECT_TRUE(page.MemoryMode());
    EXPECT_TRUE(f->TakeEvents().contains(QPair<int, int>(75, 4)));
    EXPECT_EQ(f->NewTraceLines().mid(0, 2),
              QStringList({"SettaModoMem", "SettaModoMem - Codice 0"}));
    for (int id : {ctl::kVfoA, ctl::kVfoB, ctl::kVfoC}) EXPECT_FALSE(f->Controls().Lit(id));
    EXPECT_EQ(f->State().vfo, 0);
    EXPECT_EQ(requests.Request(75, 0), 4);

    // The IC-7300: channels 1 to 99, one bank, and no reading of the channel in use.
    page.FirstShowing();
    EXPECT_EQ(page.Channels(), numbered(1, 99, 3));
    EXPECT_EQ(page.Banks(), QStringList{"01"});
    EXPECT_TRUE(page.BanksEnabled());
    EXPECT_EQ(page.SelectedChannel(), -1);
    EXPECT_EQ(page.SelectedBank(), -1);

    // Request 93 gives the count of 99, and request 99 with 12 sets channel 12, shown on the page
    // as 012.
    EXPECT_EQ(requests.Request(93, 0), 99);
    EXPECT_EQ(requests.Request(99, 12), 0);
    EXPECT_EQ(radio.state().memoryChannel, 12);
    EXPECT_EQ(page.Channels().value(page.SelectedChannel()), "012");

    // Page index 4 is channel 5, since the list starts at 001.
    page.ChooseChannel(4);
    EXPECT_EQ(radio.state().memoryChannel, 5);
    EXPECT_TRUE(f->TakeEvents().contains(QPair<int, int>(98, 5)));
    page.ChooseBank(0);  // the IC-7300 backend cannot choose a bank: nothing changes
    EXPECT_EQ(page.SelectedBank(), -1);
    EXPECT_FALSE(f->TakeEvents().contains(QPair<int, int>(100, 1)));

    // Off again: memory mode left the current VFO at 0, so VFO A comes back, not B.
    page.SwitchMemoryMode(false);
    EXPECT_FALSE(radio.state().memoryMode);
    EXPECT_EQ(radio.state().vfo, civemu::Vfo::A);
    EXPECT_FALSE(page.MemoryMode());
    EXPECT_TRUE(f->Controls().Lit(ctl::kVfoA));
    // Request 75 now returns 1, and the radio was never reset.
    EXPECT_EQ(requests.Request(75, 0), 1);
    EXPECT_FALSE(traced(f->TraceLines(), "ResetRtx"));
}

}  // namespace
}  // namespace olvane
