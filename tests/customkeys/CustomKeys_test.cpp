/*
 * Tests several parts of the custom keys. Parse turns hex text into command bytes, and Send
 * delivers a configured key's bytes through the sender the keys were built with. MessageCommands
 * forwards key requests, the rig sender refuses without an open radio, the editor checks its
 * fields before storing them, and Place chooses where the keys window opens. KeysFixture builds a
 * panel fixture whose settings hold the given [CustomKey] lines and records each sent command as
 * upper-case hex instead of sending it to a radio.
 */
#include <gtest/gtest.h>

#include "customkeys/CustomKeys.h"
#include "links/MessageCommands.h"
#include "support/PanelFixture.h"
#include "support/QtPrinters.h"

namespace olvane {
namespace {

// The keys of a panel fixture, with what they send recorded instead of reaching a radio.
struct KeysFixture {
    // The keys are appended under a [CustomKey] heading in the fixture's settings; the sender
    // stores each command as upper-case hex and returns 0.
    explicit KeysFixture(const QByteArray& keys = {})
        : f(test::kDummySetup, "[CustomKey]\r\n" + keys),
          keys(*f.app, [this](const QByteArray& bytes) {
              sent << bytes.toHex().toUpper();
              return 0;
          }) {}
    // f is declared first because keys reads its app when built, and sent comes before keys so it
    // exists when the sender runs.
    test::PanelFixture f;
    QList<QByteArray> sent;
    CustomKeys keys;
};

TEST(CustomKeysTest, OnlyWholePairsOfHexadecimalDigitsAreACommand) {
    // 510 hex digits make 255 bytes, the most a command may hold; two digits more make 256 and are
    // refused.
    const QString longest = QString(510, 'A');
    const struct {
        QString command;
        const char* bytes;  // nullptr: refused
    } cases[] = {
        {"FEFE70E007B0FD", "FEFE70E007B0FD"},
        {"fe fe  70e0 ", "FEFE70E0"},  // blanks between pairs
        {"FE", "FE"},
        {"FEFE9", nullptr},  // odd
        {"1G", nullptr},     // used to go out as 0x01
        {"ZZ", nullptr},     // used to go out as 0x00
        {"F E", nullptr},    // a blank inside a pair
        {"0x12", nullptr},
        {"+1", nullptr},
        {"", nullptr},
        {"   ", nullptr},
        {longest + "AA", nullptr},  // 256 bytes would overflow the send buffer
    };
    for (const auto& c : cases) {
        const auto bytes = CustomKeys::Parse(c.command);
        // nullptr in the table means Parse must return no value.
        if (!c.bytes)
            EXPECT_FALSE(bytes) << c.command.toStdString();
        else
            EXPECT_EQ(bytes.value_or("?").toHex().toUpper(), QByteArray(c.bytes))
                << c.command.toStdString();
    }
    EXPECT_EQ(CustomKeys::Parse(longest).value_or("").size(), CustomKeys::kMaxBytes);
}

TEST(CustomKeysTest, AKeySendsItsBytesAndNothingElseGoesOut) {
    KeysFixture k(
        "Key1Descr=Read\r\nKey1Cmd=FEFE94E003FD\r\nKey2Cmd=FEFE9\r\nKey3Cmd=1G\r\n"
        "Key4Cmd=" +
        QByteArray(512, 'A') + "\r\n");
    EXPECT_EQ(k.keys.Description(1), "Read");
    EXPECT_TRUE(k.keys.Send(1));
    // Key 2 has an odd digit count, key 3 a non-hex digit and key 4 256 bytes; 0, 5, 7 and -1 have
    // no command, so only key 1 sends.
    for (int key : {0, 2, 3, 4, 5, 7, -1}) EXPECT_FALSE(k.keys.Send(key)) << key;
    EXPECT_EQ(k.sent, QList<QByteArray>({"FEFE94E003FD"}));
}

TEST(CustomKeysTest, RequestSendsOnlyKeysOneToSix) {
    KeysFixture k("Key1Cmd=FE\r\nKey6Cmd=FD\r\n");
    MessageCommands& m = k.f.links->Messages();
    // Before a sender is wired, the request is still answered with 0 and nothing is sent.
    EXPECT_EQ(m.Request(110, 1), 0);  // nothing wired yet: answered, nothing sent
    m.SetCustomKeySender([&k](int key) { k.keys.Send(key); });
    // Every request is answered with 0, but only keys 1 and 6 reach the keys; 0, 7, -5 and 1000
    // are dropped.
    for (int key : {1, 6, 0, 7, -5, 1000}) EXPECT_EQ(m.Request(110, key), 0) << key;
    EXPECT_EQ(k.sent, QList<QByteArray>({"FE", "FD"}));
}

TEST(CustomKeysTest, TheRigDoorSendsNothingWithoutAnOpenRadio) {
    test::PanelFixture f;
    CustomKeys keys(*f.app, CustomKeys::RigDoor(*f.panel));
    f.Ini().WriteString("CustomKey", "Key1Cmd", "FEFE");
    // The panel's radio is not open yet, so Send fails without sending anything.
    EXPECT_FALSE(keys.Send(1));
    ASSERT_TRUE(f.OpenPanel());
    // hamlib's Dummy rig has no port to take raw bytes: the call is made, traced, and fails.
    EXPECT_FALSE(keys.Send(1));
    EXPECT_TRUE(f.TraceLines().contains("write_block"));
}

TEST(CustomKeysTest, TheEditorRefusesWhatCouldNotBeSent) {
    KeysFixture k("Key2Descr=Old\r\nKey2Cmd=FE\r\n");
    int changes = 0;
    QObject::connect(&k.keys, &CustomKeys::Changed, [&] { ++changes; });
    CustomKeyEditor editor(*k.f.app, k.keys, 2);
    EXPECT_EQ(editor.description, "Old");
    const struct {
        QString description, command;
        int field;
        const char* message;
    } cases[] = {
        {"", "FE", CustomKeyEditor::kDescriptionField, "Description not valid."},
        {"Key", "", CustomKeyEditor::kCommandField, "Command not valid"},
        {"Key", "FEF", CustomKeyEditor::kCommandField, "Command not valid"},
        {"Key", "FEFE9G", CustomKeyEditor::kCommandField, "Command not valid"},
        {"Key", QString(512, '0'), CustomKeyEditor::kCommandField, "Command not valid"},
    };
    for (const auto& c : cases) {
        editor.description = c.description;
        editor.command = c.command;
        // Each refusal returns the field to focus and shows its message, and nothing is stored.
        EXPECT_EQ(editor.Save(), c.field) << c.command.toStdString();
        EXPECT_EQ(k.f.prompt.Asked().last().text, c.message);
    }
    // No refused save changed the stored command or emitted Changed.
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(k.keys.Command(2), "FE");
    editor.description = "Power";
    editor.command = "FE FE 94 E0 18 01 FD";
    // A valid save returns 0, emits Changed once and stores the command as typed, blanks included.
    EXPECT_EQ(editor.Save(), 0);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(k.f.Ini().GetString("CustomKey", "Key2Descr"), "Power");
    EXPECT_EQ(k.f.Ini().GetString("CustomKey", "Key2Cmd"), "FE FE 94 E0 18 01 FD");
}

TEST(CustomKeysTest, TheWindowOpensBelowThePanelOrWhereItWas) {
    KeysFixture k;
    const QRect panel(100, 50, 800, 600);
    const QSize window(200, 300);
    // The panel's right edge is 900 and its bottom 650, so a 200-wide window starts at 700, 650.
    EXPECT_EQ(k.keys.Place(panel, window), QPoint(700, 650));  // right edges aligned, below
    // No room below on a 1366x768 screen: beside the panel, bottoms aligned; right, else left.
    const QList<QRect> laptop{QRect(0, 0, 1366, 768)};
    // Below would end at 950, past 768, so the window goes to the right at x 900, with its top at
    // 650 - 300 = 350.
    EXPECT_EQ(k.keys.Place(panel, window, laptop), QPoint(900, 350));
    // A panel ending at 1300 leaves no room on the right (1300 + 200 = 1500 > 1366), so the window
    // goes left: 300 - 200 = 100.
    EXPECT_EQ(k.keys.Place(QRect(300, 50, 1000, 600), window, laptop), QPoint(100, 350));
    k.keys.SaveRect(true, true, false, QRect(5, 6, 200, 300));  // minimised: not stored
    EXPECT_EQ(k.keys.Place(panel, window), QPoint(700, 650));
    k.keys.SaveRect(true, false, false, QRect(-20, 30, 200, 300));
    EXPECT_EQ(k.keys.Place(panel, window), QPoint(900, 30));  // off the left: the panel's right
    k.keys.SaveRect(true, false, false, QRect(40, -3, 200, 300));
    // A top above the screen comes back as 50, with the stored left kept.
    EXPECT_EQ(k.keys.Place(panel, window), QPoint(40, 50));
    // The stored bottom is the last saved rect's top plus its height: -3 + 300 = 297.
    EXPECT_EQ(k.f.app->GetProfileInt("CustomKey", "Bottom", 0), 297);
}

}  // namespace
}  // namespace olvane
