/*
 * Checks CIni, which reads and writes the INI settings file, and CMyCustomWinApp, a store of typed
 * profile values kept in a .reg file. Each IniTest points the reader at Olvane.ini in a fresh
 * folder. Store rewrites that file with one key K in [Setup], so each case reads a single value.
 * The cases fix the number and text conversions and the forms written. They also cover
 * case-insensitive names, keeping a hand-written file's layout, the Windows code page, and never
 * replacing a file that cannot be read.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "base/CustomWinApp.h"
#include "base/Ini.h"
#include "support/TestFolder.h"

namespace olvane {
namespace {

class IniTest : public ::testing::Test {
protected:
    void SetUp() override { ini.SetPathName(folder.Path("Olvane.ini")); }
    void Store(const QByteArray& value) {
        // Writes the whole file, so each case starts from a file holding only this key.
        folder.Write("Olvane.ini", "[Setup]\r\nK=" + value + "\r\n");
    }

    test::TestFolder folder;
    CIni ini;
};

TEST_F(IniTest, GetIntConvertsLikeAnUnsignedDecimalRead) {
    // Leading digits are read and the rest ignored. An empty value gives the default, like an
    // absent key, and a sign is accepted. 4294967297 does not fit 32 bits and reads as all ones,
    // so -1. 2147483648 fits as unsigned and becomes INT32_MIN as an int.
    const struct {
        const char* stored;  // nullptr: key absent
        int expected;
    } cases[] = {
        {"12abc", 12}, {"abc", 0}, {"", 77},     {nullptr, 77},      {"-1", -1},
        {" 42", 42},   {"+8", 8},  {"-12", -12}, {"4294967297", -1}, {"2147483648", INT32_MIN},
    };
    for (const auto& c : cases) {
        if (c.stored)
            Store(c.stored);
        else
            folder.Write("Olvane.ini", "[Setup]\r\n");
        EXPECT_EQ(ini.GetInt("Setup", "K", 77), c.expected) << (c.stored ? c.stored : "(absent)");
    }
}

TEST_F(IniTest, AFileThatCannotBeReadIsNeverReplaced) {
    // A link that loops cannot be opened, for root too: it stands for a file whose read fails.
    ASSERT_TRUE(QFile::link(folder.Path("Olvane.ini"), folder.Path("Olvane.ini")));
    // Both the write and the delete must fail without putting a new file where the link is.
    EXPECT_FALSE(ini.WriteInt("Setup", "TestWrite", 5));
    EXPECT_FALSE(ini.DeleteKey("Setup", "Other"));
    EXPECT_TRUE(QFileInfo(folder.Path("Olvane.ini")).isSymLink());
}

TEST_F(IniTest, GetBoolAcceptsWordsAndNonZeroNumbers) {
    // Words match regardless of case ("Yes", "TRUE"), and any nonzero number is true. Anything
    // else is false, including an empty value and, below, a key in an empty file.
    const struct {
        const char* stored;
        bool expected;
    } cases[] = {{"Yes", true}, {"TRUE", true}, {"7", true}, {"-1", true},
                 {"0", false},  {"no", false},  {"", false}, {"maybe", false}};
    for (const auto& c : cases) {
        Store(c.stored);
        EXPECT_EQ(ini.GetBool("Setup", "K"), c.expected) << c.stored;
    }
    folder.Write("Olvane.ini", "");
    EXPECT_FALSE(ini.GetBool("Setup", "K"));
}

TEST_F(IniTest, GetHexBytesTakesWholeHexTextsOnly) {
    // Each two hex digits make one byte, up to eight bytes, so 20 digits give 8. A non-hex digit,
    // or fewer than two digits, gives a count of 0 and leaves the destination as it was. An odd
    // last digit is dropped: "ABC" gives one byte, 0xAB.
    const struct {
        const char* stored;
        int count;
        std::vector<uint8_t> bytes;  // the destination afterwards (it starts as all 0xEE)
    } cases[] = {
        {"0A1B", 2, {0x0A, 0x1B, 0xEE}},
        {"0a1b", 2, {0x0A, 0x1B, 0xEE}},
        {"0A1G", 0, {0xEE, 0xEE}},
        {"A", 0, {0xEE}},
        {"ABC", 1, {0xAB, 0xEE}},
        {"0102030405060708090A", 8, {1, 2, 3, 4, 5, 6, 7, 8, 0xEE}},
    };
    for (const auto& c : cases) {
        Store(c.stored);
        std::array<uint8_t, 12> destination;
        destination.fill(0xEE);
        EXPECT_EQ(ini.GetHexBytes("K", destination.data()), c.count) << c.stored;
        for (size_t i = 0; i < c.bytes.size(); ++i)
            EXPECT_EQ(destination[i], c.bytes[i]) << c.stored;
        // With a null destination the call returns the same count.
        EXPECT_EQ(ini.GetHexBytes("K", nullptr), c.count);
    }
}

TEST_F(IniTest, WritesUseTheProgramsTextForms) {
    // The file starts absent. Each write appends to [Setup] in call order, and the bool 5 is
    // written as 1.
    ini.WriteHexBytes("UltimoIns", {1, 2, 3, 4, 5, 6, 7, 8});
    ini.WriteInt("Setup", "RTX", -1);
    ini.WriteBool("Setup", "Flag", 5);
    ini.WriteString("Setup", "Empty", QString());
    EXPECT_EQ(folder.Read("Olvane.ini"),
              "[Setup]\r\nUltimoIns=0102030405060708\r\nRTX=-1\r\nFlag=1\r\nEmpty=\r\n");
    // A null section or key name makes the write fail.
    EXPECT_FALSE(ini.WriteString(QString(), "K", "x"));
    EXPECT_FALSE(ini.WriteString("Setup", QString(), "x"));
}

TEST_F(IniTest, LongTextsComeBackWhole) {
    // Both a 600-character value and one over 5000 characters must come back in full.
    const QString text(600, 'x');
    ini.WriteString("Setup", "Long", text);
    EXPECT_EQ(ini.GetString("Setup", "Long"), text);
    const QString huge = QString(5000, 'y') + "end";
    ini.WriteString("Setup", "Long", huge);
    EXPECT_EQ(ini.GetString("Setup", "Long"), huge);
}

TEST_F(IniTest, HandWrittenFileKeepsItsShapeWhenAKeyIsWritten) {
    const QByteArray original =
        "; station settings\r\n"
        "[setup]\r\n"
        "NOMINATIVO=IK0ABC\r\n"
        "nominativo=ignored duplicate\r\n"
        "  Baud = 9600  \r\n"
        "unknown line without equals\r\n"
        "\r\n"
        "[Banda]\r\n"
        "20_freq=14074000\r\n";
    // The file mixes a comment, a lowercase section name, a duplicate key in other case, spaces
    // around a key and value, a line without '=', and a blank line.
    folder.Write("Olvane.ini", original);

    EXPECT_EQ(ini.GetString("SETUP", "Nominativo"), "IK0ABC");  // first duplicate wins
    // Spaces around the key and the value are trimmed on read.
    EXPECT_EQ(ini.GetInt("Setup", "baud", 0), 9600);

    // An existing key is rewritten on its first matching line, keeping that line's key spelling. A
    // new key goes after the section's last non-blank line, before the blank one. A new section is
    // appended at the end of the file.
    ini.WriteString("Setup", "nominativo", "IZ0XYZ");
    ini.WriteString("Setup", "Nome", "Mario");
    ini.WriteInt("CurrentSet", "Child", 3);
    EXPECT_EQ(folder.Read("Olvane.ini"),
              "; station settings\r\n"
              "[setup]\r\n"
              "NOMINATIVO=IZ0XYZ\r\n"
              "nominativo=ignored duplicate\r\n"
              "  Baud = 9600  \r\n"
              "unknown line without equals\r\n"
              "Nome=Mario\r\n"
              "\r\n"
              "[Banda]\r\n"
              "20_freq=14074000\r\n"
              "[CurrentSet]\r\n"
              "Child=3\r\n");

    ini.DeleteKey("SETUP", "NOMINATIVO");
    // Deleting removes only the first match, so the duplicate is now the one read.
    EXPECT_EQ(ini.GetString("Setup", "Nominativo"), "ignored duplicate");
    ini.DeleteKey("Nowhere", "Nothing");  // not an error
    // No temporary or backup file is left next to the settings.
    EXPECT_TRUE(QDir(folder.Data()).entryList({"*.tmp", "Olvane.ini.*"}, QDir::Files).isEmpty());
}

TEST_F(IniTest, TextsAreStoredInTheWindowsCodePage) {
    ini.WriteString("Setup", "Nome", "Niccolò €");
    // Both accented characters are stored as single bytes of the Windows code page and read back
    // as the same text.
    EXPECT_TRUE(folder.Read("Olvane.ini").contains("Nome=Niccol\xF2 \x80\r\n"));
    EXPECT_EQ(ini.GetString("Setup", "Nome"), "Niccolò €");
    folder.Write("Olvane.ini", "[Setup]\nLog=trace\xE0.txt\n");  // a Unix-style file keeps LF
    EXPECT_EQ(ini.GetString("Setup", "Log"), "traceà.txt");
    ini.WriteInt("Setup", "Baud", 19200);
    // The new key takes the file's existing LF line ending.
    EXPECT_EQ(folder.Read("Olvane.ini"), "[Setup]\nLog=trace\xE0.txt\nBaud=19200\n");
}

TEST_F(IniTest, ALineBreakInATextCannotAddKeys) {
    // Each CR and LF in a value is written as a space, so the text stays on one line and its RTX
    // part is no key.
    ini.WriteString("Setup", "Nome", "Mario\r\n[Setup]\r\nRTX=5");
    EXPECT_EQ(ini.GetInt("Setup", "RTX", -1), -1);
    EXPECT_EQ(ini.GetString("Setup", "Nome"), "Mario  [Setup]  RTX=5");
}

TEST_F(IniTest, AMissingFileReadsAsDefaults) {
    // A path inside a folder that does not exist.
    ini.SetPathName(folder.Path("missing/Olvane.ini"));
    EXPECT_EQ(ini.GetString("Setup", "Log", "none"), "none");
    EXPECT_EQ(ini.GetInt("Setup", "Baud", 9600), 9600);
    EXPECT_FALSE(ini.WriteInt("Setup", "Baud", 1));  // its folder does not exist
}

TEST(RegistryTest, ValuesKeepTheirTypes) {
    test::TestFolder folder;
    // The key path, less its first part, becomes a folder and a .reg file under the config folder.
    CMyCustomWinApp registry(folder.Config(), "Software\\ZZ9VXN\\Olvane");
    EXPECT_EQ(registry.RegistryFile(), folder.Config() + "/ZZ9VXN/Olvane.reg");

    EXPECT_EQ(registry.GetProfileInt("CurrentSet", "MainTop", 7), 7);  // nothing there yet
    registry.WriteProfileInt("CurrentSet", "MainTop", -20);
    registry.WriteProfileString("CurrentSet", "FontMain", "DejaVu Sans");
    registry.WriteProfileString("CurrentSet", "MainLeft", "120");  // a string, not a DWORD
    EXPECT_EQ(registry.GetProfileInt("CurrentSet", "MainTop", 0), -20);
    EXPECT_EQ(registry.GetProfileString("CurrentSet", "FontMain", "Arial"), "DejaVu Sans");
    // Values are typed: reading a string as an int gives the default, and so does reading an int
    // as a string.
    EXPECT_EQ(registry.GetProfileInt("CurrentSet", "MainLeft", 5), 5);
    EXPECT_EQ(registry.GetProfileString("CurrentSet", "MainTop", "def"), "def");
    EXPECT_EQ(registry.GetProfileString("Mini", "Top", "none"), "none");

    registry.DeleteProfileValue("CurrentSet", "MainTop");
    EXPECT_EQ(registry.GetProfileInt("CurrentSet", "MainTop", 3), 3);
    // Deleting a value that does not exist still reports success.
    EXPECT_TRUE(registry.DeleteProfileValue("NoSuchSection", "NoValue"));

    CMyCustomWinApp other(folder.Config(), "Software\\ZZ9VXN\\VxnNetInterface");
    EXPECT_EQ(other.RegistryFile(), folder.Config() + "/ZZ9VXN/VxnNetInterface.reg");
}

}  // namespace
}  // namespace olvane
