/*
 * Shows one key's description and command in two line edits, filled from a CustomKeyEditor, and
 * writes them back to it on Save. The editor decides validity: when its Save returns 0 the dialog
 * is accepted, otherwise the field it names gets the focus and the dialog stays open. Abort
 * rejects without touching the editor.
 */
#include "CCustomKeyEdit.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/Services.h"
#include "base/widgets/CToolTipLoc.h"
#include "base/widgets/NamedControl.h"
#include "base/widgets/Translation.h"
#include "customkeys/CustomKeys.h"

namespace olvane {

CCustomKeyEdit::CCustomKeyEdit(CustomKeyEditor& model, Services& app, QWidget* parent)
    : QDialog(parent),
      model_(model),
      description_(NamedControl<QLineEdit>(this, CustomKeyEditor::kDescriptionField)),
      command_(NamedControl<QLineEdit>(this, CustomKeyEditor::kCommandField)) {
    setWindowTitle(QStringLiteral("Custom Key Editor"));
    auto* save = NamedControl<QPushButton>(this, 1, QStringLiteral("Save"));
    auto* abort = NamedControl<QPushButton>(this, 2, QStringLiteral("Abort"));
    // Save is the default button, so Enter in either field runs the same checks.
    save->setDefault(true);
    description_->setText(model.description);
    command_->setText(model.command);

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Description :"), description_);
    fields->addRow(QStringLiteral("Command :"), command_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(abort);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    auto* tips = new CToolTipLoc(this, app);
    tips->AddTool(description_, QStringLiteral("Description"));
    tips->AddTool(command_, QStringLiteral("Write command in hexadecimal (Ex. FEFE70E007B0FD)"));
    TranslateWindow(this, app.Language());

    connect(save, &QPushButton::clicked, this, [this] {
        // Both fields are copied into the editor on every attempt, so after a refused save the
        // editor still holds the typed text.
        model_.description = description_->text();
        model_.command = command_->text();
        const int field = model_.Save();
        if (field == 0) {
            accept();
            return;
        }
        // Any nonzero result other than the description field focuses the command field.
        QLineEdit* edit = field == CustomKeyEditor::kDescriptionField ? description_ : command_;
        edit->setFocus();
    });
    connect(abort, &QPushButton::clicked, this, &QDialog::reject);
}

}  // namespace olvane
