/*
 * Checks LanguageTable, which loads a .lng file in the Windows code page and translates texts by
 * exact key. The file is a marker header followed by "key"="translation" lines. Load writes such a
 * file and returns LoadLanguage's result, where 0 means success. The cases cover trimming, case,
 * keys grouped into runs by first letter, escapes, the help line, load errors, and the shipped
 * files.
 */
#include <gtest/gtest.h>

#include "base/Cp1252.h"
#include "base/Language.h"
#include "resources/ShippedLanguages.h"
#include "resources/StringTable.h"
#include "support/TestFolder.h"

namespace olvane {
namespace {

class LanguageTest : public ::testing::Test {
protected:
    // Writes a language file (header + lines, in the Windows code page) and loads it.
    int Load(const QStringList& lines, bool help = false) {
        // LoadLanguage requires this marker on the first line; without it the load returns 1, as a
        // later test shows.
        QString text = "[OLVANE LANGUAGE FILE] test\r\n";
        for (const QString& line : lines) text += line + "\r\n";
        folder.Write("Test.lng", toCp1252(text));
        return table.LoadLanguage(folder.Path("Test.lng"), help, folder.Data());
    }

    test::TestFolder folder;
    LanguageTable table;
};

TEST_F(LanguageTest, TranslatesExactKeysAndTrimsSpaces) {
    // The lines hold an empty translation, a padded line, a translation equal to its key, a line
    // that is no key, and tabs inside quotes.
    ASSERT_EQ(Load({R"("Empty"=)", R"("Exit"="Esci")", R"(  "Local"="Locale"  )",
                    R"("Same"="Same")", "a line that is no key", R"("Tab"="	Tab	")"}),
              0);
    EXPECT_TRUE(table.IsActive());
    // Lookup trims spaces from the text and matches case-sensitively. An empty translation leaves
    // the key untranslated, and an unknown text comes back trimmed. Tabs inside the quotes
    // survive.
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"Exit", "Esci"},   {"  Exit ", "Esci"},     {"Local", "Locale"},
        {"Same", "Same"},   {" Same  ", "Same"},     {"Empty", "Empty"},
        {"exit", "exit"},   {"Unknown ", "Unknown"}, {"", ""},
        {"Tab", "\tTab\t"},
    };
    for (const auto& c : cases) EXPECT_EQ(table.Translate(c.text), c.expected) << c.text;
}

TEST_F(LanguageTest, WithoutALanguageTextsComeBackUnchanged) {
    EXPECT_EQ(table.Translate("  Exit "), "  Exit ");
    ASSERT_EQ(Load({}), 0);  // a header and no keys: read, but translates nothing
    // A table with no keys is inactive, and then Translate returns its input without trimming it.
    EXPECT_FALSE(table.IsActive());
    EXPECT_EQ(table.Translate("  Exit "), "  Exit ");
}

TEST_F(LanguageTest, KeysDifferingInCaseShareARun) {
    // "band" and "Band" share the uppercased first letter B, so they form one run; lookup inside
    // it is still case-sensitive.
    ASSERT_EQ(Load({R"("band"="banda")", R"("Band"="Banda")", R"("Close"="Chiudi")"}), 0);
    EXPECT_EQ(table.Translate("band"), "banda");
    EXPECT_EQ(table.Translate("Band"), "Banda");
    EXPECT_EQ(table.Translate("BAND"), "BAND");
    EXPECT_EQ(table.Translate("Close"), "Chiudi");
}

TEST_F(LanguageTest, OnlyTheLastRunOfALetterIsSearched) {
    // Berry splits the A keys, so Apple is in an earlier run and is not found, while Avocado, in
    // the last run, is.
    ASSERT_EQ(Load({R"("Apple"="Mela")", R"("Berry"="Bacca")", R"("Avocado"="Avocado!")"}), 0);
    EXPECT_EQ(table.Translate("Avocado"), "Avocado!");
    EXPECT_EQ(table.Translate("Apple"), "Apple");
    EXPECT_EQ(table.Translate("Berry"), "Bacca");
}

TEST_F(LanguageTest, AKeyStartingWithAnAccentedLetterHasItsOwnRun) {
    // À uppercases to itself and not to A, so its keys make a run of their own.
    ASSERT_EQ(Load({R"("Àbaco"="Abaco")", R"("À"="A grave")", R"("Zero"="Zero!")"}), 0);
    EXPECT_EQ(table.Translate("Àbaco"), "Abaco");
    EXPECT_EQ(table.Translate("À"), "A grave");
    EXPECT_EQ(table.Translate("Zero"), "Zero!");
}

TEST_F(LanguageTest, EscapesAreResolvedInKeysAndTranslations) {
    ASSERT_EQ(Load({R"("Line\none"="Riga\nuno")", R"("Say \"hi\""="Di' \"ciao\"")",
                    R"("Odd\q escape"="Strano")", R"("Back\\slash"="Barra\\")"}),
              0);
    EXPECT_EQ(table.Translate("Line\none"), "Riga\nuno");
    EXPECT_EQ(table.Translate("Say \"hi\""), "Di' \"ciao\"");
    EXPECT_EQ(table.Translate("Odd escape"), "Strano");
    EXPECT_EQ(table.Translate("Back\\slash"), "Barra\\");
    EXPECT_EQ(LanguageTable::Unescape("\\"), "\\");    // shorter than two: unchanged
    EXPECT_EQ(LanguageTable::Unescape("ab\\"), "ab");  // a trailing backslash is dropped
    // \a resolves to character 7, as in C.
    EXPECT_EQ(LanguageTable::Unescape("\\t\\a"), QString("\t") + QChar(7));
}

TEST_F(LanguageTest, HelpLineNamesTheHelpFile) {
    ASSERT_EQ(Load({"help=Guida.chm", R"("Exit"="Esci")"}, true), 0);
    // The help file name is joined to the data folder passed to the load.
    EXPECT_EQ(table.HelpFile(), folder.Data() + "Guida.chm");
    LanguageTable other;
    folder.Write("Other.lng", "[OLVANE LANGUAGE FILE]\r\nHELP=Other.chm\r\n");
    ASSERT_EQ(other.LoadLanguage(folder.Path("Other.lng"), false, folder.Data()), 0);
    EXPECT_TRUE(other.HelpFile().isEmpty());  // without the help flag
}

TEST_F(LanguageTest, LoadReportsWhatWentWrong) {
    folder.Write("NoMarker.lng", "just a text file\r\n\"Exit\"=\"Esci\"\r\n");
    // A file without the marker gives 1, and a missing file gives kNotFound.
    EXPECT_EQ(table.LoadLanguage(folder.Path("NoMarker.lng"), false), 1);
    EXPECT_EQ(table.LoadLanguage(folder.Path("Missing.lng"), false), LanguageTable::kNotFound);
    ASSERT_EQ(Load({R"("Exit"="Esci")"}), 0);
    // Path is the file of the last successful load.
    EXPECT_EQ(table.Path(), folder.Path("Test.lng"));
    table.LoadLanguage(folder.Path("Missing.lng"), false);  // a failed load clears the table
    EXPECT_FALSE(table.IsActive());
    EXPECT_EQ(table.Translate("Exit"), "Exit");
}

// The shipped files must load, keep every first letter in one run (or later keys would hide
// earlier ones) and Italian must cover every numbered text.
TEST(ShippedLanguagesTest, FilesAreWellFormedAndItalianIsComplete) {
    test::TestFolder folder;
    // Writes the shipped language files into the data folder.
    InstallMissingLanguageFiles(folder.Data());
    ASSERT_TRUE(ShippedLanguageFiles().contains("English.lng"));
    ASSERT_TRUE(ShippedLanguageFiles().contains("Italiano.lng"));
    for (const QString& name : ShippedLanguageFiles()) {
        LanguageTable table;
        ASSERT_EQ(table.LoadLanguage(folder.Path(name), true, folder.Data()), 0)
            << name.toStdString();
        QSet<QChar> seen;
        QChar previous;
        // Skips the header and follows the quoted key lines. Each change of uppercased first
        // letter starts a run, and a letter that was seen before means a second run.
        for (const QString& line : fromCp1252(folder.Read(name)).split("\r\n").mid(1)) {
            if (!line.startsWith('"')) continue;
            // Index 1 is the first key character after the opening quote.
            const QChar first = line.at(1).toUpper();
            if (first != previous) {
                EXPECT_FALSE(seen.contains(first))
                    << "second run of " << QString(first).toStdString();
                seen.insert(first);
                previous = first;
            }
        }
    }
    // Every numbered text has an entry, also where Italian keeps the English word.
    LanguageTable italian;
    // Keys lists the keys read from the loaded file.
    italian.LoadLanguage(folder.Path("Italiano.lng"), false);
    for (int number : StringTableNumbers()) {
        // The key is trimmed because Translate trims the text before it looks it up.
        QString key = StringTableText(number);
        while (key.endsWith(' ')) key.chop(1);
        while (key.startsWith(' ')) key.remove(0, 1);
        EXPECT_TRUE(italian.Keys().contains(key)) << number;
    }
}

}  // namespace
}  // namespace olvane
