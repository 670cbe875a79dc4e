/*
 * Registers one handler for each core dialog model type with the DialogHost. Each handler builds
 * its window over the active window, runs it modally and returns the window's result.
 */
#include "AudioWindows.h"

#include <QApplication>
#include <QFileDialog>

#include "CAudioSet.h"
#include "CFormatChooser.h"
#include "audio/AudioRecorder.h"
#include "audio/AudioSetDialog.h"
#include "audio/FormatChooser.h"
#include "base/Services.h"

namespace olvane {

void RegisterAudioWindows(Services& app) {
    DialogHost& host = app.Dialogs();
    host.On<AudioSetDialog>([&app](AudioSetDialog& model) {
        CAudioSet window(model, app, QApplication::activeWindow());
        return window.exec();
    });
    host.On<FormatChooser>([&app](FormatChooser& model) {
        CFormatChooser window(model, app, QApplication::activeWindow());
        return window.exec();
    });
    host.On<WaveFileChoice>([&app](WaveFileChoice& choice) {
        QFileDialog dialog(QApplication::activeWindow(), {}, choice.folder,
                           app.Translate(QStringLiteral("Wave Files (*.wav)")));
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setDefaultSuffix(QStringLiteral("wav"));
        // A cancelled dialog or an empty selection leaves choice.chosen unchanged.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return int(kDialogRejected);
        choice.chosen = dialog.selectedFiles().first();
        return int(kDialogAccepted);
    });
}

}  // namespace olvane
