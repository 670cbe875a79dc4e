// --version and --help of the real program: they answer on standard output and end, with no
// display to connect to and without creating or touching a data folder.

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

namespace olvane {
namespace {

TEST(InformationOptions, AnswerWithoutADisplayOrADataFolder) {
    const struct {
        const char* option;
        const char* expected;
    } cases[] = {
        {"--version", "olvane " OLVANE_VERSION "\nHamlib "},
        {"--help", "Usage: olvane [--data-dir DIR] [--config-dir DIR]\n"},
        {"-h", "Usage: olvane [--data-dir DIR] [--config-dir DIR]\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        QTemporaryDir home;
        // No DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM: a window could not be opened.
        QProcessEnvironment environment;
        environment.insert("HOME", home.path());
        environment.insert("PATH", "/usr/bin:/bin");
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(OLVANE_BINARY, {c.option});
        ASSERT_TRUE(program.waitForFinished(15000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        const QByteArray output = program.readAllStandardOutput();
        EXPECT_TRUE(output.startsWith(c.expected)) << output.toStdString();
        EXPECT_EQ(program.readAllStandardError(), QByteArray());
        EXPECT_TRUE(QDir(home.path())
                        .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                        .isEmpty());
    }
}

}  // namespace
}  // namespace olvane
