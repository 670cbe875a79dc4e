/*
 * Wraps a QLineEdit around a NumEditBuffer. keyPressEvent handles copy, cut, paste, Enter,
 * navigation and edit keys itself. Edits go to the buffer, which is seeded from the shown text at
 * the first key, and ShowBuffer copies its text and caret back. editing_ marks typed changes not
 * yet reported; Enter and focus loss end it, and while the user is at work SetValue and ShowText
 * leave the field alone.
 */
#include "CNumEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QRegularExpression>

namespace olvane {

CNumEdit::CNumEdit(int maxDigits, QWidget* parent) : QLineEdit(parent), buffer_(maxDigits) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Without a context menu, copy and paste reach the field only as keys, which keyPressEvent
    // routes through the buffer.
    setContextMenuPolicy(Qt::NoContextMenu);
}

bool CNumEdit::UserAtWork() const {
    return hasFocus() &&
           (editing_ || hasSelectedText() || cursorPosition() != static_cast<int>(text().size()));
}

void CNumEdit::SetValue(qint64 value) {
    if (UserAtWork()) return;  // do not overwrite what the user is selecting or typing
    editing_ = false;
    buffer_.SetValue(value);
    if (text() != buffer_.Text()) ShowBuffer();
}

void CNumEdit::ShowText(const QString& text) {
    if (UserAtWork()) return;
    editing_ = false;
    buffer_.SetText(QString(), 0);
    if (this->text() != text) setText(text);
}

bool CNumEdit::EditKey(const QKeyEvent* event) {
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) return true;
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    if (event->text().size() != 1) return false;
    const QChar c = event->text().at(0);
    return (c.isDigit() && c.unicode() < 128) || c == QLatin1Char('+') || c == QLatin1Char('-') ||
           c == QLatin1Char('.') || c == QLatin1Char(',');
}

void CNumEdit::ShowBuffer() {
    setText(buffer_.Text());
    setCursorPosition(buffer_.Cursor());
}

void CNumEdit::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        const int from = selectionStart();
        // Without a selection selectionStart is -1 and nothing is copied.
        if (from >= 0)
            QApplication::clipboard()->setText(
                buffer_.CopyText(from, from + static_cast<int>(selectedText().size())));
        return;
    }
    if (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut)) {
        // QLineEdit's del() removes the selection first; the buffer is then re-seeded from what
        // remains, and Paste of an empty text leaves it as SetText regrouped it.
        if (event->matches(QKeySequence::Cut)) del();
        buffer_.SetText(text(), cursorPosition());
        buffer_.Paste(event->matches(QKeySequence::Paste) ? QApplication::clipboard()->text()
                                                          : QString());
        editing_ = true;
        ShowBuffer();
        return;
    }
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // The value is applied and the editing ends: the field follows the radio again
            // and leaving it applies nothing more.
            if (editing_) {
                editing_ = false;
                // Setting the value again regroups it and puts the caret at the end, so UserAtWork
                // turns false and the next SetValue is shown.
                buffer_.SetValue(buffer_.Value());
                ShowBuffer();
            }
            // Enter reports the value even when nothing was typed.
            emit EnterPressed(buffer_.Value());
            return;
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            // Navigation keys move the caret or focus through QLineEdit without starting an edit.
            QLineEdit::keyPressEvent(event);
            return;
        default:
            break;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        return;
    }
    // Anything else that does not edit the value (function keys, modifiers, Esc, shortcuts)
    // changes nothing here and goes on to the window.
    if (!EditKey(event)) {
        // The ignored event goes on to the parent widget.
        event->ignore();
        return;
    }
    // The buffer starts from what is shown (a non-numeric text counts as empty).
    if (!editing_)
        buffer_.SetText(
            text().contains(QRegularExpression(QStringLiteral("[^0-9.\\-]"))) ? QString() : text(),
            cursorPosition());
    else
        buffer_.SetCursor(cursorPosition());
    if (hasSelectedText()) {
        const int from = selectionStart();
        QString t = text();
        t.remove(from, selectedText().size());
        // The selected characters are removed first, and the key then acts at the selection's
        // start.
        buffer_.SetText(t, from);
    }
    if (event->key() == Qt::Key_Backspace)
        buffer_.Backspace();
    else if (event->key() == Qt::Key_Delete)
        buffer_.Delete();
    else if (event->text().size() == 1)
        buffer_.Type(event->text().at(0));
    // Any edit key starts editing, even one the buffer refused, such as '.' or ','.
    editing_ = true;
    ShowBuffer();
}

void CNumEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // The value is reported only when typing happened since it was last applied.
    if (editing_) {
        editing_ = false;
        emit Left(buffer_.Value());
    }
}

}  // namespace olvane
