/*
 * Stores the six custom keys' captions and hexadecimal commands in the INI file, parses a command
 * into bytes and hands them to a RawSender, which RigDoor builds around the panel's connection.
 * Send reads the stored command on every call, so an edit takes effect on the next click without
 * any cache. The key window's options and rectangle are also read and written here: Place picks
 * where the window opens from the stored rectangle or the panel's frame, and SaveRect writes it
 * back. CustomKeyEditor holds one key's fields and calls Store only after the command parses as
 * Send would parse it.
 */
#include "CustomKeys.h"

#include "base/Services.h"
#include "panel/Panel.h"

namespace olvane {

namespace {
const QString kSetup = QStringLiteral("Setup");

// Builds the INI key from the key number and a suffix: key 3 with "Cmd" gives "Key3Cmd".
QString keyName(int key, const char* what) {
    return QStringLiteral("Key%1%2").arg(key).arg(QLatin1String(what));
}

// Digits are accepted in either case and anything else gives -1, so one bad character refuses the
// whole command: 'b' gives 11, 'G' gives -1.
int hexDigit(QChar c) {
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) return c.unicode() - '0';
    if (c >= QLatin1Char('A') && c <= QLatin1Char('F')) return c.unicode() - 'A' + 10;
    if (c >= QLatin1Char('a') && c <= QLatin1Char('f')) return c.unicode() - 'a' + 10;
    return -1;
}
}  // namespace

CustomKeys::CustomKeys(Services& app, RawSender send, QObject* parent)
    : QObject(parent), app_(app), send_(std::move(send)) {}

// The function captures the panel by reference, so the panel must outlive every copy of it. The
// open check runs at each send rather than when the function is built, so a radio opened later is
// used. The -1 for a closed radio counts as a failure in Send, where only 0 succeeds.
CustomKeys::RawSender CustomKeys::RigDoor(Panel& panel) {
    return [&panel](const QByteArray& bytes) {
        if (!panel.Connection().IsOpen()) return -1;
        panel.Connection().Trace().Trace("write_block");
        const int result = panel.Connection().Link().SendRaw(bytes);
        panel.Connection().Trace().Trace("write_block", result);
        return result;
    };
}

// Blanks are skipped one at a time, then two characters are read as high and low digit: " FE 0A"
// gives 0xFE, 0x0A; "F E" fails because the blank is no digit, and "FE0" fails at the trailing
// lone digit.
std::optional<QByteArray> CustomKeys::Parse(const QString& command) {
    QByteArray bytes;
    qsizetype i = 0;
    const qsizetype n = command.size();
    while (i < n) {
        if (command[i] == QLatin1Char(' ')) {
            ++i;
            continue;
        }
        // A pair is two digits side by side: a blank inside a pair or a lone digit is refused.
        if (i + 1 >= n) return std::nullopt;
        const int high = hexDigit(command[i]);
        const int low = hexDigit(command[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        // The check comes before the append, so 255 pairs fit and a 256th makes the whole command
        // invalid rather than being cut off.
        if (bytes.size() == kMaxBytes) return std::nullopt;
        bytes.append(static_cast<char>(high * 16 + low));
        i += 2;
    }
    // An empty command or one of blanks only yields no bytes and so is no command.
    if (bytes.isEmpty()) return std::nullopt;
    return bytes;
}

QString CustomKeys::Description(int key) const {
    return app_.Ini().GetString(QString::fromLatin1(kSection), keyName(key, "Descr"));
}

QString CustomKeys::Command(int key) const {
    return app_.Ini().GetString(QString::fromLatin1(kSection), keyName(key, "Cmd"));
}

void CustomKeys::Store(int key, const QString& description, const QString& command) {
    app_.Ini().WriteString(QString::fromLatin1(kSection), keyName(key, "Descr"), description);
    app_.Ini().WriteString(QString::fromLatin1(kSection), keyName(key, "Cmd"), command);
    emit Changed();
}

// The range is checked first, so a key outside 1..6 never reaches the INI lookup. A sender that
// was never set also means nothing is sent. Only a result of 0 counts; any other hamlib code, or
// RigDoor's -1, gives false.
bool CustomKeys::Send(int key) {
    if (key < 1 || key > kKeys) return false;
    const std::optional<QByteArray> bytes = Parse(Command(key));
    if (!bytes || !send_) return false;
    return send_(*bytes) == 0;
}

bool CustomKeys::OnTop() const {
    return app_.Ini().GetInt(QString::fromLatin1(kSection), QStringLiteral("OnTop"), 0) != 0;
}

void CustomKeys::SetOnTop(bool on) {
    app_.Ini().WriteInt(QString::fromLatin1(kSection), QStringLiteral("OnTop"), on ? 1 : 0);
}

// A missing option counts as enabled, since the default here is 1; OnTop's default is 0.
bool CustomKeys::Enabled() const {
    return app_.Ini().GetInt(kSetup, QStringLiteral("CustomKey"), 1) != 0;
}

QPoint CustomKeys::Place(const QRect& panel, const QSize& window,
                         const QList<QRect>& screens) const {
    const QString section = QString::fromLatin1(kSection);
    const int top = app_.GetProfileInt(section, QStringLiteral("Top"), 0);
    const int bottom = app_.GetProfileInt(section, QStringLiteral("Bottom"), 0);
    // Both stored values at their default 0 mean no place was saved, so one is computed from the
    // panel.
    if (top == 0 && bottom == 0) {
        // Example: a panel at (100,50) sized 400x300 and a window 120x200 give below at (380,350),
        // right at (500,150) and left at (-20,150).
        const QRect below(
            QPoint(panel.left() + panel.width() - window.width(), panel.top() + panel.height()),
            window);
        // No room below the panel (a panel as tall as the screen): beside it, bottoms aligned.
        const QRect right(
            QPoint(panel.left() + panel.width(), panel.top() + panel.height() - window.height()),
            window);
        const QRect left(QPoint(panel.left() - window.width(), right.top()), window);
        // The candidates are tried in the order below, right, left, each against every screen; the
        // first that lies wholly inside one screen wins. With an empty screen list nothing
        // matches.
        for (const QRect& place : {below, right, left})
            for (const QRect& screen : screens)
                if (screen.contains(place)) return place.topLeft();
        // When no candidate fits any screen, below is returned even if it is off screen.
        return below.topLeft();
    }
    // Only Left and Top place the window; Bottom serves only to tell a stored place from none.
    // Each coordinate is replaced on its own: Left -5 becomes the panel's right edge, Top -5 the
    // panel's top.
    QPoint at(app_.GetProfileInt(section, QStringLiteral("Left"), 0), top);
    if (at.x() < 0) at.setX(panel.left() + panel.width());
    if (at.y() < 0) at.setY(panel.top());
    return at;
}

// The far edges are stored as top+height and left+width. A hidden, minimized or maximized window
// leaves the last normal rectangle in place.
void CustomKeys::SaveRect(bool visible, bool minimized, bool maximized, const QRect& rect) {
    if (!visible || minimized || maximized) return;
    const QString section = QString::fromLatin1(kSection);
    app_.WriteProfileInt(section, QStringLiteral("Top"), rect.top());
    app_.WriteProfileInt(section, QStringLiteral("Bottom"), rect.top() + rect.height());
    app_.WriteProfileInt(section, QStringLiteral("Left"), rect.left());
    app_.WriteProfileInt(section, QStringLiteral("Right"), rect.left() + rect.width());
}

CustomKeyEditor::CustomKeyEditor(Services& app, CustomKeys& keys, int key)
    : description(keys.Description(key)),
      command(keys.Command(key)),
      app_(app),
      keys_(keys),
      key_(key) {}

// Returns the field to correct so the dialog can focus it. The description is checked first, so
// when both are invalid only the description is reported. Its error goes to ShowText as a numeric
// constant, the command's to ShowMessage as a literal message.
int CustomKeyEditor::Save() {
    if (description.isEmpty()) {
        app_.ShowText(kDescriptionNotValid, mb::kIconError);
        return kDescriptionField;
    }
    if (!CustomKeys::Parse(command)) {
        app_.ShowMessage(QString::fromLatin1(kCommandNotValid), mb::kIconError);
        return kCommandField;
    }
    // Store emits Changed, so an open key window relabels its buttons at once.
    keys_.Store(key_, description, command);
    return 0;
}

}  // namespace olvane
