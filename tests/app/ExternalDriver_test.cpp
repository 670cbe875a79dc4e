/*
 * Checks external drivers: .so files in the Drivers folder appear as lines after the serial ports.
 * A chosen driver sets the setup dialog's captions and is copied over VXNDriver.so on OK, and an
 * active driver is closed before that happens. A failed copy leaves the settings on disk
 * unchanged. Each test starts from settings with a call sign, RTX 1 and port 2, plus one test
 * driver and one file in Drivers that is not a driver.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "app/ComSetDialog.h"
#include "base/ExternalDriver.h"
#include "support/SetupFixture.h"

namespace olvane {
namespace {

using test::EntryOf;
using test::SetupFixture;

// The line the test driver reports: file name, description and version, separated by " - ".
constexpr const char* kLine = "TestDriver.so - Test driver - Ver. 2.5";

class ExternalDriverTest : public ::testing::Test {
protected:
    // Extra setup text is appended after the base [Setup] keys; StoredDriverTest uses this to add
    // a Driver key.
    explicit ExternalDriverTest(const QByteArray& setup = {})
        : f("[Setup]\r\nNominativo=IK0ABC\r\nNome=Mario\r\nRTX=1\r\nPorta=2\r\n" + setup) {
        QDir().mkpath(f.folder.Path("Drivers"));
        QFile::copy(TEST_DRIVER, f.folder.Path("Drivers/TestDriver.so"));
        // List must skip this file, so exactly one candidate is expected below.
        f.folder.Write("Drivers/readme.txt", "not a driver");
    }
    // Chooses the driver line in the serial dialog.
    void ChooseDriverIn(SetupDialog& dialog) {
        // Sets how the serial dialog answers when the setup dialog opens it: it picks each driver
        // line (here there is one) and accepts.
        f.app->Dialogs().On<ComSetDialog>([](ComSetDialog& serial) {
            const QList<PortLine>& lines = serial.PortLines();
            for (int i = 0; i < lines.size(); ++i)
                if (lines[i].kind == PortLine::kDriver) serial.ChoosePort(i);
            serial.PressOk();
            return int(kDialogAccepted);
        });
        ASSERT_TRUE(dialog.PressSerialSettings());
    }
    SetupFixture f;
};

TEST_F(ExternalDriverTest, TheDriversFolderIsListedAfterThePorts) {
    const QList<ExternalDriver::Candidate> drivers = ExternalDriver::List(f.folder.Data());
    ASSERT_EQ(drivers.size(), 1);
    EXPECT_EQ(drivers[0].Line(), kLine);
    // FileOfLine keeps the text before the first " - " and only its last path component, as the
    // relative path in the third case shows.
    EXPECT_EQ(ExternalDriver::FileOfLine(kLine), "TestDriver.so");
    EXPECT_EQ(ExternalDriver::FileOfLine("my-driver.so - A - Ver. 1.0"), "my-driver.so");
    EXPECT_EQ(ExternalDriver::FileOfLine("../../lib/evil.so - A - Ver. 1.0"), "evil.so");

    // The serial dialog built for port 1 lists the driver as its last line, after the ports.
    ComSetDialog serial(*f.app, {EntryOf(1)}, {1, {}, 1}, {});
    EXPECT_EQ(serial.PortLines().last().text, kLine);
    EXPECT_EQ(serial.PortLines().last().kind, PortLine::kDriver);
}

TEST_F(ExternalDriverTest, AChosenDriverAnswersForTheSummariesAndIsInstalledOnOk) {
    auto dialog = f.Open();
    ChooseDriverIn(*dialog);
    EXPECT_EQ(dialog->SerialCaption(), kLine);
    EXPECT_EQ(dialog->PttCaption(), "PTT: TestDriver.so");  // the driver keys the PTT
    EXPECT_EQ(dialog->AudioCaption(), "Audio : PCM 11.025 kHz, 8 Bit, Mono");  // not the audio
    ASSERT_TRUE(dialog->PressOk());
    // On OK the chosen file's bytes are copied over VXNDriver.so in the data folder.
    EXPECT_EQ(f.folder.Read("VXNDriver.so"), f.folder.Read("Drivers/TestDriver.so"));
    EXPECT_EQ(f.Ini().GetString("Setup", "Driver"), kLine);
    // A driver choice stores port 0 and an empty port name, and the dialog asks for a restart
    // (RestartRequest 1).
    EXPECT_EQ(f.Ini().GetInt("Setup", "Porta", -1), 0);
    EXPECT_EQ(f.Ini().GetString("Setup", "PortaNome", "x"), "");
    EXPECT_EQ(dialog->RestartRequest(), 1);

    // Opened again, the stored line stays chosen; a port chosen instead empties "Driver".
    auto again = f.Open();
    EXPECT_EQ(again->SerialCaption(), kLine);
    f.app->Dialogs().On<ComSetDialog>([](ComSetDialog& serial) {
        serial.TypePort("COM4");
        serial.PressOk();
        return int(kDialogAccepted);
    });
    ASSERT_TRUE(again->PressSerialSettings());
    ASSERT_TRUE(again->PressOk());
    EXPECT_EQ(f.Ini().GetString("Setup", "Driver", "x"), "");
    // The typed COM4 is stored as port number 4.
    EXPECT_EQ(f.Ini().GetInt("Setup", "Porta", -1), 4);
}

TEST_F(ExternalDriverTest, AnActiveDriverIsClosedBeforeItIsReplaced) {
    const QString log = f.folder.Path("driver.log");
    // The test driver writes its calls to the file this variable names. The variable is unset
    // before the log is read.
    qputenv("OLVANE_TEST_DRIVER_LOG", log.toLocal8Bit());
    QFile::copy(TEST_DRIVER, f.folder.Path("VXNDriver.so"));
    // Loads VXNDriver.so as the active driver, so OK has one to close before the copy.
    ASSERT_TRUE(f.app->Driver().Load());
    auto dialog = f.Open();
    ChooseDriverIn(*dialog);
    ASSERT_TRUE(dialog->PressOk());
    qunsetenv("OLVANE_TEST_DRIVER_LOG");
    EXPECT_EQ(f.folder.Read("driver.log"), "close\n");
    EXPECT_FALSE(f.app->Driver().IsActive());
}

TEST_F(ExternalDriverTest, AFailedCopyIsShownAndTheConfigurationStaysOpenAndUnsaved) {
    auto dialog = f.Open();
    ChooseDriverIn(*dialog);
    // Removing the source after it was chosen makes the copy on OK fail.
    QFile::remove(f.folder.Path("Drivers/TestDriver.so"));
    // A snapshot of the settings on disk, to show that nothing was written.
    const QByteArray before = f.Disk();
    EXPECT_FALSE(dialog->PressOk());
    ASSERT_EQ(f.prompt.Asked().size(), 1);
    EXPECT_FALSE(f.prompt.Asked()[0].text.isEmpty());  // the file system's message
    // Only the button bits of the style are compared: a single OK button.
    EXPECT_EQ(f.prompt.Asked()[0].style & mb::kButtonMask, mb::kOk);
    EXPECT_EQ(f.Disk(), before);
    EXPECT_EQ(dialog->RestartRequest(), 0);
}

class StoredDriverTest : public ExternalDriverTest {
protected:
    // The stored line names the same file but with an older description and version.
    StoredDriverTest() : ExternalDriverTest("Driver=TestDriver.so - Old - Ver. 1.0\r\n") {}
};

TEST_F(StoredDriverTest, AStoredDriverLineIsReplacedByTheLineOfItsFile) {
    auto dialog = f.Open();
    f.app->Dialogs().On<ComSetDialog>([](ComSetDialog& serial) {
        // The chosen line is the one the file reports now, not the stored text, and OK then stores
        // that line.
        EXPECT_EQ(serial.PortLines()[serial.PortIndex()].text, kLine);
        serial.PressOk();
        return int(kDialogAccepted);
    });
    ASSERT_TRUE(dialog->PressSerialSettings());
    ASSERT_TRUE(dialog->PressOk());
    EXPECT_EQ(f.Ini().GetString("Setup", "Driver"), kLine);
}

}  // namespace
}  // namespace olvane
