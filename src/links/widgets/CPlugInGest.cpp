/*
 * The plug-in manager dialog: a list of plug-in names above the name, description and program
 * fields, with Save, Delete, Copy in StartUp and OK. Each button copies the edited fields into the
 * PlugInManager where it needs them, calls it, then redraws the list and fields from it; the
 * manager does all disk work and messages.
 */
#include "CPlugInGest.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/Services.h"
#include "base/widgets/CToolTipLoc.h"
#include "base/widgets/NamedControl.h"
#include "base/widgets/ProgramFields.h"
#include "base/widgets/Translation.h"
#include "links/PlugInManager.h"

namespace olvane {

using PM = PlugInManager;

CPlugInGest::CPlugInGest(PlugInManager& model, Services& app, QWidget* parent)
    : QDialog(parent),
      model_(model),
      list_(NamedControl<QListWidget>(this, PM::kList)),
      name_(NamedControl<QLineEdit>(this, PM::kName)),
      description_(NamedControl<QLineEdit>(this, PM::kDescription)),
      program_(NamedControl<QLineEdit>(this, PM::kProgram)) {
    setWindowTitle(QString::fromLatin1(PM::kCaption));
    auto* browse = NamedControl<QPushButton>(this, PM::kBrowse, QStringLiteral("..."));
    auto* save = NamedControl<QPushButton>(this, PM::kSave, QStringLiteral("Save"));
    auto* remove = NamedControl<QPushButton>(this, PM::kDelete, QStringLiteral("Delete"));
    auto* copy =
        NamedControl<QPushButton>(this, PM::kCopyToStartup, QStringLiteral("Copy in StartUp"));
    auto* ok = NamedControl<QPushButton>(this, 1, QStringLiteral("OK"));

    QGridLayout* fields = ProgramFieldGrid(this, app,
                                           {{{QStringLiteral("Name"), name_},
                                             {QStringLiteral("Description"), description_},
                                             {QStringLiteral("PlugIn/Program"), program_}}},
                                           2, browse);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {save, remove, copy}) buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(ok);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    auto* tips = new CToolTipLoc(this, app);
    // Pairs each control with the number of its localized tooltip text.
    const struct {
        QWidget* control;
        int text;
    } table[] = {{ok, 1156},    {copy, 160},  {remove, 161},       {save, 163},
                 {browse, 164}, {name_, 166}, {description_, 167}, {program_, 168}};
    for (const auto& t : table) tips->AddTool(t.control, t.text);
    TranslateWindow(this, app.Language());

    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        // A cleared list gives -1 and is ignored; a row that is already the model's selection is
        // not selected again, so the typed fields are kept.
        if (row < 0 || row == model_.Selected()) return;
        model_.Select(row);
        ShowFields();
    });
    connect(save, &QPushButton::clicked, this, [this] {
        // Save needs the typed values, so they go into the model first; the control it returns, 0
        // for none, gets the focus.
        TakeFields();
        const int focus = model_.Save();
        ShowList();
        FocusControl(this, focus);
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        // Delete acts on the entry last shown rather than the fields, and afterwards the fields
        // show the model's new first entry.
        TakeFields();
        model_.Delete();
        ShowList();
        ShowFields();
    });
    // The copy uses the entry last shown or saved, so edits not yet saved are not copied.
    connect(copy, &QPushButton::clicked, this, [this] { model_.CopyToStartup(); });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    ShowList();
    ShowFields();
}

void CPlugInGest::TakeFields() {
    model_.Fields() = {name_->text(), description_->text(), program_->text()};
}

void CPlugInGest::ShowList() {
    ShowRows(list_, model_.Names(), model_.Selected());
}

void CPlugInGest::ShowFields() {
    name_->setText(model_.Fields().name);
    description_->setText(model_.Fields().description);
    program_->setText(model_.Fields().path);
}

}  // namespace olvane
