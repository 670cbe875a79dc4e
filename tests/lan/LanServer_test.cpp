// The LAN server in the panel's core on hamlib's Dummy rig, with clients on loopback: framing on
// real connections, answers and their exact tags, commands through the panel's operations and
// its request queue, notifications per connection, limits, start and stop.

#include <gtest/gtest.h>

#include <QMap>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTimer>

#include "base/EventWait.h"
#include "lan/LanServer.h"
#include "panel/ControlIds.h"
#include "support/LanClient.h"
#include "support/PanelFixture.h"

namespace olvane {
namespace {

using test::LanClient;

// The value's byte size goes into the xcvrfreq header, and that whole tag's size goes into the
// parameters header. For "14,074.055" this is "<xcvrfreq:10>14,074.055", 13 + 10 = 23 bytes, so
// "<parameters:23>". The 10 in the command header is the length of "CmdSetFreq".
QByteArray SetFreq(const QByteArray& value) {
    const QByteArray parameters = "<xcvrfreq:" + QByteArray::number(value.size()) + ">" + value;
    return "<command:10>CmdSetFreq<parameters:" + QByteArray::number(parameters.size()) + ">" +
           parameters;
}

// With no parameters, this still writes an empty "<parameters:0>" tag, so the request is complete
// and the server need not wait for more.
QByteArray Command(const QByteArray& name, const QByteArray& parameters = {}) {
    return "<command:" + QByteArray::number(name.size()) + ">" + name +
           "<parameters:" + QByteArray::number(parameters.size()) + ">" + parameters;
}

// Commands that take one argument carry it in a tag named "1".
QByteArray Argument(const QByteArray& value) {
    return "<1:" + QByteArray::number(value.size()) + ">" + value;
}

class LanServerTest : public ::testing::Test {
protected:
    // A test passes portSetting as raw text so that it can give ports the server must refuse. With
    // none given, a free port is used. The panel then starts on VFO 1 at 7074000 Hz, which is why
    // the queries in these tests answer "7,074.000".
    void Open(const QByteArray& more = {}, const QByteArray& portSetting = {}) {
        port = test::FreePort();
        const QByteArray setting = portSetting.isEmpty() ? QByteArray::number(port) : portSetting;
        f = std::make_unique<test::PanelFixture>(
            QByteArray(test::kDummySetup) + "LanProtocolEnable=1\r\nLanProtocolPort=" + setting +
            "\r\n" + more);
        ASSERT_TRUE(f->OpenPanel());
        server = f->panel->findChild<LanServer*>();
        ASSERT_NE(server, nullptr);
        f->panel->SelectVfo(1);
        f->panel->ApplyDisplayedFrequency(7074000);
    }
    // The connect is checked with EXPECT, so the caller still gets a client object if connecting
    // fails.
    std::unique_ptr<LanClient> Client() {
        auto client = std::make_unique<LanClient>();
        EXPECT_TRUE(client->Connect(port));
        return client;
    }
    // The answer to one request.
    QByteArray Ask(LanClient& client, const QByteArray& request) {
        client.Send(request);
        // A missing answer becomes a placeholder text, so the comparison fails with a readable
        // value instead of an empty optional.
        return client.Next().value_or("(no answer)");
    }
    // The trace lines are taken as new since the last call, so a test calls NewTraceLines first to
    // drop older lines before checking what one request wrote.
    bool Traced(const char* label) { return f->NewTraceLines().contains(label); }

    quint16 port = 0;
    std::unique_ptr<test::PanelFixture> f;
    LanServer* server = nullptr;
};

TEST_F(LanServerTest, RequestsSplitOrJoinedAreAnsweredExactly) {
    Open();
    auto client = Client();
    const QByteArray both = SetFreq("14,074.055") + Command("CmdGetFreq");
    client->Send(both);
    // Each answer ends with one NUL byte. "<CmdFreq:10>14,074.055" is 22 characters, and the size
    // of 23 includes the NUL.
    EXPECT_EQ(client->Collect(500), QByteArray("<CmdFreq:10>14,074.055", 23));
    EXPECT_EQ(f->State().displayFrequency, 14074055);

    // The display is moved away first, so the second pass only passes if the byte-by-byte request
    // sets the frequency again.
    f->panel->ApplyDisplayedFrequency(7000000);
    // Sending one byte per 20 ms makes each byte arrive on its own, so the server must join
    // requests across many reads. The always-false predicate turns Until into a plain wait that
    // keeps running events.
    for (char byte : both) {
        client->Send(QByteArray(1, byte));
        LanClient::Until([] { return false; }, 20);
    }
    EXPECT_EQ(client->Collect(500), QByteArray("<CmdFreq:10>14,074.055", 23));
    EXPECT_EQ(f->State().displayFrequency, 14074055);

    // A command sent without parameters is answered alone once nothing more comes.
    client->Send("junk <command:10>CmdGetFreq");
    // Leading junk is skipped. The longer timeout leaves room for the server to decide that no
    // parameters tag is coming.
    EXPECT_EQ(client->Next(2000), "<CmdFreq:10>14,074.055");
}

TEST_F(LanServerTest, OnlyFrequenciesTheRadioMayTakeAreWritten) {
    Open();
    auto client = Client();
    f->NewTraceLines();
    // The leading space is one a client adds to right-align the value, and the write is still
    // done.
    client->Send(SetFreq(" 7,074.000") + Command("CmdGetFreq"));
    EXPECT_EQ(client->Next(), "<CmdFreq:9>7,074.000");
    EXPECT_TRUE(Traced("ScriviFrequenza"));
    // Each refused value must leave both the frequency and the trace untouched. The query sent
    // after it shows that the command has been handled.
    for (const char* value : {"abc", "0", "", "7 074", "99999999999"}) {
        client->Send(SetFreq(value) + Command("CmdGetFreq"));
        EXPECT_EQ(client->Next(), "<CmdFreq:9>7,074.000") << value;
        EXPECT_FALSE(Traced("ScriviFrequenza")) << value;
    }
    // CmdSetFreqMode sets frequency and mode in one command: 10136 kHz reads back as "10,136.000".
    client->Send(Command("CmdSetFreqMode", "<xcvrfreq:5>10136<xcvrmode:3>USB"));
    EXPECT_EQ(Ask(*client, Command("CmdSendFreq")), "<CmdFreq:10>10,136.000");
    EXPECT_EQ(Ask(*client, Command("CmdSendMode")), "<CmdMode:3>USB");
}

TEST_F(LanServerTest, QueriesAnswerWithTheTagsClientsCheck) {
    Open();
    auto client = Client();
    // Split must be off at the start for the CmdSendSplit case to answer "OFF".
    ASSERT_FALSE(f->Controls().Lit(ctl::kSplit));
    const struct {
        const char* command;
        const char* answer;
    } cases[] = {
        {"CmdGetFreq", "<CmdFreq:9>7,074.000"},
        {"CmdSendFreq", "<CmdFreq:9>7,074.000"},
        {"CmdGetTXFreq", "<CmdTXFreq:9>7,074.000"},
        {"CmdSendTXFreq", "<CmdTXFreq:9>7,074.000"},
        {"CmdSendSplit", "<CmdSplit:3>OFF"},
        {"CmdSendTX", "<CmdTX:3>OFF"},
        {"cmdsendtx", "<CmdTX:3>OFF"},
    };
    for (const auto& c : cases) EXPECT_EQ(Ask(*client, Command(c.command)), c.answer);
    // No CR or LF, nothing else: exactly the answer and one NUL.
    client->Send(Command("CmdSendSplit"));
    // The answer is 15 characters plus its NUL, so any added CR or LF would change the size.
    EXPECT_EQ(client->Collect(300), QByteArray("<CmdSplit:3>OFF", 16));
    // Unknown commands and requests without a command get no answer.
    client->Send(Command("CmdNoSuch") + "<parameters:0><command:0><parameters:0>");
    EXPECT_TRUE(client->Collect(300).isEmpty());
}

TEST_F(LanServerTest, ModesGoByTheProtocolNamesTheModelHas) {
    Open();
    auto client = Client();
    client->Send(Command("CmdSetMode", Argument("CW-R")));
    // The protocol name "CW-R" is stored as the model's own name "CWR", and the query maps it
    // back.
    EXPECT_EQ(Ask(*client, Command("CmdSendMode")), "<CmdMode:4>CW-R");
    EXPECT_EQ(f->State().modeName, "CWR");
    // The Dummy has no data modes, and an unknown name changes nothing either.
    for (const char* name : {"DATA-U", "BOGUS", ""}) {
        client->Send(Command("CmdSetMode", Argument(name)));
        EXPECT_EQ(Ask(*client, Command("CmdSendMode")), "<CmdMode:4>CW-R") << name;
    }
    client->Send(Command("CmdSetMode", Argument("usb")));
    EXPECT_EQ(Ask(*client, Command("CmdSendMode")), "<CmdMode:3>USB");
}

TEST_F(LanServerTest, SplitAndTheTransmitFrequency) {
    Open();
    auto client = Client();
    // CmdSetTXFreq does nothing while split is off.
    f->NewTraceLines();
    // The TX frequency still reads as the receive frequency, and no "Scrivi" trace line shows that
    // nothing was written.
    client->Send(Command("CmdSetTXFreq", "<xcvrfreq:5>7080"));
    EXPECT_EQ(Ask(*client, Command("CmdGetTXFreq")), "<CmdTXFreq:9>7,074.000");
    EXPECT_EQ(f->NewTraceLines().filter("Scrivi").size(), 0);

    // CmdQSXSplit: transmit on the given frequency, receive where the panel is.
    client->Send(Command("CmdQSXSplit", "<xcvrfreq:9>7,076.500<SuppressDual:1>Y"));
    EXPECT_EQ(Ask(*client, Command("CmdSendSplit")), "<CmdSplit:2>ON");
    EXPECT_EQ(Ask(*client, Command("CmdGetFreq")), "<CmdFreq:9>7,074.000");
    EXPECT_EQ(Ask(*client, Command("CmdGetTXFreq")), "<CmdTXFreq:9>7,076.500");
    EXPECT_TRUE(f->Controls().Lit(ctl::kVfoA));

    // With split on, CmdSetTXFreq moves only the transmit frequency.
    client->Send(Command("CmdSetTXFreq", "<xcvrfreq:5>7078"));
    EXPECT_EQ(Ask(*client, Command("CmdGetTXFreq")), "<CmdTXFreq:9>7,078.000");
    EXPECT_EQ(Ask(*client, Command("CmdGetFreq")), "<CmdFreq:9>7,074.000");

    client->Send(Command("CmdSplit", Argument("off")));
    EXPECT_EQ(Ask(*client, Command("CmdSendSplit")), "<CmdSplit:3>OFF");
    // A frequency sent with SuppressDual set to N is expected to turn split back on, and
    // preservesplitanddual set to N to turn it off again.
    client->Send(Command("CmdSetFreq", "<xcvrfreq:4>7075<SuppressDual:1>N"));
    EXPECT_EQ(Ask(*client, Command("CmdSendSplit")), "<CmdSplit:2>ON");
    client->Send(Command("CmdSetFreq", "<preservesplitanddual:1>N"));
    EXPECT_EQ(Ask(*client, Command("CmdSendSplit")), "<CmdSplit:3>OFF");
}

TEST_F(LanServerTest, VfoChoiceTakesOnlyTheThreeNumbers) {
    Open();
    auto client = Client();
    // The argument "1" is zero-based and selects VFO B. The query that follows only serves as a
    // marker that the command has run before the lit state is checked.
    client->Send(Command("CmdSelectVFO", Argument("1")) + Command("CmdGetFreq"));
    ASSERT_TRUE(client->Next());
    EXPECT_TRUE(f->Controls().Lit(ctl::kVfoB));
    for (const char* argument : {"B", "", "7"}) {
        client->Send(Command("CmdSelectVFO", Argument(argument)) + Command("CmdGetFreq"));
        ASSERT_TRUE(client->Next());
        EXPECT_TRUE(f->Controls().Lit(ctl::kVfoB)) << argument;
    }
    client->Send(Command("CmdSelectVFO", Argument("0")) + Command("CmdGetFreq"));
    ASSERT_TRUE(client->Next());
    EXPECT_TRUE(f->Controls().Lit(ctl::kVfoA));
}

TEST_F(LanServerTest, NotificationsReachOnlyTheConnectionThatAskedForThem) {
    Open();
    auto a = Client();
    auto b = Client();
    // The 200 ms wait lets the enable command run before the panel changes; otherwise the first
    // changes could come before notifications are on.
    a->Send(Command("CmdEnableCmd", Argument("ON")));
    LanClient::Until([] { return false; }, 200);
    f->panel->ApplyDisplayedFrequency(14074000);
    f->panel->ChooseModeName("USB");
    f->panel->ToggleSplit();
    const QByteArray received = a->Collect(500);
    // The frequency change is the first notification, and the others may come in any order after
    // it.
    EXPECT_TRUE(received.startsWith(QByteArray("<CmdFreq:10>14,074.000", 23))) << received.data();
    EXPECT_TRUE(received.contains(QByteArray("<CmdMode:3>USB", 15)));
    EXPECT_TRUE(received.contains(QByteArray("<CmdSplit:2>ON", 15)));
    EXPECT_TRUE(received.contains("<CmdTXFreq:"));
    // The second connection never asked for notifications, so it must get nothing within a full
    // second.
    EXPECT_TRUE(b->Collect(1000).isEmpty());

    a->Send(Command("CmdEnableCmd", Argument("OFF")));
    LanClient::Until([] { return false; }, 200);
    f->panel->ApplyDisplayedFrequency(14075000);
    EXPECT_TRUE(a->Collect(500).isEmpty());
}

TEST_F(LanServerTest, RequestsWaitTheirTurnInArrivalOrder) {
    Open();
    auto a = Client();
    auto b = Client();
    {
        // While this wait lives, the panel counts as busy, so commands queue while queries are
        // still answered from the current state.
        NestedWait busy;  // an operation of the panel is in progress
        a->Send(SetFreq("14,000.000") + Command("CmdGetFreq"));
        b->Send(Command("CmdGetFreq"));  // another client's query is answered at once
        EXPECT_EQ(b->Next(), "<CmdFreq:9>7,074.000");
        b->Send(SetFreq("21,000.000"));
        // A query waits behind its own connection's earlier command, so its answer cannot arrive
        // while that command is held.
        EXPECT_FALSE(a->Next(300));  // a's query waits behind a's own command
        EXPECT_EQ(f->State().displayFrequency, 7074000);
    }
    // Leaving the scope lets the queue run in arrival order: a's frequency first, so a's query
    // answers 14 MHz, then b's command, which leaves 21 MHz at the end.
    EXPECT_EQ(a->Next(), "<CmdFreq:10>14,000.000");
    LanClient::Until([this] { return f->panel->Requests().Idle(); }, 2000);
    EXPECT_EQ(f->State().displayFrequency, 21000000);
}

TEST_F(LanServerTest, AClientMayLeaveWhileItsCommandRuns) {
    Open();
    // A 300 ms settle time keeps the synchronize running when the 100 ms timer fires, so the abort
    // lands in the middle of the command.
    f->panel->SetRefreshSettleMs(300);  // Synchronize waits with events flowing
    for (int i = 0; i < 3; ++i) {
        auto leaving = Client();
        bool leftDuringTheCommand = false;
        // The client goes while Synchronize waits (the timer fires inside that wait).
        QTimer::singleShot(100, [&] {
            // This records whether the refresh was still running at the moment of the abort, which
            // proves the client left during the command.
            leftDuringTheCommand = f->State().refreshing;
            leaving->Socket().abort();
        });
        // The query after CmdSyncIcom would be answered to a socket that has already gone.
        leaving->Send(Command("CmdSyncIcom") + Command("CmdGetFreq"));
        ASSERT_TRUE(LanClient::Until([&] { return leftDuringTheCommand; }, 3000));
        ASSERT_TRUE(LanClient::Until([this] { return !f->State().refreshing; }, 3000));
    }
    // After three such departures the server must hold no clients and still answer a new one.
    LanClient::Until([this] { return server->ClientCount() == 0; }, 2000);
    EXPECT_EQ(server->ClientCount(), 0);
    auto staying = Client();
    EXPECT_EQ(Ask(*staying, Command("CmdGetFreq")), "<CmdFreq:9>7,074.000");
}

TEST_F(LanServerTest, TransmitStateFollowsThePttAndADisconnectDoesNotUnkey) {
    Open("PTTViaCAT=1\r\n");
    auto client = Client();
    EXPECT_EQ(Ask(*client, Command("CmdSendTX")), "<CmdTX:3>OFF");
    // CmdTX keys the transmitter through CAT, which the PTTViaCAT setting of 1 turns on.
    client->Send(Command("CmdTX"));
    EXPECT_EQ(Ask(*client, Command("CmdSendTX")), "<CmdTX:2>ON");
    EXPECT_TRUE(f->panel->Ptt().Keyed());
    // Dropping the connection must leave the transmitter keyed; only a CmdRX unkeys it.
    client->Socket().disconnectFromHost();
    LanClient::Until([this] { return server->ClientCount() == 0; }, 2000);
    EXPECT_TRUE(f->panel->Ptt().Keyed());
    auto again = Client();
    again->Send(Command("CmdEnableCmd", Argument("ON")) + Command("CmdRX"));
    // This answer is the pushed notification of the change, since CmdRX itself is not a query.
    EXPECT_EQ(again->Next(), "<CmdTX:3>OFF");  // the change, pushed
    EXPECT_FALSE(f->panel->Ptt().Keyed());
}

TEST_F(LanServerTest, LimitsCloseOnlyTheConnectionThatPassesThem) {
    Open();
    std::vector<std::unique_ptr<LanClient>> clients;
    // The test opens 200 connections while the server is expected to hold at most 128.
    for (int i = 0; i < 200; ++i) {
        clients.push_back(std::make_unique<LanClient>());
        clients.back()->Socket().connectToHost(QHostAddress::LocalHost, port);
    }
    LanClient::Until([&] { return server->ClientCount() == 128; }, 5000);
    // The extra wait lets the server close the connections above the limit before the states are
    // read.
    LanClient::Until([] { return false; }, 300);
    int served = 0;
    for (auto& c : clients) {
        if (c->Socket().state() != QAbstractSocket::ConnectedState) continue;
        c->Send(Command("CmdGetFreq"));
    }
    // Only still-connected clients count, and each must answer within 2 s, so exactly 128 served
    // proves that the kept connections all work.
    for (auto& c : clients)
        if (c->Socket().state() == QAbstractSocket::ConnectedState && c->Next(2000)) ++served;
    EXPECT_EQ(served, 128);
    EXPECT_EQ(server->ClientCount(), 128);
    // Destroying the clients closes their sockets, so the count returns to 0 before the flood
    // part.
    clients.clear();
    LanClient::Until([&] { return server->ClientCount() == 0; }, 5000);

    auto flood = Client();
    auto calm = Client();
    QRandomGenerator random(7);
    QByteArray bytes(1024 * 1024, Qt::Uninitialized);
    random.fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    // A MiB of random bytes must get the sender closed without affecting the other connection.
    flood->Send(bytes);
    EXPECT_TRUE(flood->Closed(5000));
    EXPECT_EQ(Ask(*calm, Command("CmdGetFreq")), "<CmdFreq:9>7,074.000");
}

TEST_F(LanServerTest, AClientThatReadsNothingIsClosedOnItsOwn) {
    Open();
    // SendDataToClient takes the client's number, so the ClientConnected signal is used to map
    // each peer address to its number.
    QMap<QString, int> numbers;  // peer -> client number
    QObject::connect(&server->Transport(), &lan::TcpTransport::ClientConnected,
                     [&](int number, const QString& peer) { numbers.insert(peer, number); });
    auto deaf = Client();
    // The small read buffer makes the client stop taking data once 4096 bytes are pending, so the
    // server's output backs up.
    deaf->Socket().setReadBufferSize(4096);  // takes no more from the kernel than that
    auto calm = Client();
    const QString peer = "127.0.0.1:" + QString::number(deaf->Socket().localPort());
    ASSERT_TRUE(
        LanClient::Until([&] { return numbers.contains(peer) && numbers.size() == 2; }, 5000));

    // The kernel's buffers take a few MiB; then the unsent output grows past the limit.
    const QByteArray block(64 * 1024, 'x');
    int sent = 0;
    while (sent < 2000 && server->Transport().SendDataToClient(numbers[peer], block)) ++sent;
    EXPECT_LT(sent, 2000);
    // More blocks than kMaxUnsent / 64 KiB go out, because the kernel's socket buffers take some
    // data before the server's own unsent output grows.
    EXPECT_GT(sent, lan::TcpTransport::kMaxUnsent / block.size());
    EXPECT_EQ(server->ClientCount(), 1);
    EXPECT_EQ(Ask(*calm, Command("CmdGetFreq")), "<CmdFreq:9>7,074.000");
}

TEST_F(LanServerTest, IndicatorAndLogFollowTheServer) {
    Open({}, QByteArray::number(100000 + test::FreePort()));
    // The port is read back from the running server, and clients connect there.
    port = static_cast<quint16>(server->Port());
    EXPECT_TRUE(server->DebugWindowShown());
    EXPECT_EQ(server->IndicatorState(), LanServer::kIndicatorRunning);
    EXPECT_TRUE(server->Log().contains(QStringLiteral("Server started on port %1").arg(port)));
    auto client = Client();
    LanClient::Until([this] { return server->ClientCount() == 1; }, 2000);
    EXPECT_EQ(server->IndicatorState(), LanServer::kIndicatorClient);
    Ask(*client, Command("CmdSendTX"));
    EXPECT_EQ(server->IndicatorState(), LanServer::kIndicatorRequest);
    Ask(*client, Command("CmdSendTX"));
    EXPECT_EQ(server->IndicatorState(), LanServer::kIndicatorClient);
    EXPECT_TRUE(server->Log().contains("Send: <CmdTX:3>OFF"));
    // Stopping closes the open connection and clears the indicator.
    server->Stop();
    EXPECT_EQ(server->IndicatorState(), LanServer::kIndicatorNone);
    EXPECT_TRUE(client->Closed());
    EXPECT_TRUE(server->Log().contains("Server stopped."));
}

TEST_F(LanServerTest, APortThatCannotBeListenedOnIsReportedAndThePanelRunsOn) {
    // Another socket already listens on this port, so the server's listen fails. The error is
    // shown as a prompt, and the panel keeps running.
    QTcpServer taken;
    ASSERT_TRUE(taken.listen(QHostAddress::LocalHost));
    Open({}, QByteArray::number(taken.serverPort()));
    EXPECT_FALSE(server->Running());
    EXPECT_TRUE(f->prompt.AskedText("Error starting the server"));
    EXPECT_EQ(server->IndicatorState(), LanServer::kIndicatorNone);
    EXPECT_TRUE(f->panel->Running());

    // Ports outside 1..65535 and addresses that are not one are refused the same way.
    for (const char* setting : {"0", "65536", "-5"}) {
        f->prompt.Clear();
        // Start reads the setting again, so each written value is tried in turn.
        f->Ini().WriteString("Setup", "LanProtocolPort", setting);
        server->Start();
        EXPECT_FALSE(server->Running()) << setting;
        EXPECT_TRUE(f->prompt.AskedText("Error starting the server")) << setting;
    }
    f->prompt.Clear();
    f->Ini().WriteInt("Setup", "LanProtocolPort", test::FreePort());
    // A valid free port with an address that does not parse must fail in the same way.
    f->Ini().WriteString("Setup", "LanProtocolAddress", "not an address");
    server->Start();
    EXPECT_FALSE(server->Running());
    EXPECT_TRUE(f->prompt.AskedText("Error starting the server"));
}

TEST_F(LanServerTest, ListensOnLoopbackUnlessTheNetworkIsChosen) {
    Open();
    // By default the server listens on loopback only and not on every IPv4 interface.
    EXPECT_TRUE(server->Transport().Addresses().contains(QHostAddress(QHostAddress::LocalHost)));
    EXPECT_FALSE(server->Transport().Addresses().contains(QHostAddress(QHostAddress::AnyIPv4)));
    server->Stop();
    f->Ini().WriteString("Setup", "LanProtocolAddress", "0.0.0.0");
    server->Start();
    EXPECT_EQ(server->Transport().Addresses(), QList<QHostAddress>{QHostAddress("0.0.0.0")});
    server->Stop();
    // With the protocol disabled, Start neither listens nor reports an error.
    f->Ini().WriteInt("Setup", "LanProtocolEnable", 0);
    server->Start();
    EXPECT_FALSE(server->Running());
    EXPECT_FALSE(f->prompt.AskedText("Error starting the server"));
}

}  // namespace
}  // namespace olvane
