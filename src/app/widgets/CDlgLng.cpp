/*
 * Language window over a LanguageChooser: it shows the chooser's entries, and on "Ok" passes the
 * chosen index back. It closes only when the chooser accepts the choice, while "Abort" closes
 * without selecting anything.
 */
#include "CDlgLng.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/Application.h"
#include "app/LanguageChooser.h"
#include "base/widgets/Translation.h"

namespace olvane {

CDlgLng::CDlgLng(LanguageChooser& chooser, COlvaneApp& app, QWidget* parent)
    : QDialog(parent), chooser_(chooser), list_(new QComboBox(this)) {
    setWindowTitle(QString::fromLatin1(LanguageChooser::kCaption));
    // The object names are the controls' identifiers, which TranslateWindow uses to find their
    // texts.
    list_->setObjectName(QStringLiteral("1003"));
    list_->addItems(chooser.Entries());
    // Opens on the chooser's current selection.
    list_->setCurrentIndex(chooser.Selected());
    list_->setMinimumWidth(220);

    auto* ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setObjectName(QStringLiteral("1004"));
    ok->setDefault(true);
    auto* abort = new QPushButton(QStringLiteral("Abort"), this);
    abort->setObjectName(QStringLiteral("1000"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(abort);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Select language"), this));
    layout->addWidget(list_);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &CDlgLng::OnOk);
    connect(abort, &QPushButton::clicked, this, &QDialog::reject);
    // Runs after every control exists, so all their texts get translated.
    TranslateWindow(this, app.Language());
}

void CDlgLng::OnOk() {
    chooser_.Select(list_->currentIndex());
    // When Accept refuses the choice, the window stays open.
    if (chooser_.Accept()) accept();
}

}  // namespace olvane
