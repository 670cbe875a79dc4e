/*
 * Keeps the sked lines in memory, sorted by their leading stamps, together with the file lines
 * that are not skeds, and ties them to the page's fields. LoadSkeds reads the file, drops past
 * skeds when AutoDeleteOld is on, and shows the remembered selection in fields_ through ShowSked.
 * Edits in fields_ become a line through SkedOfFields and SaveSked. SaveSkeds writes the skeds,
 * followed by the unreadable lines, back to the file. Lookups go by the stamp before the first "~"
 * or by the description between the first and second "~". Both clocks are cut to whole UTC minutes
 * before use.
 */
#include "SkedList.h"

#include "SkedRangeDeletion.h"
#include "SkedRecurrence.h"
#include "base/Services.h"
#include "lists/ListFile.h"

namespace olvane {

namespace {
constexpr int kFrequencyAOut = 116;
constexpr int kFrequencyBOut = 117;
constexpr int kBothOut = 118;
constexpr int kSaveFailed = 136;
constexpr int kDeleteQuestion = 137;
constexpr int kNoDescription = 138;
constexpr int kSameDescriptionQuestion = 139;
constexpr int kSameStampQuestion = 140;
const QString kSection = QStringLiteral("Skeds");
const QString kCurrent = QStringLiteral("Corrente");
const QString kAutoDeleteOld = QStringLiteral("AutoDeleteOld");

QDateTime wholeMinute(const QDateTime& time) {
    // The round trip through the stamp drops the seconds and milliseconds and gives a UTC time.
    return Sked::TimeOf(Sked::StampOf(time.toUTC()));
}

// The description of a line: the text between its first and second "~" less the blanks
// around it.
QString descriptionOf(const QString& line) {
    const qsizetype first = line.indexOf(QLatin1Char('~'));
    const qsizetype second = first < 0 ? -1 : line.indexOf(QLatin1Char('~'), first + 1);
    // A line with fewer than two "~" has an empty description.
    return second < 0 ? QString() : line.mid(first + 1, second - first - 1).trimmed();
}
}  // namespace

SkedList::SkedList(Services& app, Progress& progress, QString path, Limits limits)
    : app_(app),
      progress_(progress),
      path_(std::move(path)),
      limits_(std::move(limits)),
      systemUtc_([] { return QDateTime::currentDateTimeUtc(); }),
      panelUtc_(systemUtc_) {}

void SkedList::SetClocks(Clock systemUtc, Clock panelUtc) {
    systemUtc_ = std::move(systemUtc);
    panelUtc_ = std::move(panelUtc);
}

QDateTime SkedList::SystemUtc() const {
    return wholeMinute(systemUtc_());
}

QStringList SkedList::FilterTexts() const {
    return listfile::FilterTexts(app_);
}

QStringList SkedList::RecordingTexts() {
    return {QStringLiteral("No Record"), QStringLiteral("Record"), QStringLiteral("Record SQL")};
}

QStringList SkedList::Entries() const {
    QStringList entries;
    for (const QString& line : lines_)
        entries << Sked::StampOfLine(line) + QStringLiteral(" ~ ") + descriptionOf(line);
    return entries;
}

QStringList SkedList::Stamps() const {
    QStringList stamps;
    for (const QString& line : lines_) stamps << Sked::StampOfLine(line);
    return stamps;
}

int SkedList::IndexOfStamp(const QString& stamp) const {
    for (int i = 0; i < lines_.size(); ++i)
        if (Sked::StampOfLine(lines_[i]) == stamp) return i;
    return -1;
}

// The match ignores case and the blanks around both texts. except skips one index, so SaveSked
// does not match the sked it already found by stamp.
int SkedList::IndexOfDescription(const QString& description, int except) const {
    for (int i = 0; i < lines_.size(); ++i)
        if (i != except &&
            descriptionOf(lines_[i]).compare(description.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int SkedList::ModePosition(const QString& name) const {
    for (int i = 0; i < modes_.size(); ++i)
        if (modes_[i].startsWith(name, Qt::CaseInsensitive)) return i;
    return -1;
}

void SkedList::Select(int index) {
    selected_ = index >= 0 && index < lines_.size() ? index : -1;
}

void SkedList::RemoveAt(int index) {
    if (index < 0 || index >= lines_.size()) return;
    lines_.removeAt(index);
    // Only a selection left past the end moves back, onto the new last line. An emptied list
    // leaves -1.
    if (selected_ >= lines_.size()) selected_ = static_cast<int>(lines_.size()) - 1;
}

void SkedList::PutGenerated(const Sked& sked) {
    const QString line = sked.Line();
    // The description is looked up after the stamp's line is gone, so the second removal uses
    // current indices.
    RemoveAt(IndexOfStamp(sked.stamp));
    RemoveAt(IndexOfDescription(sked.description, -1));
    Select(listfile::InsertSorted(lines_, line));
}

void SkedList::ClearRecording() {
    fields_.recording = Sked::kNoRecord;
    fields_.minutes = 0;
}

void SkedList::SetUp(const QStringList& modes) {
    modes_ = modes;
    fields_.activeA = true;
    fields_.when = wholeMinute(panelUtc_());
    // The setting is read before LoadSkeds, which uses it to drop past skeds.
    autoDeleteOld_ = app_.Ini().GetInt(kSection, kAutoDeleteOld, 0) == 1;
    fields_.a.filter = fields_.b.filter = 1;
    fields_.a.mode = fields_.b.mode = modes_.isEmpty() ? -1 : 0;
    LoadSkeds();
}

void SkedList::SetModes(const QStringList& modes) {
    modes_ = modes;
    fields_.a.mode = fields_.b.mode = modes_.isEmpty() ? -1 : 0;
    ShowSked();
    emit Changed();
}

void SkedList::LoadSkeds() {
    const QDateTime now = SystemUtc();
    lines_.clear();
    unreadable_.clear();
    selected_ = -1;
    listfile::ListFileLines file = listfile::Load(app_, path_);
    refused_ = file.refused;
    for (QString& line : file.lines) {
        // A damaged line is kept aside and written back; the skeds after it are read on.
        if (line.count(QLatin1Char('~')) < 2) {
            unreadable_.append(std::move(line));
            continue;
        }
        if (autoDeleteOld_) {
            // A stamp that cannot be read is kept: only a sked known to be past is dropped.
            const QDateTime when = Sked::TimeOf(line.left(12));
            // The test is when < now, and now is cut to the whole minute, so a sked of the current
            // minute is kept.
            if (when.isValid() && when < now) continue;
        }
        lines_.append(std::move(line));
    }
    listfile::SortRecords(lines_);
    if (lines_.isEmpty()) {
        fields_.a.mode = fields_.b.mode = modes_.isEmpty() ? -1 : 0;
        ClearRecording();
    } else {
        const int current = app_.Ini().GetInt(kSection, kCurrent, 0);
        // A remembered position beyond the list falls back to the first sked.
        Select(current >= 0 && current < lines_.size() ? current : 0);
        ShowSked();
    }
    emit Changed();
}

bool SkedList::SaveSkeds() {
    // A file too large to be read is left as it is.
    if (refused_) return true;
    // The unreadable lines are written after the skeds, so they are not lost.
    if (!listfile::Save(app_, path_, lines_ + unreadable_, kSaveFailed)) return false;
    // With an empty list, the remembered position and the setting are left unchanged in the ini.
    if (!lines_.isEmpty()) {
        app_.Ini().WriteInt(kSection, kCurrent, selected_);
        app_.Ini().WriteInt(kSection, kAutoDeleteOld, autoDeleteOld_ ? 1 : 0);
    }
    return true;
}

void SkedList::Choose(int index) {
    Select(index);
    ShowSked();
    emit Changed();
}

void SkedList::ShowSked() {
    if (selected_ < 0) return;
    const std::optional<Sked> sked = Sked::Parse(lines_[selected_]);
    if (!sked) return;
    fields_.description = sked->description;
    auto show = [this](SkedFields::Vfo& field, const SkedVfo& vfo) {
        field.frequency = vfo.frequency;
        field.mode = ModePosition(vfo.mode);
        // A line without a filter keeps the field's previous filter. Likewise, a stamp that cannot
        // be read keeps the previous date and time.
        if (vfo.filter >= 0) field.filter = vfo.filter;
    };
    show(fields_.a, sked->a);
    show(fields_.b, sked->b);
    fields_.split = sked->split;
    fields_.activeA = sked->activeA;
    if (const QDateTime when = Sked::TimeOf(sked->stamp); when.isValid()) fields_.when = when;
    fields_.recording = sked->recording;
    fields_.minutes = sked->minutes;
    emit Changed();
}

SkedList::Field SkedList::NewSked() {
    fields_.description.clear();
    fields_.a.frequency = fields_.b.frequency = 0;
    ClearRecording();
    fields_.when = wholeMinute(panelUtc_());
    emit Changed();
    return kDescription;
}

std::pair<int, int> SkedList::FrequencyLimits() const {
    return limits_ ? limits_() : std::pair<int, int>{0, 0};
}

SkedList::Field SkedList::CheckFrequencies(qint64 a, qint64 b, bool split) {
    const auto [lower, upper] = FrequencyLimits();
    const bool aOut = a < lower || a > upper;
    const bool bOut = b < lower || b > upper;
    int text = 0;
    Field field = kNoField;
    // Example with limits 100 and 200: a = 50 and b = 150 with split stops at A; without split
    // there is no message and kNoField. Only both frequencies out, or with split one below the
    // lower limit, fails. One frequency only above the upper limit never fails here.
    if (aOut && bOut) {
        text = kBothOut;
        field = kFrequencyA;
    } else if (split && a < lower) {
        text = kFrequencyAOut;
        field = kFrequencyA;
    } else if (split && b < lower) {
        text = kFrequencyBOut;
        field = kFrequencyB;
    }
    if (text != 0)
        app_.ShowMessage(
            listfile::Fill(app_.LoadText(text), {QString::number(lower), QString::number(upper)}),
            mb::kIconError);
    return field;
}

Sked SkedList::SkedOfFields() const {
    auto vfo = [this](const SkedFields::Vfo& field) {
        return SkedVfo{
            field.frequency,
            field.mode >= 0 && field.mode < modes_.size() ? modes_[field.mode] : QString(),
            field.filter};
    };
    Sked sked;
    sked.stamp = Sked::StampOf(fields_.when);
    sked.description = listfile::RecordText(fields_.description);
    sked.a = vfo(fields_.a);
    sked.b = vfo(fields_.b);
    sked.split = fields_.split;
    sked.activeA = fields_.activeA;
    sked.recording = fields_.recording;
    sked.minutes = fields_.minutes;
    return sked;
}

SkedList::Field SkedList::CheckFields() {
    if (fields_.description.isEmpty()) {
        app_.ShowText(kNoDescription, mb::kIconError);
        return kDescription;
    }
    return CheckFrequencies(fields_.a.frequency, fields_.b.frequency, fields_.split);
}

SkedList::Field SkedList::SaveSked() {
    if (const Field field = CheckFields()) return field;
    const Sked sked = SkedOfFields();
    const QString line = sked.Line();

    // Both questions come before anything is removed, so a No keeps every listed sked.
    const int sameStamp = IndexOfStamp(sked.stamp);
    if (sameStamp >= 0) {
        // A line identical to the new one is only chosen; no question is asked.
        if (lines_[sameStamp] == line) {
            Choose(sameStamp);
            return kNoField;
        }
        if (app_.ShowText(kSameStampQuestion, mb::kIconQuestion | mb::kYesNo) != IDYES)
            return kTime;
    }
    // Passing sameStamp as except keeps the line found by stamp from being asked about a second
    // time.
    const int sameDescription = IndexOfDescription(sked.description, sameStamp);
    if (sameDescription >= 0) {
        if (lines_[sameDescription] == line) {
            Choose(sameDescription);
            return kNoField;
        }
        if (app_.ShowText(kSameDescriptionQuestion, mb::kIconQuestion | mb::kYesNo) != IDYES)
            return kDescription;
    }
    // The larger index is removed first so that the smaller one still points at its line: 5, then
    // 2. A -1 is ignored by RemoveAt.
    RemoveAt(std::max(sameStamp, sameDescription));
    RemoveAt(std::min(sameStamp, sameDescription));
    // The page takes the cleaned description, so it shows the text that was saved.
    fields_.description = sked.description;
    Select(listfile::InsertSorted(lines_, line));
    emit Changed();
    return kNoField;
}

void SkedList::DeleteSked() {
    if (lines_.isEmpty() || selected_ < 0) return;
    if (app_.ShowText(kDeleteQuestion, mb::kIconWarning | mb::kYesNo) != IDYES) return;
    RemoveAt(selected_);
    // ShowSked shows the sked now at the selection. An emptied list leaves the fields as they
    // were.
    ShowSked();
    emit Changed();
}

void SkedList::DeleteSkedRange() {
    if (lines_.isEmpty()) return;
    const QDateTime now = SystemUtc();
    // The list is sorted, so its first line holds the earliest stamp. An unreadable stamp starts
    // the range at now.
    const QDateTime first = Sked::TimeOf(Sked::StampOfLine(lines_.first()));
    SkedRangeDeletion deletion(app_, *this, progress_, first.isValid() ? first : now, now);
    app_.Dialogs().Run(deletion, kDialogRejected);
    // Select(0) on a list the deletion emptied gives -1.
    Select(0);
    emit Changed();
}

SkedList::Field SkedList::CreateRecurSked() {
    if (const Field field = CheckFields()) return field;
    SkedRecurrence recurrence(app_, *this, progress_, SkedOfFields());
    // A cancelled dialog also returns kNoField, since no field needs the focus.
    if (app_.Dialogs().Run(recurrence, kDialogRejected) != kDialogAccepted) return kNoField;
    // Reading the file back after a failed write would drop the new skeds: they stay listed.
    if (SaveSkeds() && !refused_) LoadSkeds();
    emit Changed();
    return kNoField;
}

}  // namespace olvane
