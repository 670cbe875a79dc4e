/*
 * Builds the HrdLog group of the on-air page and ties it to an OnAir model. Clicks, list choices
 * and edits call the model's methods, the model's Changed signal redraws the page through
 * ShowState, and FocusField moves the input focus to an edit. Widgets are created with the model's
 * control numbers, and edits are found again by those numbers through Edit.
 */
#include "COnAir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "base/Services.h"
#include "base/widgets/CToolTipLoc.h"
#include "base/widgets/NamedControl.h"
#include "base/widgets/Translation.h"
#include "onair/OnAir.h"

namespace olvane {

COnAir::COnAir(OnAir& model, Services& app, QWidget* parent) : QWidget(parent), model_(model) {
    auto* tips = new CToolTipLoc(this, app);
    auto* group = new QGroupBox(QStringLiteral("HrdLog"), this);
    enable_ = NamedControl<QCheckBox>(group, OnAir::kEnable, QStringLiteral("Enable OnAir"));
    enableCat_ = NamedControl<QCheckBox>(group, OnAir::kEnableCat, QStringLiteral("Enable Cat"));
    refresh_ = NamedList(group, OnAir::kRefresh, OnAir::RefreshItems());
    auto* sendNow = NamedControl<QPushButton>(group, OnAir::kSendNow, QStringLiteral("Send Now"));
    auto* cluster = NamedControl<QLabel>(group, OnAir::kCluster);
    cluster->setText(QStringLiteral("<a href=\"%1\">DX Cluster</a>")
                         .arg(QString::fromLatin1(OnAir::kClusterPage)));
    cluster->setOpenExternalLinks(true);

    auto* grid = new QGridLayout;
    // One row per text field: the label in column 0 and the edit spanning columns 1 and 2, with
    // its tooltip.
    const struct {
        int control;
        const char* label;
        const char* tip;
    } fields[] = {
        {OnAir::kCall, "Callsign:", "User callsign"},
        {OnAir::kCode, "Code:", "Upload code for HrdLog"},
        {OnAir::kRadio, "Radio:", "Transceiver used (leave blank for automatic choice)"},
        {OnAir::kMode, "Mode:", "Transmission mode (leave blank for automatic choice)"},
    };
    int row = 0;
    for (const auto& f : fields) {
        grid->addWidget(new QLabel(QString::fromLatin1(f.label), group), row, 0);
        QLineEdit* edit = AddEdit(f.control, group);
        grid->addWidget(edit, row++, 1, 1, 2);
        tips->AddTool(edit, QString::fromLatin1(f.tip));
    }
    Edit(OnAir::kCode)->setEchoMode(QLineEdit::Password);
    // The refresh row follows the four fields, with the list in column 1 and the seconds unit in
    // column 2.
    grid->addWidget(new QLabel(QStringLiteral("Refresh:"), group), row, 0);
    grid->addWidget(refresh_, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("S"), group), row++, 2);

    auto* switches = new QHBoxLayout;
    switches->addWidget(enable_);
    switches->addWidget(enableCat_);
    auto* actions = new QHBoxLayout;
    actions->addWidget(cluster);
    actions->addStretch();
    actions->addWidget(sendNow);
    auto* inner = new QVBoxLayout(group);
    inner->addLayout(switches);
    inner->addLayout(grid);
    inner->addLayout(actions);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addStretch();

    tips->AddTool(enable_, QStringLiteral("Enable/Disable On-Air status setting"));
    tips->AddTool(enableCat_, QStringLiteral("Enable/Disable cat interface for HrdLog"));
    tips->AddTool(refresh_, QStringLiteral("Status refresh interval (in seconds)"));
    tips->AddTool(sendNow, QStringLiteral("Send data immediately "));
    tips->AddTool(cluster, QStringLiteral("Open HrdLog DX Cluster page"));
    TranslateWindow(this, app.Language());

    // clicked and activated come only from the user, so ShowState setting the same widgets does
    // not call back into the model.
    connect(enable_, &QCheckBox::clicked, &model_, &OnAir::SetReportsEnabled);
    connect(enableCat_, &QCheckBox::clicked, &model_, &OnAir::SetCatEnabled);
    connect(sendNow, &QPushButton::clicked, &model_, &OnAir::SendNow);
    connect(refresh_, &QComboBox::activated, &model_, &OnAir::ChooseRefresh);
    connect(&model_, &OnAir::Changed, this, &COnAir::ShowState);
    connect(&model_, &OnAir::FocusField, this, [this](int control) {
        if (QLineEdit* edit = Edit(control)) edit->setFocus();
    });
    // Shows the model's state at once, without waiting for the first Changed.
    ShowState();
}

QLineEdit* COnAir::AddEdit(int control, QWidget* parent) {
    auto* edit = NamedControl<QLineEdit>(parent, control);
    // textEdited, unlike textChanged, is not emitted by setText, so ShowState's updates do not
    // loop back into EditField; the setting is written only when editing finishes.
    connect(edit, &QLineEdit::textEdited, this,
            [this, control](const QString& text) { model_.EditField(control, text); });
    connect(edit, &QLineEdit::editingFinished, this,
            [this, control] { model_.LeaveField(control); });
    return edit;
}

QLineEdit* COnAir::Edit(int control) const {
    // Searches all descendants for an object name equal to the control number, e.g. "1021" for the
    // code; null when none matches.
    return findChild<QLineEdit*>(QString::number(control));
}

void COnAir::ShowState() {
    // Keeps the list from emitting signals while its index is set from the model.
    const QSignalBlocker blockRefresh(refresh_);
    enable_->setChecked(model_.ReportsEnabled());
    enableCat_->setChecked(model_.CatEnabled());
    refresh_->setCurrentIndex(model_.RefreshPosition());
    for (int control : {OnAir::kCall, OnAir::kCode, OnAir::kRadio, OnAir::kMode}) {
        QLineEdit* edit = Edit(control);
        // A focused edit is left alone so that typing is not overwritten, and an equal text is not
        // set again, since that would move the cursor to the end.
        if (edit && !edit->hasFocus() && edit->text() != model_.Field(control))
            edit->setText(model_.Field(control));
    }
}

}  // namespace olvane
