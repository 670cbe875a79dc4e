/*
 * Tests the D-Bus panel service on the test's session bus, with each Caller opening its own named
 * connection so that it looks like a separate program. Replies and departures from the bus only
 * arrive while events are processed, so every wait goes through WaitFor, which pumps the event
 * loop in 20 ms steps until its condition holds or 5000 ms pass. The fixture opens the panel
 * before each test, and the service is built on that panel and on its MessageCommands, whose
 * receiver list the tests read to see what registered or was dropped.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDeadlineTimer>

#include "links/DBusPanelService.h"
#include "support/PanelFixture.h"

namespace olvane {
namespace {

// Returns false on timeout without failing the test; callers decide whether that is an error.
bool WaitFor(const std::function<bool()>& condition, int ms = 5000) {
    QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// A program on the test's bus that calls the panel.
class Caller {
public:
    explicit Caller(const QString& name)
        : name_(name),
          connection_(QDBusConnection::connectToBus(
              qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"), name)) {}
    ~Caller() { Leave(); }
    // Sends the call without blocking and waits with the same 5000 ms as the call's own timeout;
    // an error or timeout reply has no arguments and shows up as -9999.
    int Request(int command, int argument) {
        QDBusMessage call =
            QDBusMessage::createMethodCall(DBusPanelService::kService, DBusPanelService::kPath,
                                           DBusPanelService::kInterface, "Request");
        call.setArguments({command, argument});
        QDBusPendingCall pending = connection_.asyncCall(call, 5000);
        WaitFor([&] { return pending.isFinished(); });
        const QDBusMessage reply = pending.reply();
        return reply.arguments().isEmpty() ? -9999 : reply.arguments().first().toInt();
    }
    // Called by the destructor too, so a Caller that has already left goes through it twice.
    void Leave() {
        connection_ = QDBusConnection(QString());  // the last reference: the socket closes
        QDBusConnection::disconnectFromBus(name_);
    }
    QDBusConnection& Connection() { return connection_; }

private:
    QString name_;
    QDBusConnection connection_;
};

class DBusPanelServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDBusConnection::sessionBus().isConnected());
        ASSERT_EQ(f.Open(), RigConnection::kConnected);
    }
    test::PanelFixture f;
};

TEST_F(DBusPanelServiceTest, RegistrationsOfAProgramThatLeftTheBusAreDropped) {
    DBusPanelService service(*f.panel, f.links->Messages());
    ASSERT_TRUE(service.Start());
    Caller first("caller-1"), second("caller-2");
    EXPECT_EQ(first.Request(66, 7), 0);
    EXPECT_EQ(second.Request(66, 7), 0);  // the same handle from another program
    // Registrations are kept per sender, so the same handle from two programs gives two receivers.
    EXPECT_EQ(f.links->Messages().Receivers().size(), 2);
    first.Leave();
    // The departure is only seen once the service handles the bus's events, hence the wait rather
    // than a direct check.
    EXPECT_TRUE(WaitFor([&] { return f.links->Messages().Receivers().size() == 1; }));
    service.Stop();
}

TEST_F(DBusPanelServiceTest, ANameHeldByAnotherProgramIsReported) {
    Caller holder("holder");
    // The holder takes the service name first, so Start must fail.
    ASSERT_TRUE(holder.Connection().interface()->registerService(DBusPanelService::kService));
    DBusPanelService service(*f.panel, f.links->Messages());
    // The failure is checked both on stderr and in the trace file in the fixture's folder.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(service.Start());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("org.olvane.Olvane is not offered"),
              std::string::npos);
    EXPECT_TRUE(f.folder.Read("trace.txt").contains("org.olvane.Olvane is not offered"));
}

}  // namespace
}  // namespace olvane
