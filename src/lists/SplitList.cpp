/*
 * Keeps the split list. records_ holds the lines "description ~ offset ~ mode ~ filter", sorted
 * case-insensitively, unreadable_ holds the lines without a "~", and fields_ holds the values
 * shown in the edit fields. Select only moves selected_, and ShowSplit parses the selected record
 * into fields_. The editing calls change records_ only in memory until SaveSplits writes both
 * lists back. ActivateSplit sends the shown fields to the SplitTarget set by SetTarget and does
 * nothing without one.
 */
#include "SplitList.h"

#include <limits>

#include "ListFile.h"
#include "SplitTarget.h"
#include "base/Services.h"
#include "controls/NumEditBuffer.h"

namespace olvane {

namespace {
constexpr int kSaveFailed = 109;
constexpr int kNoOffset = 110;
constexpr int kNoDescription = 111;
constexpr int kDeleteQuestion = 112;
constexpr int kReplaceQuestion = 126;
constexpr const char* kOutOfRange = "The transmit frequency %1 Hz is out of range.";
const QString kSection = QStringLiteral("Split");
const QString kCurrent = QStringLiteral("Corrente");

// A field between two separators without the blank on either side.
QString inner(const QString& text) {
    // Texts under two characters give an empty field; " +1500 " gives "+1500".
    return text.size() < 2 ? QString() : text.mid(1, text.size() - 2);
}
}  // namespace

SplitList::SplitList(Services& app, QString path) : app_(app), path_(std::move(path)) {}

QString SplitList::OffsetText(qint64 offset) {
    return (offset < 0 ? QLatin1Char('-') : QLatin1Char('+')) +
           NumEditBuffer::Grouped(offset < 0 ? -offset : offset);
}

QString SplitList::DescriptionOf(const QString& record) {
    const qsizetype tilde = record.indexOf(QLatin1Char('~'));
    // Expects one blank before the "~". A record starting with "~", or without one, has no
    // description.
    return tilde <= 0 ? QString() : record.left(tilde - 1);
}

QStringList SplitList::Descriptions() const {
    QStringList descriptions;
    for (const QString& record : records_) descriptions << DescriptionOf(record);
    return descriptions;
}

QStringList SplitList::FilterTexts() const {
    return listfile::FilterTexts(app_);
}

QString SplitList::ModeText() const {
    return fields_.mode >= 0 && fields_.mode < modes_.size() ? modes_[fields_.mode] : QString();
}

void SplitList::Select(int n) {
    // Any index outside the records clears the selection to -1.
    selected_ = n >= 0 && n < records_.size() ? n : -1;
}

void SplitList::FillSplitChoices(const QStringList& modes, int model, bool forced) {
    // Without forced, the choices are refilled only when the rig model changes. A refill resets
    // the mode to the first entry, or to -1 when there are no modes.
    if (model == model_ && !forced) return;
    modes_ = modes;
    model_ = model;
    fields_.mode = modes_.isEmpty() ? -1 : 0;
    fields_.filter = 0;
    if (forced) ShowSplit();
    emit Changed();
}

void SplitList::LoadSplits() {
    records_.clear();
    unreadable_.clear();
    selected_ = -1;
    listfile::ListFileLines file = listfile::Load(app_, path_);
    refused_ = file.refused;
    if (!file.found) {
        fields_.mode = modes_.isEmpty() ? -1 : 0;
        emit Changed();
        return;
    }
    // Lines that are not records are kept, and written back after them.
    for (QString& line : file.lines)
        (line.contains(QLatin1Char('~')) ? records_ : unreadable_).append(std::move(line));
    listfile::SortRecords(records_);
    const int current = app_.Ini().GetInt(kSection, kCurrent, 0);
    if (current >= 0 && current < records_.size()) {
        Select(current);
        ShowSplit();
    } else {
        // A stored index out of range selects the first record (none when the list is empty)
        // without parsing it, so the fields keep their values.
        Select(0);
    }
    emit Changed();
}

bool SplitList::SaveSplits() {
    // A file too large to be read is left as it is.
    if (refused_) return true;
    if (!listfile::Save(app_, path_, records_ + unreadable_, kSaveFailed)) return false;
    // The index is stored only while there are records, so an empty list keeps the last stored
    // value.
    if (!records_.isEmpty()) app_.Ini().WriteInt(kSection, kCurrent, selected_);
    return true;
}

void SplitList::Choose(int n) {
    Select(n);
    ShowSplit();
    emit Changed();
}

void SplitList::ShowSplit() {
    if (selected_ < 0) return;
    const QString& record = records_[selected_];
    const qsizetype first = record.indexOf(QLatin1Char('~'));
    const qsizetype second = first < 0 ? -1 : record.indexOf(QLatin1Char('~'), first + 1);
    const qsizetype third = second < 0 ? -1 : record.indexOf(QLatin1Char('~'), second + 1);
    if (third < 0) return;

    // Dots are removed so a grouped offset such as "+1.500" reads as 1500.
    QString offset = inner(record.mid(first + 1, second - first - 1));
    offset.remove(QLatin1Char('.'));
    fields_.offset = listfile::LeadingNumber(offset);

    const QString mode = inner(record.mid(second + 1, third - second - 1));
    fields_.mode = -1;
    for (int i = 0; i < modes_.size(); ++i) {
        // The first menu mode that begins with the record's mode text wins; if none does, the mode
        // stays at -1.
        if (modes_[i].startsWith(mode, Qt::CaseInsensitive)) {
            fields_.mode = i;
            break;
        }
    }
    // third + 2 skips the "~" and the blank after it; a filter other than 0..2 becomes -1.
    const qint64 filter = listfile::LeadingNumber(record.mid(third + 2));
    fields_.filter = filter >= 0 && filter < 3 ? static_cast<int>(filter) : -1;
    fields_.description = DescriptionOf(record);
    emit Changed();
}

void SplitList::TypeDescription(const QString& text) {
    fields_.description = text;
    // Typing selects the first record whose description begins with the text, without loading its
    // fields; an empty text keeps the selection.
    if (text.isEmpty()) return;
    for (int i = 0; i < records_.size(); ++i) {
        if (DescriptionOf(records_[i]).startsWith(text, Qt::CaseInsensitive)) {
            Select(i);
            emit Changed();
            return;
        }
    }
}

SplitList::Field SplitList::NewSplit() {
    fields_.description.clear();
    fields_.offset = 0;
    emit Changed();
    return kDescription;
}

SplitList::Field SplitList::StoreSplit() {
    if (fields_.description.isEmpty()) {
        app_.ShowText(kNoDescription, mb::kIconError);
        return kDescription;
    }
    if (fields_.offset == 0) {
        app_.ShowText(kNoOffset, mb::kIconError);
        return kOffset;
    }
    fields_.description = listfile::RecordText(fields_.description);
    // A filter of -1 is stored as 0; the mode text is empty when no mode is chosen.
    const QString line = fields_.description + QStringLiteral(" ~ ") + OffsetText(fields_.offset) +
                         QStringLiteral(" ~ ") + ModeText() + QStringLiteral(" ~ ") +
                         QString::number(std::max(fields_.filter, 0));

    int sameDescription = -1;
    for (int i = 0; i < records_.size() && sameDescription < 0; ++i)
        if (DescriptionOf(records_[i]).compare(fields_.description, Qt::CaseInsensitive) == 0)
            sameDescription = i;
    if (sameDescription >= 0) {
        // When the whole line is already in the list, nothing changes and the existing record is
        // just selected.
        if (const int same = static_cast<int>(records_.indexOf(line)); same >= 0) {
            Select(same);
            emit Changed();
            return kNoField;
        }
        if (app_.ShowText(kReplaceQuestion, mb::kIconQuestion | mb::kYesNo) != IDYES)
            return kDescription;
        // Only the first record with this description is removed before the new line goes in.
        records_.removeAt(sameDescription);
    }
    Select(listfile::InsertSorted(records_, line));
    emit Changed();
    return kNoField;
}

void SplitList::DeleteSplit() {
    if (records_.isEmpty() || selected_ < 0) return;
    if (app_.ShowText(kDeleteQuestion, mb::kIconWarning | mb::kYesNo) != IDYES) return;
    const int p = selected_;
    records_.removeAt(p);
    // The selection stays at the same position, moves to the new last record, or becomes -1 when
    // the list empties: deleting index 2 of 3 selects 1.
    Select(std::min(p, static_cast<int>(records_.size()) - 1));
    emit Changed();
}

SplitList::Field SplitList::ActivateSplit() {
    if (fields_.offset == 0) {
        app_.ShowText(kNoOffset, mb::kIconError);
        return kOffset;
    }
    if (!target_) return kNoField;
    const int vfo = target_->CheckCurrentVfo();
    if (vfo == 0) return kNoField;

    emit Busy(true);
    // Summed in 64 bits so the range check sees the true value: 14200000 with offset -20000000
    // gives -5800000 and is refused.
    const qint64 transmit = qint64{target_->DisplayedFrequency()} + fields_.offset;
    if (transmit < 1 || transmit > std::numeric_limits<int>::max()) {
        emit Busy(false);
        app_.ShowMessage(app_.FormatPlaceholders(app_.Translate(QString::fromLatin1(kOutOfRange)),
                                                 QString::number(transmit), {}),
                         mb::kIconError);
        return kOffset;
    }
    const int frequency = static_cast<int>(transmit);
    const QString mode = ModeText();
    // The stored filter index 0..2 is sent as 1..3, and -1 is sent as 1.
    const int filter = std::max(fields_.filter, 0) + 1;
    // A current VFO of 1 receives on A and transmits on B; any other nonzero value swaps them.
    const int rx = vfo == 1 ? SplitTarget::kVfoA : SplitTarget::kVfoB;
    const int tx = vfo == 1 ? SplitTarget::kVfoB : SplitTarget::kVfoA;
    // The && chain stops at the first command that returns nonzero. The panel shows the split only
    // when all three returned 0, and Busy(false) follows either way.
    const bool sent = target_->ScriviSplitFreq(rx, frequency) == 0 &&
                      target_->ScriviSplitModo(rx, listfile::ModeCode(mode), filter) == 0 &&
                      target_->ScriviSplitVfo(rx, true, tx) == 0;
    if (sent) {
        target_->ShowSplitOn(mode, frequency, filter);
        target_->Refresh();
    }
    emit Busy(false);
    return kNoField;
}

}  // namespace olvane
