/*
 * Tests Startup.dat, whose lines each hold a quoted description, program path and command line
 * joined by "=" separators. A parsed line formats back to the same text, command lines are split
 * with shell-style quoting while no shell ever runs them, appended lines keep the file's encoding
 * where they can, and a run hands each entry to a launcher in file order. The StartupDialog tests
 * then edit the list in memory and check, through the fixture's scripted prompt, that only OK
 * writes the file.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include "lists/StartupDialog.h"
#include "lists/StartupPrograms.h"
#include "support/SetupFixture.h"

namespace olvane {
namespace {

// The separator is quote, equals, quote: the description ends at the first one and the command
// line runs to the closing quote, so a lone quote inside the description stays in it. A line fails
// without its opening or closing quote, with an empty description or with fewer than two
// separators.
TEST(StartupFileTest, LinesParseOnlyWithBothQuotesADescriptionAndTwoSeparators) {
    const struct {
        const char* line;
        bool parses;
        StartupEntry entry;
    } cases[] = {
        {R"("Logger"="/opt/log/log"="-x")", true, {"Logger", "/opt/log/log", "-x"}},
        {R"("Logger"="/opt/log/log"="")", true, {"Logger", "/opt/log/log", ""}},
        // The command line runs to the closing quote, separators and all.
        {R"("A"="/b"="-t "=" x")", true, {"A", "/b", R"(-t "=" x)"}},
        {R"("a"b"="/p"="c")", true, {R"(a"b)", "/p", "c"}},
        {R"(Logger"="/opt/log"="-x")", false, {}},
        {R"("Logger"="/opt/log"="-x)", false, {}},
        {R"(""="/opt/log"="-x")", false, {}},
        {R"("Logger"="/opt/log")", false, {}},
        {R"(")", false, {}},
        {"", false, {}},
    };
    for (const auto& c : cases) {
        const auto entry = ParseStartupLine(QString::fromUtf8(c.line));
        ASSERT_EQ(entry.has_value(), c.parses) << c.line;
        if (entry) {
            EXPECT_EQ(*entry, c.entry) << c.line;
            // Every line that parses must format back to exactly the same text.
            EXPECT_EQ(FormatStartupLine(*entry), QString::fromUtf8(c.line));
        }
    }
}

TEST(StartupFileTest, CommandLinesSplitLikeAShellWithoutOne) {
    const struct {
        const char* line;
        QStringList arguments;
    } cases[] = {
        {R"(-x 'a b' ; touch /tmp/X)", {"-x", "a b", ";", "touch", "/tmp/X"}},
        {" ", {}},
        {"", {}},
        {"  one\ttwo  ", {"one", "two"}},
        {R"("a b" "c\"d" "e\\f" "g\h")", {"a b", R"(c"d)", R"(e\f)", R"(g\h)"}},
        {R"(a\ b \'c '' "")", {"a b", "'c", "", ""}},
        {R"(x'y z'"w" $(rm -rf ~) `id` > out)", {"xy zw", "$(rm", "-rf", "~)", "`id`", ">", "out"}},
        {R"('unterminated text)", {"unterminated text"}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitCommandLine(c.line), c.arguments) << c.line;
}

TEST(StartupFileTest, CopyInStartupStartsANewLineAfterALastLineWithoutOne) {
    test::TestFolder folder;
    // An empty return means no error; a missing file is created holding the one line and a CRLF.
    EXPECT_EQ(AppendStartupEntry(folder.Data(), "First", "/bin/first"), "");
    EXPECT_EQ(folder.Read("Startup.dat"), "\"First\"=\"/bin/first\"=\"\"\r\n");

    // This file ends without a line break, so the append must add one before its own line instead
    // of joining onto the last.
    folder.Write("Startup.dat", "\"Logger\"=\"/opt/log\"=\"-x\"");
    EXPECT_EQ(AppendStartupEntry(folder.Data(), "Rotor", "/opt/rotor"), "");
    EXPECT_EQ(folder.Read("Startup.dat"),
              "\"Logger\"=\"/opt/log\"=\"-x\"\r\n\"Rotor\"=\"/opt/rotor\"=\"\"\r\n");
    EXPECT_EQ(ReadStartupFile(folder.Data()).size(), 2);
}

TEST(StartupFileTest, PathsAreKeptInTheFilesEncodingOrTheWholeFileTurnsUtf8) {
    test::TestFolder folder;
    // The older line is in a single-byte Windows code page with a bare LF; after the append every
    // line ends in CRLF and the new names are stored in that code page too.
    folder.Write("Startup.dat", "\"Caf\xE9\"=\"/opt/caf\xE9\"=\"\"\n");  // written on Windows
    EXPECT_EQ(AppendStartupEntry(folder.Data(), "R\u00f6tor", "/opt/r\u00f6tor"), "");
    EXPECT_EQ(folder.Read("Startup.dat"),
              "\"Caf\xE9\"=\"/opt/caf\xE9\"=\"\"\r\n\"R\xF6tor\"=\"/opt/r\xF6tor\"=\"\"\r\n");
    // A path Windows-1252 cannot hold: nothing turns into "?", the older lines included.
    EXPECT_EQ(AppendStartupEntry(folder.Data(), "Greek", "/opt/\u03c1\u03bf\u03c4"), "");
    // Once a path cannot be encoded that way the whole file is rewritten as UTF-8 with a
    // byte-order mark, and reading it still gives all three paths back.
    EXPECT_TRUE(folder.Read("Startup.dat").startsWith("\xEF\xBB\xBF"));
    const QList<StartupEntry> entries = ReadStartupFile(folder.Data());
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0].path, "/opt/caf\u00e9");
    EXPECT_EQ(entries[1].path, "/opt/r\u00f6tor");
    EXPECT_EQ(entries[2].path, "/opt/\u03c1\u03bf\u03c4");
}

TEST(StartupFileTest, ProgramsStartInTheirOwnFolderWithTheirArgumentsInFileOrder) {
    test::TestFolder folder;
    // The broken line and the entry with no program are skipped without calling the launcher; the
    // relative path is taken from the data folder, and each program gets its own folder as working
    // folder.
    folder.Write("Startup.dat",
                 "\"Logger\"=\"/opt/log/log.sh\"=\"-x 'a b'\"\n"
                 "broken line\r\n"
                 "\"Local\"=\"tools/rotor\"=\"\"\r\n"
                 "\"NoProgram\"=\"\"=\"-x\"\r\n"
                 "\"Caf\xE9\"=\"/opt/caf\xE9\"=\"\"\r\n");  // written on Windows
    QList<QStringList> starts;
    const StartupRun run = RunStartupPrograms(
        folder.Data(),
        [&](const QString& program, const QStringList& arguments, const QString& workingFolder) {
            starts.append(QStringList{program, workingFolder} + arguments);
            // Only the one program reports a failed start, to check how that failure is named.
            return program != "/opt/café";
        });
    // A plain false from the launcher is reported as description, path and the system text for a
    // missing file.
    EXPECT_EQ(run.started, 2);
    // The one that did not start is named, with why.
    EXPECT_EQ(run.failed, QStringList({"Caf\u00e9 (/opt/caf\u00e9): " +
                                       QString::fromLocal8Bit(std::strerror(ENOENT))}));
    ASSERT_EQ(starts.size(), 3);
    EXPECT_EQ(starts[0], QStringList({"/opt/log/log.sh", "/opt/log", "-x", "a b"}));
    EXPECT_EQ(starts[1],
              QStringList({folder.Path("tools/rotor"), QDir::cleanPath(folder.Path("tools"))}));
    EXPECT_EQ(starts[2], QStringList({"/opt/café", "/opt"}));

    QFile::remove(folder.Path("Startup.dat"));
    // With no Startup.dat nothing starts.
    EXPECT_EQ(RunStartupPrograms(folder.Data(), [](auto&&...) { return true; }).started, 0);
}

// The real start: no shell sees the command line, so its ";" and "touch" are plain arguments.
TEST(StartupFileTest, AScriptRunsWithPlainArgumentsAndNothingElseRuns) {
    test::TestFolder folder;
    QDir().mkpath(folder.Path("tools"));
    const QString script = folder.Path("tools/show-arguments");
    // The script writes its working folder and each argument in brackets to seen.tmp and only then
    // renames it, so seen.txt appears complete or not at all.
    folder.Write("tools/show-arguments",
                 "#!/bin/sh\n{ pwd; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; } > "
                 "seen.tmp && mv seen.tmp seen.txt\n");
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString touched = folder.Path("X");
    folder.Write("Startup.dat",
                 ("\"Show\"=\"" + script + "\"=\"-x 'a b' ; touch " + touched + "\"\r\n").toUtf8());
    // Without a launcher argument the real start is used.
    ASSERT_EQ(RunStartupPrograms(folder.Data()).started, 1);

    // The test waits at most 15 seconds for the script's output before comparing.
    const QDeadlineTimer deadline(15000);
    while (!folder.Exists("tools/seen.txt") && !deadline.hasExpired()) QThread::msleep(20);
    EXPECT_EQ(
        QString::fromUtf8(folder.Read("tools/seen.txt")),
        QDir::cleanPath(folder.Path("tools")) + "\n[-x]\n[a b]\n[;]\n[touch]\n[" + touched + "]\n");
    // No shell ran the "; touch" part, so the file was never made.
    EXPECT_FALSE(QFile::exists(touched));
}

// Open writes the given Startup.dat into the fixture's folder and builds a dialog on it, so each
// test starts from its own file.
class StartupDialogTest : public ::testing::Test {
protected:
    std::unique_ptr<StartupDialog> Open(const QByteArray& file) {
        f.folder.Write("Startup.dat", file);
        return std::make_unique<StartupDialog>(*f.app);
    }
    test::SetupFixture f;
};

TEST_F(StartupDialogTest, OpeningListsTheProgramsAndShowsTheFirst) {
    auto dialog =
        Open("\"Logger\"=\"/opt/log\"=\"-x\"\r\nnot a line\r\n\"Rotor\"=\"/opt/r\"=\"\"\n");
    // The line that does not parse is left out of the list, and the first entry is selected and
    // shown.
    EXPECT_EQ(dialog->Descriptions(), QStringList({"Logger", "Rotor"}));
    EXPECT_EQ(dialog->Selected(), 0);
    EXPECT_EQ(dialog->Fields(), (StartupEntry{"Logger", "/opt/log", "-x"}));
    dialog->Select(1);
    // An empty command line is shown as a single space, and OK later writes that space.
    EXPECT_EQ(dialog->Fields(), (StartupEntry{"Rotor", "/opt/r", " "}));
    // Selecting -1 clears the fields.
    dialog->Select(-1);
    EXPECT_EQ(dialog->Fields(), StartupEntry{});

    // OK writes every entry back; the line that did not parse is gone, " " stays " ".
    EXPECT_TRUE(dialog->Ok().close);
    EXPECT_EQ(f.folder.Read("Startup.dat"),
              "\"Logger\"=\"/opt/log\"=\"-x\"\r\n\"Rotor\"=\"/opt/r\"=\" \"\r\n");
    EXPECT_TRUE(f.prompt.Asked().isEmpty());
}

TEST_F(StartupDialogTest, SaveReplacesTheSameDescriptionInAnyCaseOnly) {
    auto dialog =
        Open("\"LOG\"=\"/a\"=\"1\"\r\n\"Logger\"=\"/b\"=\"2\"\r\n\"log\"=\"/c\"=\"3\"\r\n");
    // Save matches descriptions ignoring case: "Log" replaces both "LOG" and "log" but not
    // "Logger", goes to the end of the list and is selected; focus 0 means it was accepted.
    dialog->Fields() = {"Log", "/d", "4"};
    EXPECT_EQ(dialog->Save().focus, 0);
    EXPECT_EQ(dialog->Descriptions(), QStringList({"Logger", "Log"}));
    EXPECT_EQ(dialog->Selected(), 1);

    // Each refused row returns the control to focus and shows one message; an empty description,
    // or a description or path holding the separator, could not be parsed back. The list stays as
    // it was.
    const struct {
        StartupEntry fields;
        int focus;
        const char* message;
    } refused[] = {
        {{"", "/x", ""}, StartupDialog::kDescription, "Description not valid."},
        {{"A\"=B", "/x", ""}, StartupDialog::kDescription, "Description not valid."},
        {{"A", "/x\"=y", ""}, StartupDialog::kProgram, "/x\"=y is not a valid path"},
    };
    for (const auto& r : refused) {
        f.prompt.Clear();
        dialog->Fields() = r.fields;
        EXPECT_EQ(dialog->Save().focus, r.focus);
        ASSERT_EQ(f.prompt.Asked().size(), 1);
        EXPECT_EQ(f.prompt.Asked()[0].text, r.message);
    }
    EXPECT_EQ(dialog->Descriptions(), QStringList({"Logger", "Log"}));
}

TEST_F(StartupDialogTest, DeleteAsksThenSelectsTheEntryThatTookThePlace) {
    auto dialog = Open("\"A\"=\"/a\"=\"\"\r\n\"B\"=\"/b\"=\"\"\r\n\"C\"=\"/c\"=\"\"\r\n");
    dialog->Select(1);
    // Delete asks with the description in its message; IDNO keeps the list.
    f.prompt.Answer(IDNO);
    dialog->Delete();
    EXPECT_EQ(dialog->Descriptions().size(), 3);
    EXPECT_EQ(f.prompt.Asked()[0].text, "Delete <B> from startup program group ?");

    f.prompt.Answer(IDYES);
    dialog->Delete();
    EXPECT_EQ(dialog->Descriptions(), QStringList({"A", "C"}));
    // C has moved into index 1 and is selected there, while the fields still show the deleted
    // entry's texts.
    EXPECT_EQ(dialog->Selected(), 1);
    EXPECT_EQ(dialog->Fields().description, "B");  // the fields keep their texts

    // The fields' description is set to "c" before the next delete; the selection then ends on
    // index 0, the last entry left.
    dialog->Fields().description = "c";
    f.prompt.Answer(IDYES);
    dialog->Delete();
    EXPECT_EQ(dialog->Selected(), 0);  // past the end: the last entry
}

TEST_F(StartupDialogTest, AbortAsksAndWritesNothing) {
    auto dialog = Open("\"A\"=\"/a\"=\"\"\r\n");
    // Save changes only the list in memory; Abort asks, stays open on IDNO, closes on IDYES, and
    // the file keeps its one original line.
    dialog->Fields() = {"B", "/b", ""};
    dialog->Save();
    f.prompt.Answer(IDNO);
    EXPECT_FALSE(dialog->Abort().close);
    f.prompt.Answer(IDYES);
    EXPECT_TRUE(dialog->Abort().close);
    EXPECT_EQ(f.prompt.Asked()[0].text, "Exit without saving");
    EXPECT_EQ(f.folder.Read("Startup.dat"), "\"A\"=\"/a\"=\"\"\r\n");
}

TEST_F(StartupDialogTest, AFileThatCannotBeWrittenIsReported) {
    auto dialog = Open("\"A\"=\"/a\"=\"\"\r\n");
    QFile::remove(f.folder.Path("Startup.dat"));
    // With a folder where the file must be written, writing fails; OK still closes the dialog and
    // reports the error once.
    QDir().mkpath(f.folder.Path("Startup.dat"));  // a folder where the file should be
    EXPECT_TRUE(dialog->Ok().close);
    ASSERT_EQ(f.prompt.Asked().size(), 1);
    EXPECT_TRUE(f.prompt.Asked()[0].text.startsWith("Error "));
    EXPECT_TRUE(f.prompt.Asked()[0].text.endsWith("\nThe changes won't be saved"));
}

}  // namespace
}  // namespace olvane
