/*
 * Tests parsing and writing a single sked line, and the SkedList page over "Skeds.Dat". The page
 * is checked on loading (sorting, damaged lines, dropping old skeds), on showing a sked's fields,
 * on saving with its checks and replacement questions, and on deletion and new-sked presets. Each
 * test starts the fixture on some lines, drives the list's methods, and checks Lines, Stamps,
 * Entries, the prompt's questions, the ini keys or the file's bytes.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "SkedFixture.h"

namespace olvane {
namespace {

using test::SkedLine;
using test::Utc;

class SkedListTest : public ::testing::Test, public test::SkedFixture {};

// A line is twelve " ~ "-separated fields with a trailing separator. Line() rebuilds it exactly.
TEST(SkedTest, ALineRoundTripsThroughItsFields) {
    const QString line =
        "202401311830 ~ FT8 40m ~ 7.074.000 ~ USB ~ 1 ~ 0 ~ USB ~ 1 ~ NOSPLIT ~ VFO A ~ 0 ~ 0 ~ ";
    const std::optional<Sked> sked = Sked::Parse(line);
    ASSERT_TRUE(sked);
    EXPECT_EQ(sked->stamp, "202401311830");
    EXPECT_EQ(sked->a.frequency, 7074000);
    EXPECT_EQ(sked->Line(), line);

    // A line cut short after the VFO field is refused, and so are an impossible date (30 February)
    // and a stamp with a non-digit.
    EXPECT_FALSE(Sked::Parse("202401311830 ~ a ~ 1 ~ USB ~ 1 ~ 0 ~ USB ~ 1 ~ SPLIT ~ VFO A"));
    EXPECT_FALSE(Sked::TimeOf("202402301830").isValid());
    EXPECT_FALSE(Sked::TimeOf("2024013118x0").isValid());
}

// The mode names are indexes into the fixture's mode list (LSB is 0). "VFO B" clears activeA, and
// the recording field 2 reads as kRecordSql.
TEST_F(SkedListTest, ShowsEveryFieldOfTheSelectedSked) {
    Start({"202401311830 ~ Test ~ 7.074.000 ~ LSB ~ 0 ~ 0 ~ LSB ~ 1 ~ SPLIT ~ VFO B ~ 2 ~ 15 ~ "});
    const SkedFields& f = list.Fields();
    EXPECT_EQ(f.description, "Test");
    EXPECT_EQ(f.a.frequency, 7074000);
    EXPECT_EQ(f.a.mode, 0);
    EXPECT_EQ(f.a.filter, 0);
    EXPECT_EQ(f.b.frequency, 0);
    EXPECT_EQ(f.b.filter, 1);
    EXPECT_TRUE(f.split);
    EXPECT_FALSE(f.activeA);
    EXPECT_EQ(f.recording, Sked::kRecordSql);
    EXPECT_EQ(f.minutes, 15);
    EXPECT_EQ(f.when, Utc("202401311830"));
    EXPECT_EQ(list.Entries(), QStringList({"202401311830 ~ Test"}));
}

// The file mixes CRLF, a blank line, a damaged line and skeds out of order. The loaded stamps come
// out sorted. "Corrente" is applied after sorting, so index 1 shows "Later", and nothing is asked
// about the damaged line.
TEST_F(SkedListTest, ADamagedLineIsKeptAsideAndTheRestIsRead) {
    folder.Write("Skeds.Dat", (SkedLine("202403010900", "Later") + "\r\n\r\nbroken ~ line\r" +
                               SkedLine("202402010900", "Earlier") + "\n")
                                  .toLatin1());
    app.Ini().WriteInt("Skeds", "Corrente", 1);
    list.SetUp(modes);
    EXPECT_EQ(list.Stamps(), QStringList({"202402010900", "202403010900"}));
    EXPECT_EQ(list.Selected(), 1);
    EXPECT_EQ(list.Fields().description, "Later");
    EXPECT_TRUE(prompt.Asked().isEmpty());

    // The damaged line is written back after the skeds; a description that Windows-1252
    // cannot hold makes the file UTF-8.
    list.NewSked();
    list.Fields().description = "\u0394X net";
    list.Fields().a.frequency = 7074000;
    ASSERT_EQ(list.SaveSked(), SkedList::kNoField);
    ASSERT_TRUE(list.SaveSkeds());
    const QByteArray bytes = folder.Read("Skeds.Dat");
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(bytes.endsWith("\nbroken ~ line\n")) << bytes.toStdString();
    list.LoadSkeds();
    EXPECT_EQ(list.Entries().size(), 3);
    EXPECT_TRUE(list.Entries().contains("202401311829 ~ \u0394X net"));
}

// Dropping is off by default, so all five stay. With "AutoDeleteOld" set, only the sked a minute
// before now goes: the current minute stays, and the unreadable stamp stays too, sorted as text
// after "202401311929". Saving then writes LF endings with no blank lines.
TEST_F(SkedListTest, OldSkedsAreDroppedAtLoadOnlyWhenAskedAndOnlyWhenKnownToBePast) {
    const QStringList lines = {
        SkedLine("202401311828", "a minute old"), SkedLine("202401311829", "this minute"),
        SkedLine("2024ab311830", "unreadable"), SkedLine("202401311929", "an hour ahead"),
        SkedLine("203001010000", "2030")};
    Start(lines);
    EXPECT_EQ(list.Lines().size(), 5);

    app.Ini().WriteInt("Skeds", "AutoDeleteOld", 1);
    folder.Write("Skeds.Dat", (lines.join("\r\n") + "\r\n\r\n").toLatin1());
    list.SetUp(modes);
    EXPECT_EQ(list.Stamps(),
              QStringList({"202401311829", "202401311929", "2024ab311830", "203001010000"}));
    ASSERT_TRUE(list.SaveSkeds());
    EXPECT_EQ(folder.Read("Skeds.Dat"),
              (QStringList({lines[1], lines[3], lines[2], lines[4]}).join('\n') + '\n').toLatin1());
}

// Saving an empty list writes an empty file and touches neither "Corrente" nor "AutoDeleteOld".
// With skeds, it stores the chosen index and the option. When a directory takes the file's name,
// saving fails with a message and the list in memory is kept.
TEST_F(SkedListTest, SavingWritesTheSettingsOnlyWithSkedsAndKeepsTheOldFileOnAnError) {
    Start({});
    app.Ini().WriteInt("Skeds", "Corrente", 4);
    ASSERT_TRUE(list.SaveSkeds());
    EXPECT_EQ(folder.Read("Skeds.Dat"), "");
    EXPECT_EQ(app.Ini().GetInt("Skeds", "Corrente", 0), 4);
    EXPECT_FALSE(app.Ini().HasKey("Skeds", "AutoDeleteOld"));

    Start({SkedLine("202402010900", "b"), SkedLine("202401010900", "a")});
    list.Choose(1);
    list.SetAutoDeleteOld(true);
    ASSERT_TRUE(list.SaveSkeds());
    EXPECT_EQ(app.Ini().GetInt("Skeds", "Corrente", 0), 1);
    EXPECT_EQ(app.Ini().GetInt("Skeds", "AutoDeleteOld", 0), 1);

    QFile::remove(folder.Path("Skeds.Dat"));
    QDir(folder.Data()).mkdir("Skeds.Dat");
    EXPECT_FALSE(list.SaveSkeds());
    EXPECT_TRUE(LastText().startsWith("Impossible to save the skeds : "))
        << LastText().toStdString();
    EXPECT_EQ(list.Lines().size(), 2);
}

// Each case clears the prompt and starts again, so LastText is that case's message alone and an
// empty text means nothing was asked. The limits in the messages are the fixture's.
TEST_F(SkedListTest, SaveTestsTheDescriptionAndTheFrequencies) {
    Start({});
    list.NewSked();
    EXPECT_EQ(list.SaveSked(), SkedList::kDescription);
    EXPECT_EQ(LastText(), "Add a description to the selected sked");

    const struct {
        qint64 a, b;
        bool split;
        SkedList::Field field;
        const char* text;
    } cases[] = {
        {0, 0, false, SkedList::kFrequencyA,
         "The values of VFO-A and VFO-B are out of limits : 150000Hz - 1500000000Hz"},
        {2000000000, 100, false, SkedList::kFrequencyA,
         "The values of VFO-A and VFO-B are out of limits : 150000Hz - 1500000000Hz"},
        {100, 7000000, true, SkedList::kFrequencyA,
         "Frequency of VFO-A out of limits : 150000Hz - 1500000000Hz"},
        {7000000, 0, true, SkedList::kFrequencyB,
         "Frequency of VFO-B out of limits : 150000Hz - 1500000000Hz"},
        {7000000, 0, false, SkedList::kNoField, ""},          // one below, split off
        {2000000000, 7000000, true, SkedList::kNoField, ""},  // one above
    };
    for (const auto& c : cases) {
        prompt.Clear();
        Start({});
        list.Fields().description = "x";
        list.Fields().a.frequency = c.a;
        list.Fields().b.frequency = c.b;
        list.Fields().split = c.split;
        EXPECT_EQ(list.SaveSked(), c.field) << c.a << " " << c.b;
        EXPECT_EQ(LastText(), c.text) << c.a << " " << c.b;
    }
}

// The stamp drops the panel clock's 42 seconds. A "~" or tab in the description becomes a space,
// so the separator cannot appear inside a field. Frequencies are written with dots, and the modes
// by name from their indexes.
TEST_F(SkedListTest, SaveBuildsTheLineFromTheFields) {
    Start({});
    panelNow = Utc("202401311830").addSecs(42);
    list.NewSked();
    SkedFields& f = list.Fields();
    f.description = "FT8~40m\t";
    f.a = {7074000, 1, 1};
    f.b = {14074000, 3, 2};
    f.split = true;
    f.activeA = false;
    f.recording = Sked::kRecord;
    f.minutes = 10;
    EXPECT_EQ(list.SaveSked(), SkedList::kNoField);
    EXPECT_EQ(list.Lines(),
              QStringList({"202401311830 ~ FT8 40m  ~ 7.074.000 ~ USB ~ 1 ~ 14.074.000 ~ CW ~ 2 ~ "
                           "SPLIT ~ VFO B ~ 1 ~ 10 ~ "}));
    EXPECT_EQ(list.Selected(), 0);
}

// Resaving an unchanged sked asks nothing. A change on a taken stamp asks first, and a No returns
// kTime and leaves the list as it was.
TEST_F(SkedListTest, SaveOnATakenStampOrDescriptionAsksBeforeReplacing) {
    const QString first = SkedLine("202401311830", "FT8 40m");
    const QString second = SkedLine("202402010900", "Net");
    Start({first, second});

    list.Choose(0);
    EXPECT_EQ(list.SaveSked(), SkedList::kNoField);  // unchanged: nothing asked
    EXPECT_TRUE(prompt.Asked().isEmpty());

    list.Fields().a.frequency = 7075000;
    prompt.Answer(IDNO);
    EXPECT_EQ(list.SaveSked(), SkedList::kTime);
    EXPECT_EQ(LastText(), "A sked with this date and time already exists, replace ?");
    EXPECT_EQ(list.Lines(), QStringList({first, second}));

    // The stamp of one and the description of the other: a No to the second question keeps both.
    list.Fields().description = "net";
    prompt.Answer(IDYES);
    prompt.Answer(IDNO);
    EXPECT_EQ(list.SaveSked(), SkedList::kDescription);
    EXPECT_EQ(LastText(), "A sked with this description already exists, replace ?");
    EXPECT_EQ(list.Lines(), QStringList({first, second}));

    // Two Yes answers replace both skeds with a single line: the first sked's stamp with the new
    // description and frequency.
    prompt.Answer(IDYES);
    prompt.Answer(IDYES);
    list.SaveSked();
    EXPECT_EQ(list.Lines(), QStringList({SkedLine("202401311830", "net",
                                                  "7.075.000 ~ USB ~ 1 ~ 0 ~ USB ~ 1 ~ NOSPLIT ~ "
                                                  "VFO A ~ 0 ~ 0 ~ ")}));
}

// Deleting the middle sked keeps index 1, now on "c". Deleting the last one moves the selection
// back to 0.
TEST_F(SkedListTest, DeleteShowsTheSkedThatTookThePlace) {
    Start({SkedLine("202401010900", "a"), SkedLine("202401020900", "b"),
           SkedLine("202401030900", "c")});
    list.Choose(1);
    prompt.Answer(IDNO);
    list.DeleteSked();
    EXPECT_EQ(list.Lines().size(), 3);
    EXPECT_EQ(LastText(), "Delete the selected sked?");

    prompt.Answer(IDYES);
    list.DeleteSked();
    EXPECT_EQ(list.Selected(), 1);
    EXPECT_EQ(list.Fields().description, "c");
    prompt.Answer(IDYES);
    list.DeleteSked();
    EXPECT_EQ(list.Selected(), 0);
    EXPECT_EQ(list.Fields().description, "a");
}

TEST_F(SkedListTest, NewPresetsThePanelsUtcAndTheModeMenuRefillsTheLists) {
    Start({SkedLine("202401311830", "x",
                    "7.074.000 ~ CW ~ 1 ~ 0 ~ RTTY ~ 1 ~ NOSPLIT ~ VFO A ~ "
                    "1 ~ 5 ~ ")});
    panelNow = Utc("203005051234").addSecs(59);
    // The preset time drops the panel clock's seconds.
    EXPECT_EQ(list.NewSked(), SkedList::kDescription);
    EXPECT_EQ(list.Fields().when, Utc("203005051234"));
    EXPECT_EQ(list.Fields().recording, Sked::kNoRecord);
    EXPECT_EQ(list.Fields().minutes, 0);
    EXPECT_EQ(list.Fields().a.frequency, 0);

    // Refilling the modes shows the selected sked again: its A mode CW is now index 1 and its B
    // mode RTTY index 0.
    list.SetModes({"RTTY", "CW"});
    EXPECT_EQ(list.Fields().a.mode, 1);
    EXPECT_EQ(list.Fields().b.mode, 0);
    EXPECT_EQ(list.Fields().description, "x");
}

}  // namespace
}  // namespace olvane
