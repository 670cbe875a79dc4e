/*
 * Builds the Utility page's widgets and wires each one to UtilityPage, which does the work. Eight
 * buttons, three print choices and three tool window switches are created as named controls, laid
 * out in a four-column grid, given tooltips and translated. Then their signals are connected, the
 * page's busy signal is set to drive the wait cursor, and the switches are loaded from the stored
 * options. switches_ is kept in ToolWindow order, so one index reaches both a checkbox and the
 * matching UtilityPage call.
 */
#include "CUtility.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/Services.h"
#include "base/widgets/CToolTipLoc.h"
#include "base/widgets/NamedControl.h"
#include "base/widgets/Translation.h"
#include "utility/UtilityPage.h"

namespace olvane {

CUtility::CUtility(UtilityPage& page, Services& app, QWidget* parent)
    : QWidget(parent), page_(page) {
    setObjectName(QStringLiteral("152"));  // its controls' identifiers recur in other windows
    auto button = [this](int id, const char* caption) {
        auto* b = NamedControl<QPushButton>(this, id, QString::fromLatin1(caption));
        b->setAutoDefault(false);
        return b;
    };
    QPushButton* configuration = button(kConfiguration, "Configuration");
    QPushButton* update = button(kCheckForUpdate, "Check for update");
    QPushButton* limits = button(kBandLimits, "Configure band and mode limits");
    QPushButton* backup = button(kBackup, "Backup");
    QPushButton* restore = button(kRestore, "Restore");
    QPushButton* startup = button(kStartup, "Startup");
    QPushButton* print = button(kPrint, "Print");
    QPushButton* reset = button(kResetPosition, "Reset Window Position");
    auto* printSplit = NamedControl<QCheckBox>(this, kPrintSplit, QStringLiteral("Split"));
    auto* printSkeds = NamedControl<QCheckBox>(this, kPrintSkeds, QStringLiteral("Skeds"));
    auto* printLimits = NamedControl<QCheckBox>(this, kPrintLimits, QStringLiteral("Band Limits"));
    // switches_ is indexed by UtilityPage::ToolWindow, not by control identifier, so ShowSwitches
    // and the toggle handlers can pass the index straight to the page.
    switches_[UtilityPage::kAudioRecorder] =
        NamedControl<QCheckBox>(this, kAudioRecorder, QStringLiteral("Audio Rec."));
    switches_[UtilityPage::kPtt] = NamedControl<QCheckBox>(this, kPtt, QStringLiteral("PTT"));
    switches_[UtilityPage::kCustomKeys] =
        NamedControl<QCheckBox>(this, kCustomKeys, QStringLiteral("Custom Key"));

    auto* backupGroup = new QGroupBox(QStringLiteral("Backup"), this);
    auto* backupLayout = new QHBoxLayout(backupGroup);
    backupLayout->addWidget(backup);
    backupLayout->addWidget(restore);
    auto* printGroup = new QGroupBox(QStringLiteral("Prints"), this);
    auto* printLayout = new QVBoxLayout(printGroup);
    for (QWidget* w : {static_cast<QWidget*>(printSplit), static_cast<QWidget*>(printSkeds),
                       static_cast<QWidget*>(printLimits), static_cast<QWidget*>(print)})
        printLayout->addWidget(w);

    // Column 0 holds four buttons. Column 1 holds the backup group over rows 0 and 1, and column 2
    // the print group over rows 0 to 3. Column 3 holds the three switches above the reset button.
    auto* grid = new QGridLayout(this);
    grid->addWidget(configuration, 0, 0);
    grid->addWidget(update, 1, 0);
    grid->addWidget(limits, 2, 0);
    grid->addWidget(startup, 3, 0);
    grid->addWidget(backupGroup, 0, 1, 2, 1);
    grid->addWidget(printGroup, 0, 2, 4, 1);
    grid->addWidget(switches_[0], 0, 3);
    grid->addWidget(switches_[1], 1, 3);
    grid->addWidget(switches_[2], 2, 3);
    grid->addWidget(reset, 3, 3);
    // The empty fifth row takes the spare height, which keeps the controls at the top.
    grid->setRowStretch(4, 1);

    auto* tips = new CToolTipLoc(this, app);
    const struct {
        QWidget* control;
        int text;
    } table[] = {{configuration, 1018},
                 {update, 154},
                 {limits, 1063},
                 {backup, 1140},
                 {restore, 1141},
                 {startup, 1308},
                 {print, 1116},
                 {switches_[UtilityPage::kAudioRecorder], 1418},
                 {reset, 1421},
                 {switches_[UtilityPage::kPtt], 1419},
                 {switches_[UtilityPage::kCustomKeys], 1529}};
    for (const auto& t : table) tips->AddTool(t.control, t.text);
    TranslateWindow(this, app.Language());

    connect(configuration, &QPushButton::clicked, &page_, &UtilityPage::Configuration);
    // The update button is disabled for the length of the synchronous check and enabled again when
    // the call returns.
    connect(update, &QPushButton::clicked, this, [this, update] {
        update->setEnabled(false);
        page_.CheckForUpdate();
        update->setEnabled(true);
    });
    connect(limits, &QPushButton::clicked, &page_, &UtilityPage::BandLimits);
    connect(backup, &QPushButton::clicked, &page_, &UtilityPage::Backup);
    connect(restore, &QPushButton::clicked, &page_, &UtilityPage::Restore);
    connect(startup, &QPushButton::clicked, &page_, &UtilityPage::Startup);
    connect(reset, &QPushButton::clicked, &page_, &UtilityPage::ResetWindowPosition);
    // The three boxes are read at the moment of the click; their states are not kept anywhere
    // else.
    connect(print, &QPushButton::clicked, this, [this, printSplit, printSkeds, printLimits] {
        page_.Print(printSplit->isChecked(), printSkeds->isChecked(), printLimits->isChecked());
    });
    // These connections exist before ShowSwitches runs, which is why ShowSwitches has to block the
    // switches' signals while it loads the stored options.
    for (int i = 0; i < 3; ++i)
        connect(switches_[i], &QCheckBox::toggled, this, [this, i](bool on) {
            page_.SetToolWindow(static_cast<UtilityPage::ToolWindow>(i), on);
        });
    // The override cursor is a stack: each true pushes a wait cursor and each false pops one, so
    // BusyChanged must come in true/false pairs or the wait cursor stays.
    connect(&page_, &UtilityPage::BusyChanged, this, [](bool busy) {
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    });
    ShowSwitches();
}

void CUtility::ShowSwitches() {
    for (int i = 0; i < 3; ++i) {
        // Without the blocker, setChecked would emit toggled and call SetToolWindow, rewriting the
        // profile and emitting ToolWindowSwitched for a value that did not change.
        const QSignalBlocker blocker(switches_[i]);
        switches_[i]->setChecked(page_.ToolWindowOn(static_cast<UtilityPage::ToolWindow>(i)));
    }
}

}  // namespace olvane
