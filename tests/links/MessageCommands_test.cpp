/*
 * Tests MessageCommands on a panel fixture: how version strings become numbers and what Handshake
 * returns, how notifications fan out to registered handles, the cap on registrations from one
 * sender, and requests whose results come from the panel's controls and state. Deliveries are
 * observed through the Deliver signal, which the notification test records in order.
 */
#include <gtest/gtest.h>

#include "links/MessageCommands.h"
#include "panel/ControlIds.h"
#include "support/PanelFixture.h"

namespace olvane {
namespace {

TEST(MessageCommandsTest, VersionNumbersAndHandshake) {
    const struct {
        const char* version;
        int number;
    } versions[] = {
        {"1.16", 1160}, {"2.1.3", 2130}, {"0.1.0", 1000}, {"3", 3000}, {"12345", 12345}};
    // The table pins down the mapping, including three parts, a single part and a number that is
    // already large.
    for (const auto& v : versions)
        EXPECT_EQ(MessageCommands::VersionNumber(v.version), v.number) << v.version;
    // Of these, only 100 is changed, to 65536 + 100; 104, 105 and 110 come back as given.
    EXPECT_EQ(MessageCommands::Handshake(100), 65636);
    EXPECT_EQ(MessageCommands::Handshake(104), 104);
    EXPECT_EQ(MessageCommands::Handshake(105), 105);
    EXPECT_EQ(MessageCommands::Handshake(110), 110);
}

TEST(MessageCommandsTest, NotificationsGoToEachRegistrationInOrder) {
    test::PanelFixture f;
    MessageCommands& m = f.links->Messages();
    QList<int> deliveries;
    QObject::connect(&m, &MessageCommands::Deliver,
                     [&](const QString&, int handle, int, int) { deliveries << handle; });
    EXPECT_EQ(m.NotifyPanelEvent(0, 7000000), -1);  // nobody registered: nothing sent
    EXPECT_TRUE(deliveries.isEmpty());
    // The second identical registration from "a" adds nothing, as the deliveries below show only
    // one 5 for it.
    m.Request(66, 5, "a");
    m.Request(66, 5, "a");
    m.Request(66, 9, "b");
    m.Request(66, 5, "c");  // another program passing the same handle
    EXPECT_EQ(m.NotifyPanelEvent(0, 7000000), 0);
    EXPECT_EQ(deliveries, QList<int>({5, 9, 5}));
    // Closing sends one more notification to each receiver, in the same order, and then empties
    // the list.
    m.AnnounceClose();
    EXPECT_TRUE(m.Receivers().isEmpty());
    EXPECT_EQ(deliveries, QList<int>({5, 9, 5, 5, 9, 5}));
}

TEST(MessageCommandsTest, RegistrationsArePerProgramAndBounded) {
    test::PanelFixture f;
    MessageCommands& m = f.links->Messages();
    // A sender may fill its quota; the next request from it is refused with -1 while another
    // sender is still accepted.
    for (int handle = 0; handle < MessageCommands::kMaxRegistrationsPerSender; ++handle)
        EXPECT_EQ(m.Request(66, handle, "busy"), 0);
    EXPECT_EQ(m.Request(66, 1000, "busy"), -1);
    EXPECT_EQ(m.Request(66, 1000, "other"), 0);
    // Dropping a sender removes all of its registrations at once.
    m.DropSender("busy");  // it left the bus
    ASSERT_EQ(m.Receivers().size(), 1);
    EXPECT_EQ(m.Receivers()[0].sender, "other");
}

TEST(MessageCommandsTest, LevelAndSwitchReadsComeFromThePanel) {
    test::PanelFixture f;
    ASSERT_TRUE(f.OpenPanel());
    MessageCommands& m = f.links->Messages();
    f.Controls().SetLit(ctl::kNB, true);
    // Command 28 reads the NB light; after 29 turns it off, 28 reads 0.
    EXPECT_EQ(m.Request(28, 0), 1);
    EXPECT_EQ(m.Request(29, 0), 0);  // set NB off through the radio
    EXPECT_EQ(m.Request(28, 0), 0);
    EXPECT_EQ(m.Request(7, 1), 0);  // split on
    EXPECT_EQ(m.Request(6, 0), 1);
    EXPECT_EQ(m.Request(7, 1), 0);  // asking again for on keeps it on
    EXPECT_EQ(m.Request(6, 0), 1);
    EXPECT_EQ(m.Request(27, 3), 0);
    EXPECT_EQ(m.Request(26, 0), 3);
    // The expected value follows whichever VFO light is on: A gives 1, B gives 2, neither gives 0.
    EXPECT_EQ(m.Request(75, 0), f.Controls().Lit(ctl::kVfoA)   ? 1
                                : f.Controls().Lit(ctl::kVfoB) ? 2
                                                               : 0);
    f.State().sMeterSwitch = true;
    f.State().meterValue = 7;
    // With the meter switch set, command 20 returns the stored meter value.
    EXPECT_EQ(m.Request(20, 0), 7);
}

}  // namespace
}  // namespace olvane
