#pragma once
// CNumEdit: a numeric field with its digits grouped by "." in threes. Typing accepts digits,
// Backspace, Delete, "+" and "-" only; copy leaves the separators out. Leaving the field
// reports the value.

#include <QLineEdit>

#include "controls/NumEditBuffer.h"

namespace olvane {

class CNumEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CNumEdit(int maxDigits, QWidget* parent = nullptr);

    // Typed values above maximum are refused (fields that hold a whole-Hz int).
    void SetMaximum(qint64 maximum) { buffer_.SetMaximum(maximum); }

    // Shows a value, unless the user is at work in the field: it has the focus and the caret was
    // moved, a selection made or a key typed. A redraw never moves the caret.
    void SetValue(qint64 value);
    qint64 Value() const { return buffer_.Value(); }
    // Shows a text that is not a number ("OFF LINE"); typing starts from an empty field.
    void ShowText(const QString& text);
    bool Editing() const { return editing_; }

signals:
    // The field lost the focus after the user typed into it.
    void Left(qint64 value);
    void EnterPressed(qint64 value);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void ShowBuffer();
    // The field has the focus and the user has moved the caret, selected or typed.
    bool UserAtWork() const;
    // Keys that change the value: digits, the decimal key, signs, Backspace, Delete.
    static bool EditKey(const QKeyEvent* event);

    NumEditBuffer buffer_;
    bool editing_ = false;
};

}  // namespace olvane
