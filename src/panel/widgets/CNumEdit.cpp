#include "CNumEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QRegularExpression>

namespace olvane {

CNumEdit::CNumEdit(int maxDigits, QWidget* parent) : QLineEdit(parent), buffer_(maxDigits) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setContextMenuPolicy(Qt::NoContextMenu);
}

void CNumEdit::SetValue(qint64 value) {
    if (editing_ && hasFocus()) return;  // do not overwrite what the user is typing
    buffer_.SetValue(value);
    editing_ = false;
    ShowBuffer();
}

void CNumEdit::ShowText(const QString& text) {
    if (editing_ && hasFocus()) return;
    buffer_.SetText(QString(), 0);
    setText(text);
}

void CNumEdit::ShowBuffer() {
    setText(buffer_.Text());
    setCursorPosition(buffer_.Cursor());
}

void CNumEdit::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        const int from = selectionStart();
        if (from >= 0)
            QApplication::clipboard()->setText(
                buffer_.CopyText(from, from + static_cast<int>(selectedText().size())));
        return;
    }
    if (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut)) {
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
            emit EnterPressed(buffer_.Value());
            return;
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            QLineEdit::keyPressEvent(event);
            return;
        default:
            break;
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
        buffer_.SetText(t, from);
    }
    if (event->key() == Qt::Key_Backspace)
        buffer_.Backspace();
    else if (event->key() == Qt::Key_Delete)
        buffer_.Delete();
    else if (event->text().size() == 1)
        buffer_.Type(event->text().at(0));
    editing_ = true;
    ShowBuffer();
}

void CNumEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (editing_) {
        editing_ = false;
        emit Left(buffer_.Value());
    }
}

}  // namespace olvane
