/*
 * Runs Reconfigure on an open panel, with the test answering the configuration dialog, and checks
 * what follows from the dialog's restart request: without one the panel reconnects, traces again
 * and resumes polling, while a request of 1 or 2 asks the user once and ends the modal loop.
 */
#include <gtest/gtest.h>

#include "support/PanelFixture.h"

namespace olvane {
namespace {

class ReconfigurationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(f.OpenPanel());
        QObject::connect(f.panel.get(), &Panel::EndModal, [this] { ended = true; });
        f.NewTraceLines();
    }
    // The configuration dialog as the user leaves it.
    void UserDoes(std::function<void(ConfigurationRequest&)> action) {
        // The handler checks that the dialog is forced and opened only after the panel stopped its
        // timer, then applies the given changes and returns 1 as the dialog's result.
        f.app->Dialogs().On<ConfigurationRequest>([this, action](ConfigurationRequest& r) {
            ++dialogs;
            EXPECT_TRUE(r.forced);
            EXPECT_FALSE(f.panel->Timer().isActive());  // the panel let go first
            action(r);
            return 1;
        });
    }
    test::PanelFixture f;
    int dialogs = 0;
    bool ended = false;
};

TEST_F(ReconfigurationTest, CancelledDialogReconnectsAndSynchronizes) {
    UserDoes([](ConfigurationRequest&) {});
    f.panel->Reconfigure();
    EXPECT_EQ(dialogs, 1);
    EXPECT_FALSE(ended);
    EXPECT_TRUE(f.panel->Timer().isActive());
    EXPECT_TRUE(f.State().pollingEnabled);
    EXPECT_TRUE(f.panel->Caption().contains("RTX: Dummy"));
    // The reconnect reinitialises the rig and runs the speed test again, both visible in the
    // reopened trace.
    const QStringList trace = f.TraceLines();  // the trace file was opened again
    EXPECT_TRUE(trace.contains("rig_init"));
    EXPECT_TRUE(trace.contains(QString::fromLatin1("TestVelocit\xE0-LeggiFrequenza")));
    EXPECT_TRUE(f.prompt.Asked().isEmpty());
}

TEST_F(ReconfigurationTest, ANewModelRestartsTheProgram) {
    UserDoes([this](ConfigurationRequest& r) {
        f.Ini().WriteInt("Setup", "RTX", 3073);
        r.restartRequest = 1;
    });
    f.panel->Reconfigure();
    ASSERT_EQ(f.prompt.Asked().size(), 1);
    EXPECT_EQ(f.prompt.Asked()[0].text,
              "To enable the new configuration, the program will be restarted.");
    EXPECT_TRUE(ended);
    // The request stays in the panel state after the loop ends.
    EXPECT_EQ(f.State().restartRequest, 1);
}

TEST_F(ReconfigurationTest, ANewHamlibVersionEndsTheProgram) {
    UserDoes([](ConfigurationRequest& r) { r.restartRequest = 2; });
    f.panel->Reconfigure();
    EXPECT_EQ(f.prompt.Asked().size(), 1);
    EXPECT_TRUE(ended);
    EXPECT_EQ(f.State().restartRequest, 2);
}

}  // namespace
}  // namespace olvane
