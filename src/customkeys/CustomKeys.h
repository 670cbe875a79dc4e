#pragma once
// The six custom keys: user-defined byte strings, typed in hexadecimal, that go straight to the
// transceiver's control port through the rig door's raw send (for commands hamlib has no name
// for). Captions and commands live in "CustomKey" of the INI file ("Key%dDescr", "Key%dCmd"),
// the window's "Keep on top" in "OnTop", its rectangle in the profile section "CustomKey".
// CCustomKey shows the keys and forwards clicks; the editor's core is CustomKeyEditor.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>
#include <optional>

namespace olvane {

class Services;
class Panel;

class CustomKeys : public QObject {
    Q_OBJECT
public:
    static constexpr int kKeys = 6;
    // The send buffer holds 255 bytes: a command has at most 510 hexadecimal digits.
    static constexpr int kMaxBytes = 255;
    static constexpr const char* kSection = "CustomKey";

    // Writes bytes to the radio's port; a hamlib result (0 sent).
    using RawSender = std::function<int(const QByteArray&)>;

    CustomKeys(Services& app, RawSender send, QObject* parent = nullptr);

    // The raw send of the panel's rig door: traced, and nothing while no radio is open.
    static RawSender RigDoor(Panel& panel);

    // The bytes of a command: pairs of hexadecimal digits, blanks allowed between pairs; at
    // least one and at most kMaxBytes bytes. Anything else is no command.
    static std::optional<QByteArray> Parse(const QString& command);

    QString Description(int key) const;  // key 1..6
    QString Command(int key) const;
    void Store(int key, const QString& description, const QString& command);

    // Sends key 1..6; true when its bytes went to the radio. A key outside 1..6, or whose
    // command does not parse, sends nothing.
    bool Send(int key);

    // The window's options and place.
    bool OnTop() const;
    void SetOnTop(bool on);
    // Option "CustomKey" of "Setup" (the Utility page's switch).
    bool Enabled() const;
    // Where the window opens (its frame's top-left): the stored place, else below the panel
    // with its right edge at the panel's right edge (when that is off the screens, beside the
    // panel, their bottoms aligned, right or else left); a negative left becomes the panel's
    // right edge, a negative top the panel's top. Rectangles and sizes with their frames;
    // screens: the screens' usable areas.
    QPoint Place(const QRect& panel, const QSize& window, const QList<QRect>& screens = {}) const;
    // The rectangle is stored only for a window shown normally.
    void SaveRect(bool visible, bool minimized, bool maximized, const QRect& rect);

signals:
    // Captions or commands changed: the window reloads them.
    void Changed();
    // The key window must be shown again by its rules, or hidden.
    void ShowRequested();
    void HideRequested();

private:
    Services& app_;
    RawSender send_;
};

// CCustomKeyEdit's core, "Custom Key Editor": the description and command of one key.
class CustomKeyEditor {
public:
    static constexpr int kDescriptionField = 1219;
    static constexpr int kCommandField = 1220;
    static constexpr int kDescriptionNotValid = 1340;
    static constexpr const char* kCommandNotValid = "Command not valid";

    CustomKeyEditor(Services& app, CustomKeys& keys, int key);

    int key() const { return key_; }
    QString description;
    QString command;

    // Save: refuses an empty description or a command that is not a valid key (saying so, and
    // naming the field to correct); otherwise stores both. 0 when stored.
    int Save();

private:
    Services& app_;
    CustomKeys& keys_;
    int key_;
};

}  // namespace olvane
