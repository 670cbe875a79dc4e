/*
 * Keeps the text and caret of a grouped numeric field. Every edit changes text_ and cursor_ and
 * then calls Regroup, which keeps only the digits and a leading minus, strips leading zeros, cuts
 * to maxDigits_ and reinserts separators with the caret after the same digit. Value reads the
 * digits back and makes them negative when the text starts with '-'.
 */
#include "NumEditBuffer.h"

namespace olvane {

QString NumEditBuffer::Grouped(qint64 value, QChar group) {
    const bool negative = value < 0;
    QString digits = QString::number(negative ? -value : value);
    // Inserts from the right every three digits: "14000000" gets a separator at 5, then at 2,
    // giving "14.000.000".
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3) digits.insert(i, group);
    return negative ? QLatin1Char('-') + digits : digits;
}

void NumEditBuffer::SetValue(qint64 value) {
    text_ = Grouped(value, group_);
    cursor_ = static_cast<int>(text_.size());
}

qint64 NumEditBuffer::Value() const {
    QString digits;
    for (QChar c : text_)
        if (c.isDigit()) digits += c;
    const qint64 v = digits.toLongLong();
    // Separators are skipped, so "-1.234" gives -1234.
    return text_.startsWith(QLatin1Char('-')) ? -v : v;
}

bool NumEditBuffer::Type(QChar c) {
    if (c == QLatin1Char('+') || c == QLatin1Char('-')) {
        // The sign is kept apart, in front of the digits.
        if (text_.startsWith(QLatin1Char('-'))) {
            text_.remove(0, 1);
            --cursor_;
        }
        if (c == QLatin1Char('-')) {
            text_.prepend(c);
            ++cursor_;
        }
        Regroup();
        return true;
    }
    // Digits outside ASCII are refused.
    if (!c.isDigit() || c.unicode() > 127) return false;
    // A lone "0" gives way to the digit typed; otherwise a full field takes no more.
    const bool loneZero = Value() == 0 && DigitCount() <= 1;
    if (!loneZero && DigitCount() >= maxDigits_) return false;
    const QString before = text_;
    const int beforeCursor = cursor_;
    text_.insert(cursor_, c);
    ++cursor_;
    Regroup();
    // The text and caret from before the key are restored, so a refused digit leaves no trace.
    if (maximum_ >= 0 && Value() > maximum_) {
        text_ = before;
        cursor_ = beforeCursor;
        return false;
    }
    return true;
}

int NumEditBuffer::DigitCount() const {
    int count = 0;
    for (QChar c : text_)
        if (c.isDigit()) ++count;
    return count;
}

void NumEditBuffer::Backspace() {
    if (cursor_ <= 0) return;
    // Backspace over a separator removes the digit before it.
    if (text_[cursor_ - 1] == group_ && cursor_ >= 2) --cursor_;
    text_.remove(cursor_ - 1, 1);
    --cursor_;
    Regroup();
}

void NumEditBuffer::Delete() {
    if (cursor_ >= text_.size()) return;
    // Delete in front of a separator removes the digit after it: "1.234" with the caret at 1
    // becomes "134", caret still after the '1'.
    if (text_[cursor_] == group_ && cursor_ + 1 < text_.size()) ++cursor_;
    text_.remove(cursor_, 1);
    Regroup();
}

void NumEditBuffer::Paste(const QString& text) {
    // Each character goes through Type, so the digit limit and maximum apply one by one; each '-'
    // sets the sign and each '+' clears it, so the last sign in the text wins.
    for (QChar c : text)
        if (c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('+')) Type(c);
}

void NumEditBuffer::SetText(const QString& text, int cursor) {
    text_ = text;
    cursor_ = std::clamp(cursor, 0, static_cast<int>(text_.size()));
    Regroup();
}

QString NumEditBuffer::CopyText(int from, int to) const {
    QString selected = text_.mid(from, to - from);
    // Positions are those of text_; selecting all of "1.234.567" copies "1234567".
    selected.remove(group_);
    return selected;
}

void NumEditBuffer::Regroup() {
    const bool negative = text_.startsWith(QLatin1Char('-'));
    int digitsBeforeCursor = 0;
    QString digits;
    for (int i = 0; i < text_.size(); ++i) {
        if (!text_[i].isDigit()) continue;
        if (i < cursor_) ++digitsBeforeCursor;
        digits += text_[i];
    }
    // Leading zeros go; so do digits beyond the limit.
    int zeros = 0;
    while (zeros < digits.size() - 1 && digits[zeros] == QLatin1Char('0')) ++zeros;
    digits.remove(0, zeros);
    digitsBeforeCursor = std::max(0, digitsBeforeCursor - zeros);
    // Digits beyond the limit are cut from the end.
    if (digits.size() > maxDigits_) digits.truncate(maxDigits_);
    digitsBeforeCursor = std::min(digitsBeforeCursor, static_cast<int>(digits.size()));

    QString grouped;
    int newCursor = negative ? 1 : 0;
    if (negative) grouped += QLatin1Char('-');
    for (int i = 0; i < digits.size(); ++i) {
        // A separator goes before digit i when the digits left are a multiple of three; for 7
        // digits that is before i = 1 and i = 4, giving "1.234.567".
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += group_;
        grouped += digits[i];
        // When no digit lies before the caret, it stays at 0, or at 1 behind the minus sign.
        if (i + 1 == digitsBeforeCursor) newCursor = static_cast<int>(grouped.size());
    }
    text_ = grouped;
    cursor_ = newCursor;
}

}  // namespace olvane
