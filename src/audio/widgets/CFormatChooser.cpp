/*
 * Shows the formats of a FormatChooser in two lists, one holding only the tag name and one holding
 * the attributes to choose from. OK hands the selected attribute's index back through Choose.
 */
#include "CFormatChooser.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "audio/FormatChooser.h"
#include "base/Services.h"
#include "base/widgets/NamedControl.h"
#include "base/widgets/Translation.h"

namespace olvane {

CFormatChooser::CFormatChooser(FormatChooser& model, Services& app, QWidget* parent)
    : QDialog(parent), model_(model) {
    setWindowTitle(model.Title());
    auto* tag = NamedList(this, 1001, {model.TagName()});
    attributes_ = NamedList(this, 1002, model.Attributes());
    // A CurrentIndex below zero, meaning no current format, selects the first attribute instead.
    attributes_->setCurrentIndex(std::max(0, model.CurrentIndex()));
    auto* ok = NamedControl<QPushButton>(this, 1, QStringLiteral("OK"));
    ok->setDefault(true);
    // With no formats, OK starts disabled, so its button cannot reach accept.
    ok->setEnabled(!model.Formats().isEmpty());
    auto* cancel = NamedControl<QPushButton>(this, 2, QStringLiteral("Cancel"));

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Format :"), this), 0, 0);
    grid->addWidget(tag, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Attributes :"), this), 1, 0);
    grid->addWidget(attributes_, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &CFormatChooser::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    TranslateWindow(this, app.Language());
    // The title is set again after translation so that TranslateWindow cannot replace the model's
    // title.
    setWindowTitle(model.Title());  // already in the user's language
}

void CFormatChooser::accept() {
    // currentIndex is -1 when the attribute list is empty.
    model_.Choose(attributes_->currentIndex());
    QDialog::accept();
}

}  // namespace olvane
