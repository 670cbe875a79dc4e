#include "StartupDialog.h"

#include "base/FillIn.h"
#include "base/Services.h"
#include "base/TextLines.h"

namespace olvane {

namespace {
constexpr int kAskDiscard = 1107;      // "Exit without saving"
constexpr int kNotWritten = 1309;      // "Error %s\nThe changes won't be saved"
constexpr int kAskDelete = 1310;       // "Delete <%s> from startup program group ?"
constexpr int kBadDescription = 1340;  // "Description not valid."
constexpr int kBadPath = 171;          // "%s is not a valid path"
}  // namespace

StartupDialog::StartupDialog(Services& app) : app_(app) {
    entries_ = ReadStartupFile(app.ProgramFolder(), &tooLarge_);
    // A file too large to be read is left as it is: OK then writes nothing.
    if (tooLarge_)
        app.ShowMessage(FileTooLargeText(app, app.ProgramFolder() + QLatin1String(kStartupFile),
                                         kSmallFileLimit),
                        mb::kIconWarning);
    for (StartupEntry& entry : entries_)
        if (entry.commandLine.isEmpty()) entry.commandLine = QStringLiteral(" ");
    if (!entries_.isEmpty()) Select(0);
}

QStringList StartupDialog::Descriptions() const {
    QStringList list;
    for (const StartupEntry& entry : entries_) list.append(entry.description);
    return list;
}

void StartupDialog::Select(int index) {
    selected_ = index >= 0 && index < entries_.size() ? index : -1;
    fields_ = selected_ >= 0 ? entries_[selected_] : StartupEntry{};
}

void StartupDialog::RemoveDescription(const QString& description, int* firstRemoved) {
    for (int i = static_cast<int>(entries_.size()) - 1; i >= 0; --i) {
        if (entries_[i].description.compare(description, Qt::CaseInsensitive) != 0) continue;
        entries_.removeAt(i);
        if (firstRemoved) *firstRemoved = i;
    }
}

StartupDialog::Outcome StartupDialog::Save() {
    // A description or path holding the field separator could not be read back as written.
    if (fields_.description.isEmpty() || !FitsStartupField(fields_.description)) {
        app_.ShowText(kBadDescription, mb::kOk);
        return {false, kDescription};
    }
    if (!FitsStartupField(fields_.path)) {
        app_.ShowMessage(FillIn(app_.LoadText(kBadPath), {fields_.path}), mb::kIconError);
        return {false, kProgram};
    }
    RemoveDescription(fields_.description, nullptr);
    entries_.append(fields_);
    selected_ = static_cast<int>(entries_.size()) - 1;
    return {};
}

void StartupDialog::Delete() {
    if (app_.ShowMessage(FillIn(app_.LoadText(kAskDelete), {fields_.description}),
                         mb::kIconQuestion | mb::kYesNo) != IDYES)
        return;
    int first = -1;
    RemoveDescription(fields_.description, &first);
    if (first < 0) return;
    selected_ = entries_.isEmpty() ? -1 : std::min(first, static_cast<int>(entries_.size()) - 1);
}

StartupDialog::Outcome StartupDialog::Ok() {
    if (tooLarge_) return {true, 0};
    const QString error = WriteStartupFile(app_.ProgramFolder(), entries_);
    if (!error.isEmpty())
        app_.ShowMessage(FillIn(app_.LoadText(kNotWritten), {error}), mb::kIconError);
    return {true, 0};
}

StartupDialog::Outcome StartupDialog::Abort() {
    return {app_.ShowText(kAskDiscard, mb::kIconQuestion | mb::kYesNo) == IDYES, 0};
}

}  // namespace olvane
