/*
 * Puts a StartupDialog model on screen: a list of program descriptions plus description, program
 * and command-line fields. Choosing a row selects it in the model and reloads the fields. Each
 * button first copies the fields into the model and then calls it. Save and Delete then rebuild
 * the list, and OK and Abort close the dialog only when the model's outcome says close. Overriding
 * reject sends Escape and the close box through the same Abort path as the Abort button.
 */
#include "CStartup.h"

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
#include "lists/StartupDialog.h"

namespace olvane {

using SD = StartupDialog;

CStartup::CStartup(StartupDialog& model, Services& app, QWidget* parent)
    : QDialog(parent),
      model_(model),
      list_(NamedControl<QListWidget>(this, SD::kList)),
      description_(NamedControl<QLineEdit>(this, SD::kDescription)),
      program_(NamedControl<QLineEdit>(this, SD::kProgram)),
      commandLine_(NamedControl<QLineEdit>(this, SD::kCommandLine)) {
    setWindowTitle(QString::fromLatin1(SD::kCaption));
    auto* browse = NamedControl<QPushButton>(this, SD::kBrowse, QStringLiteral("..."));
    auto* save = NamedControl<QPushButton>(this, SD::kSave, QStringLiteral("Save"));
    auto* remove = NamedControl<QPushButton>(this, SD::kDelete, QStringLiteral("Delete"));
    auto* ok = NamedControl<QPushButton>(this, 1, QStringLiteral("OK"));
    auto* abort = NamedControl<QPushButton>(this, SD::kAbort, QStringLiteral("Abort"));
    // Enter in a line edit presses OK, so it also goes through model_.Ok().
    ok->setDefault(true);

    QGridLayout* fields = ProgramFieldGrid(this, app,
                                           {{{QStringLiteral("Description"), description_},
                                             {QStringLiteral("Program"), program_},
                                             {QStringLiteral("Command Line"), commandLine_}}},
                                           1, browse);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {save, remove}) buttons->addWidget(b);
    buttons->addStretch();
    for (QPushButton* b : {ok, abort}) buttons->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    auto* tips = new CToolTipLoc(this, app);
    const struct {
        QWidget* control;
        int text;
    } table[] = {{list_, 1311},        {description_, 1312}, {program_, 1313},
                 {commandLine_, 1314}, {save, 1317},         {remove, 1316},
                 {ok, 1315},           {browse, 1318},       {abort, 1089}};
    for (const auto& t : table) tips->AddTool(t.control, t.text);
    TranslateWindow(this, app.Language());

    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        // A row change that only echoes the model's selection, such as one made while ShowList
        // re-selects the current row, is ignored. Otherwise ShowFields would overwrite what the
        // user typed.
        if (row == model_.Selected()) return;
        model_.Select(row);
        ShowFields();
    });
    connect(save, &QPushButton::clicked, this, [this] {
        // The model saves the text currently in the fields.
        TakeFields();
        const SD::Outcome outcome = model_.Save();
        // The descriptions may have changed, so the list is rebuilt. The outcome then names the
        // control that gets the focus.
        ShowList();
        FocusControl(this, outcome.focus);
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        TakeFields();
        model_.Delete();
        ShowList();
    });
    connect(ok, &QPushButton::clicked, this, [this] {
        TakeFields();
        // When the model's outcome does not say close, the dialog stays open with the fields as
        // typed.
        if (model_.Ok().close) accept();
    });
    // The pointer to the virtual reject reaches the override, so the Abort button takes the same
    // path as Escape and the close box.
    connect(abort, &QPushButton::clicked, this, &CStartup::reject);
    ShowList();
    ShowFields();
}

void CStartup::TakeFields() {
    // The braced values go by position, so they follow the order description, path, command line
    // of the model's fields.
    model_.Fields() = {description_->text(), program_->text(), commandLine_->text()};
}

void CStartup::ShowList() {
    ShowRows(list_, model_.Descriptions(), model_.Selected());
}

void CStartup::ShowFields() {
    description_->setText(model_.Fields().description);
    program_->setText(model_.Fields().path);
    commandLine_->setText(model_.Fields().commandLine);
}

void CStartup::reject() {
    TakeFields();
    // Only when the model's Abort outcome says close does the dialog end. Otherwise Escape and the
    // close box leave it open.
    if (model_.Abort().close) QDialog::reject();
}

}  // namespace olvane
