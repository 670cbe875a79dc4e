// The split list, the Bands page, band stacking and the memories on the running program: its
// data files, its windows driven by a script, and requests of a registered program.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "base/Ini.h"
#include "support/BusSession.h"
#include "support/EmulatorProcess.h"
#include "support/RunningProgram.h"

namespace olvane {
namespace {

class ListPages : public ::testing::Test {
protected:
    // The ini gets English and a disabled recorder first, then setup inside [Setup], then more,
    // which opens its own sections. A non-empty script is passed in OLVANE_WINDOW_SCRIPT. Start
    // returns once a bus client sees the panel.
    void Start(const QByteArray& setup, const QByteArray& more = {}, const QString& script = {}) {
        folder.Write(
            "Olvane.ini",
            "[AudioRecorder]\r\nAbilitato=0\r\n[Setup]\r\nLanguage=English.lng\r\n" + setup + more);
        QMap<QString, QString> environment{{"DBUS_SESSION_BUS_ADDRESS", bus.Address()}};
        if (!script.isEmpty()) environment.insert("OLVANE_WINDOW_SCRIPT", script);
        program = std::make_unique<test::RunningProgram>(folder, QStringList{}, QStringList{},
                                                         environment);
        client = std::make_unique<test::PanelClient>(bus.Address(), "plugin");
        ASSERT_TRUE(client->WaitForPanel()) << program->ErrorOutput().toStdString();
    }
    // The bus client is closed here, before the fixture's members, the program and the bus among
    // them, are destroyed.
    void TearDown() override { client.reset(); }
    // Waits until a request answers the value.
    bool WaitForAnswer(int command, int value) {
        // Polls with WaitFor's default timeout until the request answers value.
        return test::RunningProgram::WaitFor([&] { return client->Request(command) == value; });
    }
    // A file whose creation lets the window script go on.
    QString Go(const QString& name) const { return signals_.path() + "/" + name; }
    // An empty file is enough, since the script's file: step only waits for the file to exist.
    void Create(const QString& name) const {
        QFile file(Go(name));
        file.open(QIODevice::WriteOnly);
    }

    test::TestFolder folder;
    test::BusSession bus;
    std::unique_ptr<test::RunningProgram> program;
    std::unique_ptr<test::PanelClient> client;
    // A fresh temporary folder per test keeps these files out of the program's data folder.
    QTemporaryDir signals_;
};

constexpr const char* kDummy = "RTX=1\r\nPorta=1\r\n";

TEST_F(ListPages, TheSplitFileIsWrittenBackSortedWithItsUnreadableLinesKept) {
    // An unsorted list with a byte above 127, a blank line and a line lacking the " ~ " separator.
    folder.Write("Split.Dat",
                 "b\xE9ta ~ +1.000 ~ USB ~ 1\r\n\r\nno separator here\r\nAlpha ~ -1.500 ~ LSB ~ "
                 "0\r\n");
    Start(kDummy, "[Split]\r\nCorrente=1\r\n");
    // Request 12 is followed by the program ending by itself, which writes the list back.
    EXPECT_EQ(client->Request(12), 0);
    EXPECT_EQ(program->WaitForExit(), 0);
    // The list is written back with LF endings, sorted Alpha before the other entry, without the
    // blank line, with the unreadable line kept last and the bytes unchanged.
    EXPECT_EQ(
        folder.Read("Split.Dat"),
        QByteArray("Alpha ~ -1.500 ~ LSB ~ 0\nb\xE9ta ~ +1.000 ~ USB ~ 1\nno separator here\n"));
    EXPECT_EQ(CIni(folder.Path("Olvane.ini")).GetInt("Split", "Corrente", -1), 1);
}

TEST_F(ListPages, ASplitFileThatIsAFolderIsNamedLeftAloneAndTheProgramStillEnds) {
    QDir(folder.Data()).mkdir("Split.Dat");  // a folder where the file should be
    Start(kDummy);
    EXPECT_EQ(client->Request(12), 0);
    EXPECT_EQ(program->WaitForExit(), 0);
    EXPECT_TRUE(program->ErrorOutput().contains("Split.Dat is not a regular file"))
        << program->ErrorOutput().toStdString();
    // The folder is left in place, and the ini still gets CurrentSet/Child, so shutdown went on
    // past the failed write.
    EXPECT_TRUE(QFileInfo(folder.Path("Split.Dat")).isDir());
    EXPECT_TRUE(CIni(folder.Path("Olvane.ini")).HasKey("CurrentSet", "Child"));
}

TEST_F(ListPages, ASplitActivatedOnTheSplitPageGoesOnTheRadio) {
    // The emulator starts at 7,050,000 Hz and offers a device path that the program opens as its
    // port.
    test::EmulatorProcess radio({"--freq", "7050000"});
    ASSERT_TRUE(radio.Path().startsWith("/dev/"));
    folder.Write("Split.Dat", "Minus ~ -1.500 ~ USB ~ 1\n");
    // The script waits for the activate file, then shows page 0 and clicks a control on it.
    Start("RTX=3073\r\nPorta=1\r\nPortaNome=" + radio.Path().toLocal8Bit() +
              "\r\nBaud=19200\r\nRetryInt=1000\r\nRetries=1\r\n",
          {}, "file:" + Go("activate") + "|tab:0|click:144/1038");
    ASSERT_TRUE(WaitForAnswer(0, 7050000));
    EXPECT_EQ(client->Request(6), 0);
    // The IC-7300 does not tell its VFO: once VFO A was chosen the split needs no question.
    EXPECT_EQ(client->Request(9), 0);
    Create("activate");
    ASSERT_TRUE(WaitForAnswer(6, 1)) << program->ErrorOutput().toStdString();
    const QString state = radio.Command("state");
    // The split entry's -1.500 kHz offset puts VFO B at 7,050,000 - 1,500 = 7,048,500 Hz.
    EXPECT_TRUE(state.contains("freqa=7050000 freqb=7048500 ")) << state.toStdString();
    EXPECT_TRUE(state.contains(" split=1 ")) << state.toStdString();
    // After switching the emulator to VFO B, its mode is the entry's USB.
    EXPECT_TRUE(radio.Command("vfo B").startsWith("ok"));
    EXPECT_TRUE(radio.Command("state").contains(" mode=USB ")) << state.toStdString();
}

TEST_F(ListPages, BandsPageAndStackingButtonsFromTheWindows) {
    // Steps are joined with '|'; each file: step holds the rest of the script until the test
    // creates that file.
    const QStringList script = {
        "tab:2",            // the Bands page
        "click:4001/1213",  // the third page of bands
        "click:4001/1113",  // its first label: 10 m
        "file:" + Go("save"),
        "click:1055",
        "window:Band Stacking",
        "click:1282",  // Save
        "file:" + Go("recall"),
        "click:1055",
        "window:Band Stacking",
        "click:1281",  // Recall
    };
    Start(kDummy, {}, script.join('|'));
    // The 10 m label tunes 28,500,000 Hz, and the ini records Bande=3 for the third page of bands.
    ASSERT_TRUE(WaitForAnswer(0, 28500000));
    EXPECT_EQ(CIni(folder.Path("Olvane.ini")).GetInt("CurrentSet", "Bande", 0), 3);

    EXPECT_EQ(client->Request(1, 14200000), 0);
    EXPECT_EQ(client->Request(3, 2), 0);  // USB
    // Save stores the current 14,200,000 Hz USB under Banda's 20_C2 keys.
    Create("save");
    // The register's two keys are written one after the other.
    EXPECT_TRUE(test::RunningProgram::WaitFor([&] {
        const CIni ini(folder.Path("Olvane.ini"));
        return ini.GetInt("Banda", "20_C2_freq", 0) == 14200000 &&
               ini.GetString("Banda", "20_C2_modo") == "USB";
    }));

    // After moving to 14,010,000 Hz CW, Recall must bring back 14,200,000 Hz and request 2 must
    // answer 2, the code set through request 3 earlier.
    EXPECT_EQ(client->Request(1, 14010000), 0);
    EXPECT_EQ(client->Request(3, 4), 0);  // CW
    Create("recall");
    ASSERT_TRUE(WaitForAnswer(0, 14200000));
    EXPECT_TRUE(WaitForAnswer(2, 2));
}

TEST_F(ListPages, MemoryRequestsOnTheRadio) {
    test::EmulatorProcess radio;
    ASSERT_TRUE(radio.Path().startsWith("/dev/"));
    Start("RTX=3073\r\nPorta=1\r\nPortaNome=" + radio.Path().toLocal8Bit() +
          "\r\nBaud=19200\r\nRetryInt=1000\r\nRetries=1\r\n");
    EXPECT_EQ(client->Request(66, 77), 0);
    // Events caused by the previous request are collected for 300 ms and thrown away, so only
    // those of request 97 remain.
    client->Collect(300);
    client->events.clear();

    EXPECT_EQ(client->Request(97), 0);
    client->Collect(3000, 1);
    // Request 75 later answers the same 4 that this event carried.
    EXPECT_TRUE(client->events.contains(QPair<int, int>(75, 4)));
    EXPECT_TRUE(radio.Command("state").contains(" memory=1 "));

    EXPECT_EQ(client->Request(93), 99);
    EXPECT_EQ(client->Request(99, 12), 0);
    // Splitting on spaces matches the whole field channel=12, not a longer number that starts with
    // it.
    EXPECT_TRUE(radio.Command("state").split(' ').contains("channel=12"));
    EXPECT_EQ(client->Request(75), 4);
}

}  // namespace
}  // namespace olvane
