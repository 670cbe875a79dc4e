/*
 * Asks for a folder through a FolderChoice. The prompt and the starting folder come from the
 * model. The result is written back to the model's folder only on OK, so Cancel leaves the model's
 * folder as it was.
 */
#include "CFolderChooser.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/Application.h"
#include "base/FolderChoice.h"
#include "base/widgets/NamedControl.h"
#include "base/widgets/Translation.h"

namespace olvane {

CFolderChooser::CFolderChooser(FolderChoice& model, COlvaneApp& app, QWidget* parent)
    : QDialog(parent), model_(model), folder_(NamedControl<QLineEdit>(this, kFolderField)) {
    setWindowTitle(COlvaneApp::ProgramTitle());
    auto* prompt = new QLabel(this);
    auto* browse = new QPushButton(QStringLiteral("..."), this);
    auto* ok = NamedControl<QPushButton>(this, 1, QStringLiteral("OK"));
    auto* cancel = NamedControl<QPushButton>(this, 2, QStringLiteral("Cancel"));
    ok->setDefault(true);
    folder_->setMinimumWidth(360);

    auto* field = new QHBoxLayout;
    field->addWidget(folder_);
    field->addWidget(browse);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addLayout(field);
    layout->addLayout(buttons);
    TranslateWindow(this, app.Language());
    // Set after TranslateWindow, so the window's translation does not touch this prompt.
    prompt->setText(model.prompt);  // translated by the caller
    folder_->setText(model.start);

    connect(browse, &QPushButton::clicked, this, [this] {
        const QString folder =
            QFileDialog::getExistingDirectory(this, model_.prompt, folder_->text());
        // An empty result means the system dialog was cancelled, and the field then keeps its
        // text.
        if (!folder.isEmpty()) folder_->setText(folder);
    });
    connect(ok, &QPushButton::clicked, this, &CFolderChooser::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CFolderChooser::accept() {
    // The text is taken exactly as typed, without checking that the folder exists.
    model_.folder = folder_->text();
    QDialog::accept();
}

}  // namespace olvane
