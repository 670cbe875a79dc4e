/*
 * Holds the plug-in dialog's data: Reload reads up to eight description files into entries_,
 * Select copies one into the editable fields_ and into shown_, and Save, Delete and CopyToStartup
 * act on disk at once. Save works from fields_, which the window fills first; Delete and
 * CopyToStartup work from shown_, so unsaved edits never reach them.
 */
#include "PlugInManager.h"

#include <QDir>
#include <QFile>

#include "base/FillIn.h"
#include "base/Services.h"
#include "base/TextLines.h"
#include "lists/StartupPrograms.h"

namespace olvane {

namespace {
constexpr int kAskReplace = 169;       // "Replace <%s> PlugIn with the introduced data"
constexpr int kNotSaved = 170;         // "Error %s, the PlugIn %s has not been saved"
constexpr int kBadPath = 171;          // "%s is not a valid path"
constexpr int kCopied = 172;           // "PlugIn <%s>  has correctly been inserted ..."
constexpr int kBadDescription = 1340;  // "Description not valid."
const char* const kAskDelete = "Delete the PlugIn <%s> ?";

// A name that makes one file of the plug-in folder.
bool isFileName(const QString& name) {
    // Refuses empty names, names starting with a dot, control characters and either slash: "a/b"
    // and ".x" fail, "Logger 2" passes.
    if (name.isEmpty() || name.startsWith(QLatin1Char('.'))) return false;
    for (QChar c : name)
        if (c.unicode() < 0x20 || c == QLatin1Char('/') || c == QLatin1Char('\\')) return false;
    return true;
}
}  // namespace

PlugInManager::PlugInManager(Services& app)
    : app_(app), folder_(PlugIns::Folder(app.ProgramFolder())) {
    Reload();
    // The first entry starts in the fields; with no files they stay empty and selected_ stays -1.
    if (!entries_.isEmpty()) Select(0);
}

QStringList PlugInManager::Names() const {
    QStringList names;
    for (const PlugInEntry& entry : entries_) names.append(entry.name);
    return names;
}

void PlugInManager::Reload() {
    entries_.clear();
    selected_ = -1;
    for (const QString& file : PlugIns::Files(folder_)) {
        // Only the first eight files in name order are listed; files with too few lines or an
        // unreadable program are still listed here, unlike on the plug-in page.
        if (entries_.size() >= PlugIns::kSlots) break;
        if (const auto contents = PlugIns::Read(folder_ + file))
            entries_.append({PlugIns::NameOf(file), contents->description, contents->path});
    }
}

QString PlugInManager::FileOf(const QString& name) const {
    for (const QString& file : PlugIns::Files(folder_))
        if (PlugIns::NameOf(file).compare(name, Qt::CaseInsensitive) == 0) return folder_ + file;
    return folder_ + name + QLatin1String(PlugIns::kExtension);
}

void PlugInManager::Select(int index) {
    fields_ = {};
    // An index outside the list leaves no selection and empty fields, and shown_ keeps its entry.
    selected_ = index >= 0 && index < entries_.size() ? index : -1;
    if (selected_ < 0) return;
    fields_ = entries_[selected_];
    shown_ = fields_;
}

int PlugInManager::Save() {
    const PlugInEntry typed = fields_;
    // Each failed check returns the control holding the bad value, for the window to focus.
    if (!PlugIns::ProgramReadable(typed.path)) {
        app_.ShowMessage(FillIn(app_.LoadText(kBadPath), {typed.path}), mb::kIconError);
        return kProgram;
    }
    if (!isFileName(typed.name)) {
        app_.ShowMessage(FillIn(app_.LoadText(kNotSaved),
                                {app_.Translate(QStringLiteral("Name not valid.")), typed.name}),
                         mb::kIconError);
        return kName;
    }
    QString oldFile;
    for (const PlugInEntry& entry : entries_) {
        // Names match without regard to case, so typing "logger" while "Logger" exists changes
        // that plug-in instead of adding one.
        if (entry.name.compare(typed.name, Qt::CaseInsensitive) != 0) continue;
        // Paths are compared as they are: here a path in other letters names another file.
        if (entry.description == typed.description && entry.path == typed.path) return 0;
        if (app_.ShowMessage(FillIn(app_.LoadText(kAskReplace), {typed.name}),
                             mb::kIconQuestion | mb::kYesNo) != IDYES)
            return 0;
        oldFile = FileOf(entry.name);
        break;
    }
    // The new file is written before the old one goes, so a failed write loses nothing.
    const QString error = PlugIns::Write(folder_, typed);
    if (!error.isEmpty()) {
        app_.ShowMessage(FillIn(app_.LoadText(kNotSaved), {error, typed.name}), mb::kIconError);
        return 0;
    }
    const QString newFile = folder_ + typed.name + QLatin1String(PlugIns::kExtension);
    // When the old file is spelled otherwise, such as "logger.VXN" replaced by "Logger.vxn", it is
    // removed once the new one is written.
    if (!oldFile.isEmpty() && oldFile != newFile) QFile::remove(oldFile);
    shown_ = typed;
    Reload();
    return 0;
}

void PlugInManager::Delete() {
    if (shown_.name.isEmpty()) return;
    if (app_.ShowMessage(FillIn(app_.Translate(QString::fromLatin1(kAskDelete)), {shown_.name}),
                         mb::kIconQuestion | mb::kYesNo) != IDYES)
        return;
    QFile file(FileOf(shown_.name));
    // A failed removal is reported, yet the entry is forgotten and the list reread all the same.
    if (!file.remove()) app_.ShowMessage(file.errorString(), mb::kIconError);
    shown_ = {};
    Reload();
    if (!entries_.isEmpty()) Select(0);
}

void PlugInManager::CopyToStartup() {
    if (shown_.name.isEmpty()) return;
    // A name or path holding the startup file's separator could not be read back.
    if (!FitsStartupField(shown_.name)) {
        app_.ShowText(kBadDescription, mb::kIconError);
        return;
    }
    if (!FitsStartupField(shown_.path)) {
        app_.ShowMessage(FillIn(app_.LoadText(kBadPath), {shown_.path}), mb::kIconError);
        return;
    }
    bool tooLarge = false;
    const QString error =
        AppendStartupEntry(app_.ProgramFolder(), shown_.name, shown_.path, &tooLarge);
    // When the append reports the startup file too large, the message names that file and its
    // limit instead of the returned error.
    if (!error.isEmpty()) {
        app_.ShowMessage(
            tooLarge ? FileTooLargeText(app_, app_.ProgramFolder() + QLatin1String(kStartupFile),
                                        kSmallFileLimit)
                     : error,
            mb::kIconError);
        return;
    }
    app_.ShowMessage(FillIn(app_.LoadText(kCopied), {shown_.name}), mb::kIconInformation);
}

}  // namespace olvane
