/*
 * Carries out the Utility page's buttons and switches by handing each one to the panel or to a
 * subsystem. Configuration goes to the panel. Backup and restore go to a BackupRestore the page
 * owns. Prints go to a PrintJobs that is rebuilt whenever the list sources change. The update
 * check goes to PeriodicChecks, and the band limits and startup programs go to modal dialogs. The
 * tool window switches are stored in the "Setup" section of the profile and mirrored in the panel
 * state, and BusyChanged brackets the long operations so the widget can show a wait cursor.
 */
#include "UtilityPage.h"

#include <QDir>
#include <cerrno>
#include <cstring>

#include "BackupRestore.h"
#include "base/Companion.h"
#include "base/Services.h"
#include "lists/LimitsDialog.h"
#include "lists/SplitList.h"
#include "lists/StartupDialog.h"
#include "panel/Panel.h"
#include "panel/TuningLimits.h"
#include "skeds/SkedList.h"
#include "station/PeriodicChecks.h"

namespace olvane {

namespace {
const QString kSetup = QStringLiteral("Setup");
constexpr int kNotStarted = 2229;  // "The program %1 could not be started: %2"
// Indexed by ToolWindow, so the order must follow the enum: kAudioRecorder, kPtt, kCustomKeys.
const char* const kToolKeys[] = {"AudioRec", "PTT", "CustomKey"};

// The records saved in the list files, in the order their pages keep them.
QStringList savedSplits(Services& app) {
    // The split list is read from its file in the program folder on every call, so a print made
    // before the Split page registers its own list gets what was last saved.
    SplitList list(app, app.ProgramFolder() + QLatin1String(SplitList::kFileName));
    list.LoadSplits();
    return list.Records();
}
QStringList savedSkeds(Panel& panel) {
    const PanelState& s = panel.State();
    // The sked list is given a lambda for the tuning limits; it holds a reference to the panel
    // state, so it reads the limits when the list asks, not when the list is built.
    SkedList list(panel.App(), panel.ProgressWindow(),
                  panel.App().ProgramFolder() + QLatin1String(SkedList::kFileName), [&s] {
                      return std::pair<int, int>{s.lowerLimit, s.upperLimit};
                  });
    list.LoadSkeds();
    return list.Lines();
}
}  // namespace

UtilityPage::UtilityPage(Panel& panel, PrintJobs::PrinterChoice printer, QObject* parent)
    : QObject(parent),
      panel_(panel),
      app_(panel.App()),
      backup_(std::make_unique<BackupRestore>(app_, [&panel] { panel.SavePanelData(); })),
      printer_(std::move(printer)) {
    connect(backup_.get(), &BackupRestore::BusyChanged, this, &UtilityPage::BusyChanged);
    // A completed restore ends the program: the restored files take effect at the next start.
    connect(backup_.get(), &BackupRestore::RestoreCompleted, &panel_, &Panel::Exit,
            Qt::QueuedConnection);
    // These file-based sources are the starting state; a later SetListSources call replaces them
    // and rebuilds prints_.
    SetListSources([this] { return savedSplits(app_); }, [this] { return savedSkeds(panel_); });
}

UtilityPage::~UtilityPage() = default;

void UtilityPage::SetListSources(std::function<QStringList()> splitRecords,
                                 std::function<QStringList()> skedLines) {
    PrintJobs::Sources sources;
    sources.splitRecords = std::move(splitRecords);
    sources.skedLines = std::move(skedLines);
    // Each source is a lambda that reads the panel at print time, so prints see the current bands,
    // limits and caption rather than those present when the sources were set.
    sources.bands = [this]() -> const BandTable& { return panel_.Bands(); };
    sources.limits = [this] {
        return std::pair<int, int>{panel_.State().lowerLimit, panel_.State().upperLimit};
    };
    sources.title = [this] { return panel_.Caption(); };
    // A new PrintJobs replaces the previous one, so a reference taken from Prints() before this
    // call no longer refers to a live object.
    prints_ =
        std::make_unique<PrintJobs>(app_, panel_.ProgressWindow(), std::move(sources), printer_);
}

void UtilityPage::Configuration() {
    panel_.Reconfigure();
}

void UtilityPage::CheckForUpdate() {
    // The check runs synchronously between the two signals, so the busy state is cleared before
    // any failure message is shown.
    emit BusyChanged(true);
    PeriodicChecks checks(app_);
    const bool started = checks.CheckForUpdate();
    emit BusyChanged(false);
    // The companion shows its own messages; one that did not start is said here.
    if (!started) {
        const QString name = QLatin1String(PeriodicChecks::kCompanion);
        QString why = CompanionProblem(app_.ProgramFolder(), name);
        // When no specific problem with the companion is found, the system's text for an
        // executable-format error is given as the reason.
        if (why.isEmpty()) why = QString::fromLocal8Bit(std::strerror(ENOEXEC));
        app_.ShowMessage(
            app_.FormatText(kNotStarted, QDir::toNativeSeparators(app_.ProgramFolder() + name),
                            why),
            mb::kIconError);
    }
}

void UtilityPage::BandLimits() {
    auto range = [this]() -> std::pair<int, int> {
        // The range is computed only when the dialog calls it, from the first receive range the
        // rig link reports, mapped through ModelTuningRange.
        const auto [start, end] = panel_.Connection().Link().FirstRxRange();
        return ModelTuningRange(start, end);
    };
    LimitsDialog dialog(app_, panel_.Bands(), panel_.State(), range, [this] { panel_.Refresh(); });
    // The dialog's result is not looked at; Changed is emitted either way so listeners read the
    // limits again.
    app_.Dialogs().Run(dialog, 0);
    emit panel_.Changed();
}

void UtilityPage::Backup() {
    backup_->Backup();
}

void UtilityPage::Restore() {
    backup_->Restore();
}

void UtilityPage::Startup() {
    StartupDialog model(app_);
    app_.Dialogs().Run(model, kDialogRejected);
}

bool UtilityPage::ToolWindowOn(ToolWindow window) const {
    // A key missing from the profile reads as 1, so each tool window counts as on until it is
    // switched off.
    return app_.Ini().GetInt(kSetup, QString::fromLatin1(kToolKeys[window]), 1) != 0;
}

void UtilityPage::SetToolWindow(ToolWindow window, bool on) {
    // The profile is written before the panel state and the signal, so a listener reacting to
    // ToolWindowSwitched reads the new stored value.
    app_.Ini().WriteInt(kSetup, QString::fromLatin1(kToolKeys[window]), on ? 1 : 0);
    // Any window other than kAudioRecorder and kPtt sets showCustomKey.
    PanelState& s = panel_.State();
    (window == kAudioRecorder ? s.showAudioRecorder
     : window == kPtt         ? s.showPtt
                              : s.showCustomKey) = on;
    emit ToolWindowSwitched(window, on);
}

void UtilityPage::ResetWindowPosition() {
    // Any answer but Yes leaves everything as it was.
    if (app_.ShowText(kResetQuestion, mb::kYesNo | mb::kIconQuestion) != IDYES) return;
    app_.WriteProfileInt(QStringLiteral("CurrentSet"), QStringLiteral("ResetPosition"), 2);
    app_.ShowText(kRestartNotice, mb::kIconInformation);
    // The restart request is set, the restart started and the panel closed only after the profile
    // value is written and the notice has been shown.
    panel_.SetRestartRequest(1);
    app_.Restart();
    panel_.Exit();
}

void UtilityPage::Print(bool split, bool skeds, bool bandLimits) {
    prints_->Print(split, skeds, bandLimits);
}

}  // namespace olvane
