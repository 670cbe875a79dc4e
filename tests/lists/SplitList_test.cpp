/*
 * Exercises SplitList over a Split.Dat file in a test folder, with a fake target that logs each
 * radio command and a scripted prompt for the answers. A record is one line of four fields joined
 * by " ~ ": description, offset, mode name and filter. Each test first gives the mode menu through
 * FillSplitChoices, then loads with LoadSplits. It edits through Fields, StoreSplit, DeleteSplit
 * or TypeDescription, and writes with SaveSplits, which also stores the selection under
 * Split/Corrente. ActivateSplit is checked for the order of its commands and for where it stops,
 * and the listfile helpers for mode codes, numbers and text filling.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "app/Application.h"
#include "base/ScriptedPrompt.h"
#include "base/TextLines.h"
#include "lists/ListFile.h"
#include "lists/SplitList.h"
#include "lists/SplitTarget.h"
#include "support/TestFolder.h"

namespace olvane {
namespace {

// Tests rely on these positions: USB at 1, CW at 3 and PKTUSB at 7.
const QStringList kModes = {"LSB", "USB", "AM", "CW", "RTTY", "FM", "CWR", "PKTUSB"};

// Records every call the split list makes; a command fails when its name is in failing.
class FakeSplitTarget : public SplitTarget {
public:
    // The VFO number CheckCurrentVfo returns; one activation case sets 0 to act as a cancelled
    // question.
    int vfo = 1;
    // The displayed frequency in Hz to which the offset is added.
    int display = 7050000;
    // A command prefix: any command whose text starts with it returns -9, and an empty value fails
    // nothing.
    QString failing;
    // Every call in order, in the text form the tests compare.
    QStringList calls;

    int CheckCurrentVfo() override {
        calls << "check";
        return vfo;
    }
    int DisplayedFrequency() override { return display; }
    int ScriviSplitFreq(int v, int hz) override {
        return Call(QString("freq %1 %2").arg(v).arg(hz));
    }
    int ScriviSplitModo(int v, int mode, int filter) override {
        return Call(QString("mode %1 %2 %3").arg(v).arg(mode).arg(filter));
    }
    int ScriviSplitVfo(int rx, bool on, int tx) override {
        return Call(QString("vfo %1 %2 %3").arg(rx).arg(on).arg(tx));
    }
    void ShowSplitOn(const QString& mode, int frequency, int filter) override {
        calls << QString("shown %1 %2 %3").arg(mode).arg(frequency).arg(filter);
    }
    void Refresh() override { calls << "refresh"; }

private:
    // The command is logged before its result is chosen, so a failing command is the last entry of
    // calls.
    int Call(const QString& call) {
        calls << call;
        return !failing.isEmpty() && call.startsWith(failing) ? -9 : 0;
    }
};

class SplitListTest : public ::testing::Test {
protected:
    // The ini path is redirected before anything reads Corrente, and the list is built on the
    // folder's Split.Dat and then given the fake target.
    SplitListTest() : app(folder.Arguments(), QProcessEnvironment(), "/usr/bin/olvane", prompt) {
        app.Ini().SetPathName(folder.Path("Olvane.ini"));
        list.SetTarget(&target);
    }
    // A list read from a file of the given records (LF endings).
    void Load(const QStringList& records, int current = 0) {
        folder.Write("Split.Dat", records.join('\n').toLatin1() + '\n');
        app.Ini().WriteInt("Split", "Corrente", current);
        list.FillSplitChoices(kModes, 1, false);
        list.LoadSplits();
    }
    // Replaces all four fields at once; the default mode and filter of 1 mean USB and filter 1
    // with kModes.
    void Type(const QString& description, qint64 offset, int mode = 1, int filter = 1) {
        list.Fields() = {description, offset, mode, filter};
    }
    QString LastText() const {
        return prompt.Asked().isEmpty() ? QString() : prompt.Asked().back().text;
    }

    test::TestFolder folder;
    ScriptedPrompt prompt;
    COlvaneApp app;
    SplitList list{app, folder.Path("Split.Dat")};
    FakeSplitTarget target;
};

TEST_F(SplitListTest, ReadsAnyLineEndingAndWritesTheSortedListBack) {
    // CR LF, a lone CR and LF end lines alike; a line that is not a record is kept after them.
    folder.Write("Split.Dat",
                 "zulu ~ +1.000 ~ CW ~ 0\r\n\r\nno separator here\rCaf\xE9 ~ -2.500 ~ LSB ~ 2\n"
                 "alpha ~ +5.000 ~ USB ~ 1\r");
    app.Ini().WriteInt("Split", "Corrente", 1);
    list.FillSplitChoices(kModes, 1, false);
    list.LoadSplits();

    // Records are sorted and the line without separators is not among the descriptions. Corrente 1
    // selects the second sorted record.
    EXPECT_EQ(list.Descriptions(), QStringList({"alpha", "Caf\u00e9", "zulu"}));
    EXPECT_EQ(list.Selected(), 1);
    EXPECT_EQ(list.Fields().description, "Caf\u00e9");
    EXPECT_EQ(list.Fields().offset, -2500);

    // The write uses LF endings, places the non-record line after the records, and keeps the
    // single-byte é with no byte-order mark.
    ASSERT_TRUE(list.SaveSplits());
    EXPECT_EQ(folder.Read("Split.Dat"),
              "alpha ~ +5.000 ~ USB ~ 1\nCaf\xE9 ~ -2.500 ~ LSB ~ 2\nzulu ~ +1.000 ~ CW ~ 0\n"
              "no separator here\n");
    EXPECT_EQ(app.Ini().GetInt("Split", "Corrente", -5), 1);
    EXPECT_TRUE(prompt.Asked().isEmpty());
}

// Once a description cannot be written in the single-byte code page, the whole file is written as
// UTF-8 with a byte-order mark, and a fresh list reads all three names back.
TEST_F(SplitListTest, DescriptionsOutsideTheWindowsCodePageComeBackWhole) {
    Load({"Caf\u00e9 ~ +1.000 ~ USB ~ 1"});
    // Two names that Windows-1252 would both turn into "?? DX".
    Type("\u0394\u03a7 DX", 2000);
    ASSERT_EQ(list.StoreSplit(), SplitList::kNoField);
    Type("\u65e5\u672c DX", 3000);
    ASSERT_EQ(list.StoreSplit(), SplitList::kNoField);
    ASSERT_TRUE(list.SaveSplits());
    const QByteArray bytes = folder.Read("Split.Dat");
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains(QString("Caf\u00e9 ~ +1.000").toUtf8()));

    SplitList again(app, folder.Path("Split.Dat"));
    again.FillSplitChoices(kModes, 1, false);
    again.LoadSplits();
    EXPECT_EQ(again.Descriptions(),
              QStringList({"Caf\u00e9", "\u0394\u03a7 DX", "\u65e5\u672c DX"}));
    EXPECT_TRUE(prompt.Asked().isEmpty());
}

// A symbolic link at the list's path is replaced by a regular file on save, and the file the link
// pointed to keeps its old contents.
TEST_F(SplitListTest, ALinkInPlaceOfTheFileIsReplacedNotWrittenThrough) {
    QDir().mkpath(folder.Data() + "../elsewhere");
    const QString outside = QDir::cleanPath(folder.Data() + "../elsewhere/target");
    QFile file(outside);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("a ~ +1.000 ~ USB ~ 1\n");
    file.close();
    ASSERT_TRUE(QFile::link(outside, folder.Path("Split.Dat")));
    list.FillSplitChoices(kModes, 1, false);
    list.LoadSplits();
    Type("b", 2000);
    list.StoreSplit();
    ASSERT_TRUE(list.SaveSplits());
    EXPECT_EQ(folder.Read(outside), "a ~ +1.000 ~ USB ~ 1\n");
    EXPECT_FALSE(QFileInfo(folder.Path("Split.Dat")).isSymLink());
    EXPECT_EQ(folder.Read("Split.Dat"), "a ~ +1.000 ~ USB ~ 1\nb ~ +2.000 ~ USB ~ 1\n");
}

TEST_F(SplitListTest, AFileOverTheSizeLimitIsNamedAndLeftAsItIs) {
    QByteArray big;
    while (big.size() <= kListFileLimit) big += "split ~ +1.000 ~ USB ~ 1\n";
    folder.Write("Split.Dat", big);
    list.FillSplitChoices(kModes, 1, false);
    list.LoadSplits();
    // An oversized file loads no records and raises exactly one message that starts with the
    // native path and the limit.
    EXPECT_TRUE(list.Records().isEmpty());
    ASSERT_EQ(prompt.Asked().size(), 1);
    EXPECT_TRUE(LastText().startsWith(
        app.FormatText(2220, QDir::toNativeSeparators(folder.Path("Split.Dat")), "4 MiB")))
        << LastText().toStdString();

    // Even after a record is stored, saving reports success and leaves the oversized file byte for
    // byte as it was.
    Type("new", 2000);
    list.StoreSplit();
    EXPECT_TRUE(list.SaveSplits());
    EXPECT_EQ(folder.Read("Split.Dat"), big);
}

TEST_F(SplitListTest, ShowsTheFieldsOfARecord) {
    const struct {
        const char* record;
        const char* description;
        qint64 offset;
        int mode;
        int filter;
    } cases[] = {
        {"20m DX ~ +5.000 ~ USB ~ 1", "20m DX", 5000, 1, 1},
        {"Minus ~ -1.500 ~ usb ~ 2", "Minus", -1500, 1, 2},
        {"Prefix ~ +100 ~ PKT ~ 0", "Prefix", 100, 7, 0},           // the first mode beginning so
        {"Gone ~ +12.345.678 ~ WFM ~ 1", "Gone", 12345678, -1, 1},  // a mode the model lacks
        {"Odd ~ +7 ~ CW ~ 9", "Odd", 7, 3, -1},                     // a filter outside the list
    };
    // Offsets are read with dots between thousands, as 12.345.678 gives 12345678, and mode names
    // match regardless of case.
    for (const auto& c : cases) {
        Load({c.record});
        const SplitFields& f = list.Fields();
        EXPECT_EQ(f.description, c.description) << c.record;
        EXPECT_EQ(f.offset, c.offset) << c.record;
        EXPECT_EQ(f.mode, c.mode) << c.record;
        EXPECT_EQ(f.filter, c.filter) << c.record;
    }
}

TEST_F(SplitListTest, ARecordWithoutItsSeparatorsOrAMissingPositionShowsNothing) {
    // Corrente 7 with only three records leaves index 0 selected with empty fields. A record with
    // three fields still lists its description, but choosing it clears the fields.
    Load({"b ~ +1.000 ~ USB ~ 1", "a ~ +2.000 ~ CW ~ 1", "c ~ +3.000 ~ FM ~ 1"}, 7);
    EXPECT_EQ(list.Selected(), 0);
    EXPECT_TRUE(list.Fields().description.isEmpty());
    EXPECT_EQ(list.Fields().offset, 0);

    Load({"short ~ +1.000 ~ USB"});
    EXPECT_EQ(list.Descriptions(), QStringList({"short"}));
    list.Choose(0);
    EXPECT_TRUE(list.Fields().description.isEmpty());
}

// With no file the list is empty and nothing is selected. Saving writes an empty file and no
// Corrente key.
TEST_F(SplitListTest, AMissingFileGivesAnEmptyListWithoutAMessage) {
    list.FillSplitChoices(kModes, 1, false);
    list.LoadSplits();
    EXPECT_TRUE(list.Records().isEmpty());
    EXPECT_EQ(list.Selected(), -1);
    EXPECT_EQ(list.Fields().mode, 0);
    ASSERT_TRUE(list.SaveSplits());
    EXPECT_EQ(folder.Read("Split.Dat"), "");
    EXPECT_FALSE(app.Ini().HasKey("Split", "Corrente"));
    EXPECT_TRUE(prompt.Asked().isEmpty());
}

TEST_F(SplitListTest, AFailedSaveSaysSoAndLeavesTheOldFile) {
    Load({"a ~ +1.000 ~ USB ~ 1"});
    app.Ini().WriteInt("Split", "Corrente", 5);
    // A folder where the file should be: the new file cannot replace it.
    QFile::remove(folder.Path("Split.Dat"));
    QDir(folder.Data()).mkdir("Split.Dat");
    folder.Write("Split.Dat/kept", "old");

    EXPECT_FALSE(list.SaveSplits());
    ASSERT_EQ(prompt.Asked().size(), 1);
    EXPECT_TRUE(LastText().startsWith("Impossible to save the split : "))
        << LastText().toStdString();
    EXPECT_GT(LastText().size(), QString("Impossible to save the split : ").size());
    EXPECT_EQ(prompt.Asked()[0].style & mb::kIconMask, mb::kIconError);
    EXPECT_EQ(folder.Read("Split.Dat/kept"), "old");
    EXPECT_EQ(app.Ini().GetInt("Split", "Corrente", 0), 5);
    // No file whose name starts with Split.Dat may be left beside the directory.
    EXPECT_EQ(QDir(folder.Data()).entryList({"Split.Dat*"}, QDir::Files), QStringList());
    EXPECT_EQ(list.Records().size(), 1);
}

TEST_F(SplitListTest, StoreChecksTheDescriptionFirstThenTheOffset) {
    Load({});
    Type("", 0);
    // The description is checked before the offset is looked at, and a zero offset counts as not
    // set.
    EXPECT_EQ(list.StoreSplit(), SplitList::kDescription);
    EXPECT_EQ(LastText(), "Add a description of the split");
    Type("20m", 0);
    EXPECT_EQ(list.StoreSplit(), SplitList::kOffset);
    EXPECT_EQ(LastText(), "Split value not set");
    EXPECT_TRUE(list.Records().isEmpty());
}

TEST_F(SplitListTest, StoreKeepsEachRecordOnOneLine) {
    Load({});
    // ~, tab, CR and LF each become one space, so CR LF gives two spaces. The offset -1500 is
    // written as -1.500 and mode 3 as CW.
    Type("a~b\tc\r\nd", -1500, 3, 2);
    EXPECT_EQ(list.StoreSplit(), SplitList::kNoField);
    EXPECT_EQ(list.Records(), QStringList({"a b c  d ~ -1.500 ~ CW ~ 2"}));
    EXPECT_EQ(list.Fields().description, "a b c  d");
}

TEST_F(SplitListTest, StoreAddsReplacesOrOnlySelects) {
    Load({"20m DX ~ +5.000 ~ USB ~ 1", "40m ~ +1.000 ~ LSB ~ 1"});

    Type("20m", 3000);  // only the beginning of a description: a second record
    list.StoreSplit();
    // Whole lines are compared: "20m DX ~" comes before "20m ~".
    EXPECT_EQ(list.Descriptions(), QStringList({"20m DX", "20m", "40m"}));
    EXPECT_EQ(list.Selected(), 1);

    Type("40m", 1000, 0, 1);  // the same line: selected, nothing asked
    list.StoreSplit();
    EXPECT_EQ(list.Selected(), 2);
    EXPECT_TRUE(prompt.Asked().isEmpty());

    // Descriptions that match regardless of case raise the question. No returns kDescription and
    // keeps the old record. Yes replaces it with the typed letters and re-sorts, selecting its new
    // place 0.
    Type("20M dx", 9000);  // the same description in other letters asks
    prompt.Answer(IDNO);
    EXPECT_EQ(list.StoreSplit(), SplitList::kDescription);
    EXPECT_EQ(LastText(), "A split with these values already exist, Replace ?");
    EXPECT_EQ(list.Records()[0], "20m DX ~ +5.000 ~ USB ~ 1");

    prompt.Answer(IDYES);
    list.StoreSplit();
    EXPECT_EQ(list.Records(), QStringList({"20M dx ~ +9.000 ~ USB ~ 1", "20m ~ +3.000 ~ USB ~ 1",
                                           "40m ~ +1.000 ~ LSB ~ 1"}));
    EXPECT_EQ(list.Selected(), 0);
}

TEST_F(SplitListTest, DeleteSelectsTheSamePlaceOrTheNewLast) {
    Load({"a ~ +1 ~ USB ~ 1", "b ~ +2 ~ USB ~ 1", "c ~ +3 ~ USB ~ 1"}, 2);
    prompt.Answer(IDNO);
    list.DeleteSplit();
    EXPECT_EQ(list.Records().size(), 3);
    EXPECT_EQ(LastText(), "Delete the selected Split?");

    prompt.Answer(IDYES);
    // Deleting the last record moves the selection to the new last index, deleting another keeps
    // the same index, and the last delete leaves -1.
    list.DeleteSplit();
    EXPECT_EQ(list.Descriptions(), QStringList({"a", "b"}));
    EXPECT_EQ(list.Selected(), 1);
    EXPECT_EQ(list.Fields().description, "c");  // the fields keep their contents

    list.Choose(0);
    prompt.Answer(IDYES);
    list.DeleteSplit();
    EXPECT_EQ(list.Selected(), 0);
    prompt.Answer(IDYES);
    list.DeleteSplit();
    EXPECT_EQ(list.Selected(), -1);
    list.DeleteSplit();  // an empty list asks nothing
    EXPECT_EQ(prompt.Unexpected(), 0);
}

TEST_F(SplitListTest, TypingSelectsTheFirstMatchingDescriptionWithoutShowingIt) {
    Load({"20m DX ~ +5.000 ~ USB ~ 1", "40m CW ~ +1.000 ~ CW ~ 0", "40m SSB ~ +2.000 ~ LSB ~ 1"});
    // Matching is by prefix regardless of case. The selection moves to the first match, but the
    // fields keep the first record's offset and take the typed text as description. With no match
    // the selection stays where it was.
    list.TypeDescription("40M");
    EXPECT_EQ(list.Selected(), 1);
    EXPECT_EQ(list.Fields().offset, 5000);
    EXPECT_EQ(list.Fields().description, "40M");
    list.TypeDescription("80m");
    EXPECT_EQ(list.Selected(), 1);
}

// The menu is rebuilt only when the model number changes or force is set. A rebuild without force
// leaves mode 0. Forcing gives the record's PKTUSB its index 2 in the new menu and keeps filter 2.
TEST_F(SplitListTest, ModeListFollowsTheMenuOfTheModel) {
    Load({"a ~ +1 ~ PKTUSB ~ 2"});
    EXPECT_EQ(list.Fields().mode, 7);
    list.FillSplitChoices({"LSB", "USB"}, 1, false);  // same model, not forced: unchanged
    EXPECT_EQ(list.Modes(), kModes);
    list.FillSplitChoices({"LSB", "USB", "PKTUSB"}, 3073, false);
    EXPECT_EQ(list.Fields().mode, 0);
    list.FillSplitChoices({"LSB", "USB", "PKTUSB"}, 3073, true);
    EXPECT_EQ(list.Fields().mode, 2);
    EXPECT_EQ(list.Fields().filter, 2);
}

// Display 7050000 with offset -1500 gives 7048500. Receive VFO 1 transmits on 2; VFO 2 and VFO 3
// both become VFO 2 transmitting on 1. The filter index goes out one higher, 2 as 3. A failing
// command ends the sequence without showing or refreshing, yet no message is asked and kNoField is
// returned.
TEST_F(SplitListTest, ActivationSendsTheSplitCommandsInOrder) {
    const struct {
        int vfo;
        const char* failing;
        QStringList calls;
    } cases[] = {
        {1,
         "",
         {"check", "freq 1 7048500", "mode 1 3 3", "vfo 1 1 2", "shown CW 7048500 3", "refresh"}},
        {2,
         "",
         {"check", "freq 2 7048500", "mode 2 3 3", "vfo 2 1 1", "shown CW 7048500 3", "refresh"}},
        {3,
         "",
         {"check", "freq 2 7048500", "mode 2 3 3", "vfo 2 1 1", "shown CW 7048500 3", "refresh"}},
        {1, "freq", {"check", "freq 1 7048500"}},
        {1, "mode", {"check", "freq 1 7048500", "mode 1 3 3"}},
        {1, "vfo", {"check", "freq 1 7048500", "mode 1 3 3", "vfo 1 1 2"}},
        {0, "", {"check"}},  // the VFO question cancelled
    };
    Load({});
    for (const auto& c : cases) {
        target.calls.clear();
        target.vfo = c.vfo;
        target.failing = c.failing;
        Type("x", -1500, 3, 2);
        EXPECT_EQ(list.ActivateSplit(), SplitList::kNoField);
        EXPECT_EQ(target.calls, c.calls) << c.vfo << c.failing;
    }
    EXPECT_TRUE(prompt.Asked().isEmpty());
}

// A zero offset is refused before the VFO check. Out-of-range sums are reported in full, past the
// int range too, and 0 Hz counts as out of range. 2147483646 plus 1 is still sent.
TEST_F(SplitListTest, ActivationRefusesAZeroOffsetAndATransmitFrequencyOutOfRange) {
    Load({});
    Type("x", 0);
    EXPECT_EQ(list.ActivateSplit(), SplitList::kOffset);
    EXPECT_EQ(LastText(), "Split value not set");
    EXPECT_TRUE(target.calls.isEmpty());

    const struct {
        int display;
        qint64 offset;
        const char* shown;
    } cases[] = {
        {2147000000, 999999999, "3146999999"},
        {1000, -5000, "-4000"},
        {1500, -1500, "0"},
    };
    for (const auto& c : cases) {
        target.calls.clear();
        target.display = c.display;
        Type("x", c.offset);
        EXPECT_EQ(list.ActivateSplit(), SplitList::kOffset);
        EXPECT_EQ(LastText(),
                  QString("The transmit frequency %1 Hz is out of range.").arg(c.shown));
        EXPECT_EQ(target.calls, QStringList({"check"}));
    }
    target.calls.clear();
    target.display = 2147483646;
    Type("x", 1);
    list.ActivateSplit();
    EXPECT_EQ(target.calls[1], "freq 1 2147483647");
}

// Names match regardless of case and with or without a hyphen. Empty, unknown or suffixed names
// give 0, the same code as LSB.
TEST(ListFileTest, ModeCodesReadNamesLikeTheRadioMenus) {
    const struct {
        const char* name;
        int code;
    } cases[] = {{"LSB", 0},    {"usb", 1},  {"CW-R", 7}, {"cwr", 7}, {"RTTY-R", 8}, {"RTTYR", 8},
                 {"PKTFM", 12}, {"DSB", 19}, {"", 0},     {"XYZ", 0}, {"USB-D", 0}};
    for (const auto& c : cases) EXPECT_EQ(listfile::ModeCode(c.name), c.code) << c.name;
}

// LeadingNumber skips spaces, takes a sign, stops at the first non-digit and gives 0 when no digit
// leads. Fill puts each next value in place of %d or %s, keeps a lone % as text and does not
// rescan inserted values.
TEST(ListFileTest, NumbersAndValuesAreReadAndFilledLikeTheCLibraryDoes) {
    EXPECT_EQ(listfile::LeadingNumber(" -1500x"), -1500);
    EXPECT_EQ(listfile::LeadingNumber("+7"), 7);
    EXPECT_EQ(listfile::LeadingNumber("x7"), 0);
    EXPECT_EQ(listfile::LeadingNumber(""), 0);
    EXPECT_EQ(listfile::Fill("A %dHz - %dHz, 100% <%s>", {"1", "2", "three"}),
              "A 1Hz - 2Hz, 100% <three>");
    EXPECT_EQ(listfile::Fill("%s and %s", {"%d", "x"}), "%d and x");
}

}  // namespace
}  // namespace olvane
