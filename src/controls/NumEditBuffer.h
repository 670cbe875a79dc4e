#pragma once
// The text of a numeric display field (CNumEdit): digits grouped by "." in threes, an optional
// sign kept apart, a limit on the number of digits, and typed entry that accepts only digits,
// Backspace, Delete, "+" and "-", re-grouping after each key with the caret kept on its digit.

#include <QString>
#include <algorithm>

namespace olvane {

class NumEditBuffer {
public:
    explicit NumEditBuffer(int maxDigits = 11, QChar group = QLatin1Char('.'))
        : maxDigits_(maxDigits), group_(group) {}

    // "14.000.000" for 14000000.
    static QString Grouped(qint64 value, QChar group = QLatin1Char('.'));

    // The largest value typed entry may make (fields that hold a whole-Hz int); larger input is
    // refused, never cut down.
    void SetMaximum(qint64 maximum) { maximum_ = maximum; }

    void SetValue(qint64 value);
    qint64 Value() const;
    const QString& Text() const { return text_; }
    int Cursor() const { return cursor_; }
    void SetCursor(int position) {
        cursor_ = std::clamp(position, 0, static_cast<int>(text_.size()));
    }

    // A typed character: accepted ones are inserted at the caret. Returns false when dropped,
    // as a digit is when the field is full or the value would pass the maximum.
    bool Type(QChar c);
    void Backspace();
    void Delete();
    // Pasted or cut text: only its digits (and a leading sign) count.
    void Paste(const QString& text);
    void SetText(const QString& text, int cursor);
    // What copy puts on the clipboard: the selected text without group separators.
    QString CopyText(int from, int to) const;

private:
    // Re-groups text_, keeping the caret after the same number of digits.
    void Regroup();

    int DigitCount() const;

    int maxDigits_;
    qint64 maximum_ = -1;  // none
    QChar group_;
    QString text_;
    int cursor_ = 0;
};

}  // namespace olvane
