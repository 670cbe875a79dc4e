/*
 * Builds a two-button dialog that writes the user's choice into the BandStackingChoice it was
 * given and then closes as accepted; the caller reads the choice once the dialog returns.
 */
#include "CBandStacking.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "base/Services.h"
#include "base/widgets/CToolTipLoc.h"
#include "base/widgets/NamedControl.h"
#include "base/widgets/Translation.h"
#include "lists/BandStacking.h"

namespace olvane {

CBandStacking::CBandStacking(BandStackingChoice& choice, Services& app, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("297"));
    setWindowTitle(QStringLiteral("Band Stacking"));
    auto* recall = NamedControl<QPushButton>(this, 1281, QStringLiteral("Recall"));
    auto* save = NamedControl<QPushButton>(this, 1282, QStringLiteral("Save"));
    // Neither button becomes the default, so Enter does not pick Recall or Save by itself.
    recall->setAutoDefault(false);
    save->setAutoDefault(false);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(recall);
    layout->addWidget(save);

    auto* tips = new CToolTipLoc(this, app);
    tips->AddTool(recall, QStringLiteral("Recall frequency and operating mode."));
    tips->AddTool(save, QStringLiteral("Save frequency and operating mode."));
    TranslateWindow(this, app.Language());

    // This is set before any click, so Escape or the close box leave kCancel. The lambdas hold
    // choice by reference, so it must outlive the dialog.
    choice.choice = BandStackingChoice::kCancel;
    connect(recall, &QPushButton::clicked, this, [this, &choice] {
        choice.choice = BandStackingChoice::kRecall;
        accept();
    });
    connect(save, &QPushButton::clicked, this, [this, &choice] {
        choice.choice = BandStackingChoice::kSave;
        accept();
    });
}

}  // namespace olvane
