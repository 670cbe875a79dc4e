// The panel in a web browser: a real headless Chromium on the page the running program serves
// (on the Dummy rig and on our IC-7300 emulator), and the page's WebSocket driven without a
// browser for the door's rules: Origin, Host, token, the page limit and the PTT's heartbeat.

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <cstdio>

#include "support/BrowserProcess.h"
#include "support/BusSession.h"
#include "support/EmulatorProcess.h"
#include "support/RunningProgram.h"
#include "support/WebPageClient.h"

namespace olvane {
namespace {

quint16 FreePort() {
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost) ? probe.serverPort() : 0;
}

// One plain HTTP request to the page's port; the whole answer.
QByteArray HttpGet(quint16 port, const QByteArray& path, const QByteArray& host) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(5000)) return {};
    socket.write("GET " + path + " HTTP/1.1\r\nHost: " + host + "\r\nConnection: close\r\n\r\n");
    QByteArray answer;
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(5000))
        answer += socket.readAll();
    return answer + socket.readAll();
}

// The page's program: its web page enabled on a free port; rig is the [Setup] part naming the
// radio, web the page's own settings.
class WebPage : public ::testing::Test {
protected:
    // more: further sections of the settings.
    void Start(const QByteArray& rig, const QByteArray& web = "WebAllowTx=1\r\n",
               const QByteArray& more = {}) {
        port = FreePort();
        ASSERT_NE(port, 0);
        folder.Write("Olvane.ini",
                     "[Setup]\r\nLanguage=English.lng\r\nPTTViaCAT=1\r\nLog=trace.txt\r\n" + rig +
                         "WebEnable=1\r\nWebPort=" + QByteArray::number(port) + "\r\n" + web +
                         "[AudioRecorder]\r\nAbilitato=0\r\n" + more);
        program = std::make_unique<test::RunningProgram>(
            folder, QStringList{}, QStringList{},
            QMap<QString, QString>{{"DBUS_SESSION_BUS_ADDRESS", bus.Address()}});
        client = std::make_unique<test::PanelClient>(bus.Address(), "test");
        ASSERT_TRUE(client->WaitForPanel()) << program->ErrorOutput().toStdString();
        // The page opens with the radio, which may be after the panel is on the bus.
        ASSERT_TRUE(test::RunningProgram::WaitFor([&] {
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, port);
            return probe.waitForConnected(200);
        }));
    }
    void StartOnEmulator(const QByteArray& web = "WebAllowTx=1\r\n", const QByteArray& more = {}) {
        ASSERT_TRUE(radio.Path().startsWith("/dev/"));
        Start("RTX=3073\r\nPorta=1\r\nPortaNome=" + radio.Path().toLocal8Bit() +
                  "\r\nBaud=19200\r\nSMeter=1\r\n",
              web, more);
    }
    // Lets events flow for ms (a page's heartbeat goes on meanwhile).
    static void Pump(int ms) {
        test::RunningProgram::WaitFor([] { return false; }, ms);
    }
    // Chromium for the test; the test skips when it cannot start.
    void OpenBrowser() {
        browser = std::make_unique<test::BrowserProcess>();
        if (browser->Unavailable()) GTEST_SKIP() << browser->Error().toStdString();
        ASSERT_TRUE(browser->Available()) << browser->Error().toStdString();
    }
    QString Url(const QString& query = {}) const {
        return QStringLiteral("http://127.0.0.1:%1/%2").arg(port).arg(query);
    }
    QString RadioState() { return radio.Command("state"); }
    bool RadioKeyed() { return RadioState().contains("ptt=1"); }
    // Milliseconds until the emulator is unkeyed, -1 when it stays keyed for ms.
    qint64 UnkeyedWithin(int ms) {
        QElapsedTimer elapsed;
        elapsed.start();
        if (!test::RunningProgram::WaitFor([&] { return !RadioKeyed(); }, ms)) return -1;
        return elapsed.elapsed();
    }
    bool RadioShows(const QString& field) {
        return test::RunningProgram::WaitFor([&] { return RadioState().contains(field); }, 5000);
    }

    test::TestFolder folder;
    test::BusSession bus;
    test::EmulatorProcess radio;
    quint16 port = 0;
    std::unique_ptr<test::BrowserProcess> browser;
    std::unique_ptr<test::RunningProgram> program;
    std::unique_ptr<test::PanelClient> client;
};

#define OPEN_BROWSER()                                \
    do {                                              \
        OpenBrowser();                                \
        if (IsSkipped() || HasFatalFailure()) return; \
    } while (0)

TEST_F(WebPage, ShowsThePanelLiveOnTheDummyRigAndFitsAPhone) {
    OPEN_BROWSER();
    Start("RTX=1\r\nPorta=1\r\n");
    ASSERT_TRUE(browser->Open(Url()));
    ASSERT_GE(browser->WaitText("#display", ".", 10000, true), 0)
        << browser->LastText().toStdString();

    // A frequency set on the panel (as any program sets it) shows in the panel's grouping.
    for (const auto& [hz, shown] : {std::pair{7074000, "7.074.000"}, {14250500, "14.250.500"}}) {
        QElapsedTimer since;
        since.start();
        ASSERT_EQ(client->Request(1, hz), 0);
        const bool seen = browser->WaitText("#display", shown, 1000) >= 0;
        std::printf("%s shown %lld ms after it was set\n", shown,
                    static_cast<long long>(since.elapsed()));
        EXPECT_TRUE(seen) << "the page shows " << browser->LastText().toStdString();
        EXPECT_LE(since.elapsed(), 1000);
    }
    ASSERT_EQ(client->Request(3, 4), 0);  // CW
    EXPECT_GE(browser->WaitText("#mode-text", "CW", 3000), 0) << browser->LastText().toStdString();

    // The page's own controls reach the panel: a typed frequency, a tuning step, a band.
    ASSERT_TRUE(browser->Do(
        {{"cmd", "type"}, {"css", "#freq-input"}, {"text", "3.573.000"}, {"enter", true}}));
    EXPECT_TRUE(test::RunningProgram::WaitFor([&] { return client->Request(0) == 3573000; }, 5000));
    ASSERT_TRUE(browser->Do({{"cmd", "select"}, {"css", "#step"}, {"value", "100"}}));
    ASSERT_TRUE(browser->Click("#down"));
    EXPECT_TRUE(test::RunningProgram::WaitFor([&] { return client->Request(0) == 3572900; }, 5000));
    EXPECT_GE(browser->WaitText("#display", "3.572.900", 3000), 0);
    ASSERT_TRUE(browser->Click("#bands button[data-row=\"4\"]"));  // 20 m
    EXPECT_TRUE(test::RunningProgram::WaitFor(
        [&] { return client->Request(0) >= 14000000 && client->Request(0) <= 14350000; }, 5000));
    EXPECT_GE(browser->WaitText("#bands button.lit", "20 mt 14MHz", 3000), 0);

    // On a 360 px phone nothing sticks out sideways.
    ASSERT_TRUE(browser->Do({{"cmd", "viewport"}, {"width", 360}, {"height", 740}}));
    EXPECT_LE(browser->Eval("return document.documentElement.scrollWidth;").toInt(), 360);
    EXPECT_LE(browser->Eval("return document.getElementById('ptt').getBoundingClientRect().right;")
                  .toDouble(),
              360);
}

TEST_F(WebPage, DrivesTheRadioAndKeysOnlyWhileThePttIsHeld) {
    OPEN_BROWSER();
    StartOnEmulator();
    ASSERT_TRUE(browser->Open(Url()));
    ASSERT_GE(browser->WaitText("#display", "14.074.000", 10000), 0)
        << browser->LastText().toStdString();

    // Tuning, typing, mode, filter, VFO and split reach the radio itself.
    ASSERT_TRUE(browser->Do({{"cmd", "select"}, {"css", "#step"}, {"value", "1000"}}));
    ASSERT_TRUE(browser->Click("#up"));
    EXPECT_TRUE(RadioShows("freqa=14075000")) << RadioState().toStdString();
    ASSERT_TRUE(
        browser->Do({{"cmd", "type"}, {"css", "#freq-input"}, {"text", "7074k"}, {"enter", true}}));
    EXPECT_TRUE(RadioShows("freqa=7074000")) << RadioState().toStdString();
    ASSERT_TRUE(browser->Do({{"cmd", "select"}, {"css", "#mode"}, {"value", "CW"}}));
    EXPECT_TRUE(RadioShows("mode=CW")) << RadioState().toStdString();
    // hamlib sends the filter with the mode (command 0x26): the radio gets one more such frame.
    const auto modeWrites = [&] {
        return radio.Command("frames").count(QRegularExpression("FEFE94E02600[0-9A-F]{6}FD"));
    };
    const qsizetype writes = modeWrites();
    ASSERT_TRUE(browser->Do({{"cmd", "select"}, {"css", "#filter"}, {"value", "1"}}));
    EXPECT_TRUE(test::RunningProgram::WaitFor([&] { return modeWrites() > writes; }, 5000));
    ASSERT_TRUE(browser->Click("#atob"));
    EXPECT_TRUE(RadioShows("freqb=7074000")) << RadioState().toStdString();
    ASSERT_TRUE(browser->Click("#split"));
    EXPECT_TRUE(RadioShows("split=1")) << RadioState().toStdString();
    EXPECT_GE(browser->WaitText("#other", "7.074.000", 3000, true), 0)
        << browser->LastText().toStdString();
    ASSERT_TRUE(browser->Click("#split"));
    EXPECT_TRUE(RadioShows("split=0")) << RadioState().toStdString();
    ASSERT_TRUE(browser->Click("#vfo-b"));
    EXPECT_TRUE(RadioShows("vfo=B")) << RadioState().toStdString();
    ASSERT_TRUE(browser->Click("#vfo-a"));
    EXPECT_TRUE(RadioShows("vfo=A")) << RadioState().toStdString();

    // The S-meter moves with the radio's.
    const QString width = "return parseFloat(document.getElementById('meter-fill').style.width);";
    radio.Command("smeter 0");
    ASSERT_TRUE(
        test::RunningProgram::WaitFor([&] { return browser->Eval(width).toDouble() == 0; }));
    radio.Command("smeter 200");
    EXPECT_TRUE(test::RunningProgram::WaitFor([&] { return browser->Eval(width).toDouble() > 20; }))
        << browser->Eval(width).toDouble();
    EXPECT_GE(browser->WaitText("#meter-text", "S9+", 3000, true), 0)
        << browser->LastText().toStdString();

    // Held by the mouse, then by a finger: keyed while held, unkeyed when let go.
    for (bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "touch" : "mouse");
        ASSERT_TRUE(browser->Do({{"cmd", "hold"}, {"css", "#ptt"}, {"touch", touch}}));
        EXPECT_TRUE(test::RunningProgram::WaitFor([&] { return RadioKeyed(); }, 5000));
        EXPECT_GE(browser->WaitText("#ptt-state", "Transmitting", 3000), 0)
            << browser->LastText().toStdString();
        QThread::msleep(2500);  // longer than the heartbeat's limit: held is held
        EXPECT_TRUE(RadioKeyed()) << "a held button stays keyed";
        ASSERT_TRUE(browser->Do({{"cmd", "release"}}));
        const qint64 ms = UnkeyedWithin(2500);
        std::printf("%s released: unkeyed after %lld ms\n", touch ? "touch" : "mouse",
                    static_cast<long long>(ms));
        EXPECT_GE(ms, 0);
        EXPECT_GE(browser->WaitText("#ptt-state", "Receiving", 3000), 0)
            << browser->LastText().toStdString();
    }
    EXPECT_NE(browser->Text("#tx-time"), "0:00:00") << "the transmit time counts";

    // A page closed or a browser killed while the button is held: unkeyed within 2.5 s.
    ASSERT_TRUE(browser->Open(Url(), true));
    ASSERT_GE(browser->WaitText("#display", ".", 10000, true), 0);
    ASSERT_TRUE(browser->Do({{"cmd", "hold"}, {"css", "#ptt"}}));
    ASSERT_TRUE(test::RunningProgram::WaitFor([&] { return RadioKeyed(); }, 5000));
    ASSERT_TRUE(browser->Do({{"cmd", "close_tab"}}));
    qint64 ms = UnkeyedWithin(2500);
    std::printf("page closed: unkeyed after %lld ms\n", static_cast<long long>(ms));
    EXPECT_GE(ms, 0);

    ASSERT_TRUE(browser->Open(Url(), true));
    ASSERT_GE(browser->WaitText("#display", ".", 10000, true), 0);
    ASSERT_TRUE(browser->Do({{"cmd", "hold"}, {"css", "#ptt"}, {"touch", true}}));
    ASSERT_TRUE(test::RunningProgram::WaitFor([&] { return RadioKeyed(); }, 5000));
    ASSERT_TRUE(browser->Do({{"cmd", "kill"}}));
    ms = UnkeyedWithin(2500);
    std::printf("browser killed: unkeyed after %lld ms\n", static_cast<long long>(ms));
    EXPECT_GE(ms, 0);
}

TEST_F(WebPage, AnAddressOffThisComputerAsksForTheToken) {
    OPEN_BROWSER();
    Start("RTX=1\r\nPorta=1\r\n", "WebAddress=0.0.0.0\r\n");
    // The token was made at first use and stored, never written to the trace.
    const QString ini = QString::fromLatin1(folder.Read("Olvane.ini"));
    const QRegularExpressionMatch m =
        QRegularExpression("WebToken=([0-9a-f]{32})\\r\\n").match(ini);
    ASSERT_TRUE(m.hasMatch()) << ini.toStdString();
    const QString token = m.captured(1);

    for (const QString& query :
         {QString(), QStringLiteral("?token=0123456789abcdef0123456789abcdef")}) {
        SCOPED_TRACE(query.toStdString());
        ASSERT_TRUE(browser->Open(Url(query)));
        EXPECT_GE(browser->WaitText("body", "The access token is missing or wrong", 5000, true), 0)
            << browser->LastText().toStdString();
        EXPECT_FALSE(browser->Eval("return !!document.getElementById('display');").toBool());
    }
    QThread::msleep(1100);  // the refused guesses' delay
    ASSERT_TRUE(browser->Open(Url("?token=" + token)));
    ASSERT_EQ(client->Request(1, 10120000), 0);
    EXPECT_GE(browser->WaitText("#display", "10.120.000", 5000), 0)
        << browser->LastText().toStdString();
    EXPECT_FALSE(folder.Read("trace.txt").contains(token.toLatin1()));
}

// The door without a browser: Origin and Host, the page limit, and what a refusal costs.
TEST_F(WebPage, RefusesOtherSitesAndTooManyPages) {
    Start("RTX=1\r\nPorta=1\r\n");
    const QString own = QStringLiteral("http://127.0.0.1:%1").arg(port);
    for (const auto& [origin, admitted] : {std::pair{own, true},
                                           {QStringLiteral("http://localhost:%1").arg(port), false},
                                           {QStringLiteral("http://evil.example"), false},
                                           {QString(), false}}) {
        SCOPED_TRACE(origin.toStdString());
        test::WebPageClient page(port, {}, origin);
        if (admitted) {
            EXPECT_TRUE(page.Admitted());
        } else {
            EXPECT_FALSE(page.WaitFor("refused").isEmpty());
            EXPECT_TRUE(page.WaitClosed());
            EXPECT_TRUE(page.WaitFor("state", {}, 0).isEmpty()) << "nothing of the panel";
        }
    }
    {
        QWebSocket elsewhere(own);
        bool closed = false;
        QObject::connect(&elsewhere, &QWebSocket::disconnected, [&] { closed = true; });
        elsewhere.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/other").arg(port)));
        EXPECT_TRUE(test::RunningProgram::WaitFor([&] { return closed; }, 10000))
            << "only the page's own socket";
    }
    // A page of another site that got its name to point here: refused by its Host.
    EXPECT_TRUE(
        HttpGet(port, "/", "evil.example:" + QByteArray::number(port)).startsWith("HTTP/1.1 403"));
    EXPECT_TRUE(
        HttpGet(port, "/", "localhost:" + QByteArray::number(port)).startsWith("HTTP/1.1 200"));
    EXPECT_TRUE(HttpGet(port, "/nothing", "127.0.0.1").startsWith("HTTP/1.1 404"));

    // Eight pages at once; the ninth is told to come back later.
    std::vector<std::unique_ptr<test::WebPageClient>> pages;
    for (int i = 0; i < 8; ++i) {
        pages.push_back(std::make_unique<test::WebPageClient>(port));
        ASSERT_TRUE(pages.back()->Admitted()) << i;
    }
    test::WebPageClient ninth(port);
    const QJsonObject refused = ninth.WaitFor("refused");
    EXPECT_TRUE(refused["retry"].toBool()) << refused["reason"].toString().toStdString();
    EXPECT_TRUE(ninth.WaitClosed());
    pages.front()->Close();
    ASSERT_TRUE(pages.front()->WaitClosed());
    test::WebPageClient again(port);
    EXPECT_TRUE(again.Admitted()) << "a place was free again";

    // Every page hears a change; a command answers with its result.
    pages[3]->Mark();
    again.Send({{"op", "frequency"}, {"hz", 21074000}, {"id", 7}});
    const QJsonObject result = again.WaitFor("result");
    EXPECT_EQ(result["id"].toInt(), 7);
    EXPECT_TRUE(result["ok"].toBool()) << result["error"].toString().toStdString();
    EXPECT_FALSE(
        pages[3]
            ->WaitFor("state", [](const QJsonObject& s) { return s["display"] == "21.074.000"; })
            .isEmpty());
    for (const QJsonObject& bad : {QJsonObject{{"op", "frequency"}, {"hz", -5}, {"id", 8}},
                                   QJsonObject{{"op", "mode"}, {"name", "NOPE"}, {"id", 9}},
                                   QJsonObject{{"op", "band"}, {"row", 99}, {"id", 10}},
                                   QJsonObject{{"op", "step"}, {"hz", 300}, {"id", 11}},
                                   QJsonObject{{"op", "reboot"}, {"id", 12}}}) {
        again.Send(bad);
        const QJsonObject answer = again.WaitFor("result");
        EXPECT_FALSE(answer["ok"].toBool()) << bad["op"].toString().toStdString();
        EXPECT_EQ(answer["id"], bad["id"]);
    }
    EXPECT_EQ(client->Request(0), 21074000) << "no bad command changed the panel";

    // The program ends in order with its pages open: each is closed.
    client->Request(12);
    EXPECT_EQ(program->WaitForExit(), 0);
    EXPECT_TRUE(again.WaitClosed());
    EXPECT_TRUE(pages[5]->WaitClosed());
}

TEST_F(WebPage, AWrongTokenIsRefusedLateAndHoldsUpItsAddress) {
    Start("RTX=1\r\nPorta=1\r\n", "WebAddress=0.0.0.0\r\n");
    const QString ini = QString::fromLatin1(folder.Read("Olvane.ini"));
    const QString token = QRegularExpression("WebToken=([0-9a-f]{32})").match(ini).captured(1);
    ASSERT_FALSE(token.isEmpty());

    QElapsedTimer elapsed;
    elapsed.start();
    test::WebPageClient wrong(port, "?token=ffffffffffffffffffffffffffffffff");
    test::WebPageClient right(port, "?token=" + token);  // from the same address, at once
    EXPECT_FALSE(wrong.WaitFor("refused").isEmpty());
    std::printf("wrong token refused after %lld ms\n", static_cast<long long>(elapsed.elapsed()));
    EXPECT_GE(elapsed.elapsed(), 900) << "a wrong guess is answered late";
    EXPECT_FALSE(right.WaitFor("refused").isEmpty()) << "even the right one waits its turn";
    QThread::msleep(2100);
    test::WebPageClient later(port, "?token=" + token);
    EXPECT_TRUE(later.Admitted());
}

TEST_F(WebPage, APageThatFallsSilentIsUnkeyedAndTxNeedsItsSetting) {
    StartOnEmulator("WebAllowTx=1\r\n", "[TxRx]\r\nTxTimeout=5\r\n");
    {
        test::WebPageClient page(port);
        ASSERT_TRUE(page.Admitted());
        page.Heartbeat(true);
        const auto keyed = [](const QJsonObject& m) { return m["outcome"] == "keyed"; };
        page.Send({{"op", "ptt"}, {"on", true}});
        ASSERT_FALSE(page.WaitFor("ptt", keyed).isEmpty());
        ASSERT_TRUE(RadioKeyed());
        Pump(500);
        ASSERT_TRUE(RadioKeyed());
        page.Heartbeat(false);  // the page hangs, its connection stays
        const qint64 ms = UnkeyedWithin(2500);
        std::printf("silent page: unkeyed %lld ms after its heartbeat stopped\n",
                    static_cast<long long>(ms));
        EXPECT_GE(ms, 0);
        const QJsonObject released = page.WaitFor("ptt");
        EXPECT_EQ(released["outcome"], "released");
        EXPECT_EQ(released["reason"], "PTT released: the page stopped answering");
        EXPECT_FALSE(page.closed) << "only the PTT went, not the page";

        // Held with the heartbeat going: the panel's transmit time-out still ends it.
        page.Heartbeat(true);
        page.Send({{"op", "ptt"}, {"on", true}});
        ASSERT_FALSE(page.WaitFor("ptt", keyed).isEmpty());
        const QJsonObject timedOut = page.WaitFor("ptt", {}, 8000);
        EXPECT_EQ(timedOut["outcome"], "released");
        EXPECT_EQ(timedOut["reason"], "PTT released: transmit time-out");
        EXPECT_FALSE(RadioKeyed());
        Pump(1500);
        EXPECT_FALSE(RadioKeyed()) << "not keyed again while the page still holds";
    }
    // The radio going silent shows as OFF LINE.
    {
        test::WebPageClient page(port);
        ASSERT_TRUE(page.Admitted());
        radio.Command("silent 1");
        EXPECT_FALSE(
            page.WaitFor(
                    "state", [](const QJsonObject& s) { return s["display"] == "OFF LINE"; }, 20000)
                .isEmpty());
        // A keying that cannot reach the radio is reported as failed, never as keyed.
        page.Send({{"op", "ptt"}, {"on", true}});
        const QJsonObject failed = page.WaitFor("ptt");
        EXPECT_EQ(failed["outcome"], "failed");
        EXPECT_TRUE(failed["reason"].toString().startsWith("PTT failed: "))
            << failed["reason"].toString().toStdString();
        EXPECT_FALSE(RadioKeyed());
        radio.Command("silent 0");
    }
    program.reset();
    client.reset();

    StartOnEmulator("WebAllowTx=0\r\n");
    test::WebPageClient page(port);
    ASSERT_TRUE(page.Admitted());
    EXPECT_FALSE(page.messages.last()["ptt"].toObject()["allowed"].toBool());
    page.Send({{"op", "ptt"}, {"on", true}});
    EXPECT_EQ(page.WaitFor("ptt")["outcome"], "refused");
    QThread::msleep(300);
    EXPECT_FALSE(RadioKeyed());
}

}  // namespace
}  // namespace olvane
