/*
 * Turns file problems reported through the FileProblems singleton into warning messages. Each
 * report is formatted at once but shown from a zero-delay timer, after the current operation has
 * ended, and dropped if the closing callback says the program is closing.
 */
#include "FileProblemNotice.h"

#include <QDir>
#include <QTimer>

#include "base/FileProblems.h"
#include "base/Services.h"
#include "base/TextLines.h"

namespace olvane {

namespace {
// Text numbers passed to FormatText and LoadText.
constexpr int kFileTooLarge = 2220;
constexpr int kNotRegularFile = 2352;
constexpr int kNotWritten = 2353;
constexpr int kSettingsNotRead = 2354;
}  // namespace

FileProblemNotice::FileProblemNotice(Services& app, std::function<bool()> closing)
    : app_(app), closing_(std::move(closing)) {
    connect(&FileProblems::Instance(), &FileProblems::Told, this,
            [this](int kind, const QString& path, const QString& detail) {
                const QString text = Text(kind, path, detail);
                // Shown once the operation that wrote or read the file has ended.
                QTimer::singleShot(0, this, [this, text] {
                    if (closing_ && closing_()) return;
                    app_.ShowMessage(text, mb::kIconWarning);
                });
            });
}

QString FileProblemNotice::Text(int kind, const QString& path, const QString& detail) const {
    const QString name = QDir::toNativeSeparators(path);
    // An unwritten file gets its name and the detail; a non-regular file, and any other kind,
    // shown as too large with the size limit, also get the note that the settings were not read.
    switch (kind) {
        case FileProblems::kNotWritten:
            return app_.FormatText(kNotWritten, name, detail);
        case FileProblems::kNotRegular:
            return app_.FormatText(kNotRegularFile, name) + QStringLiteral("\n\n") +
                   app_.LoadText(kSettingsNotRead);
        default:
            return app_.FormatText(kFileTooLarge, name, SizeText(kSettingsFileLimit)) +
                   QStringLiteral("\n\n") + app_.LoadText(kSettingsNotRead);
    }
}

}  // namespace olvane
