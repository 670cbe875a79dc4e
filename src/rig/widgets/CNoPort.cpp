/*
 * Builds the warning dialog from a NoPortWarning: its text, plus Setup, Exit and Work off line
 * buttons. Each button, and Escape or the close box, asks the warning for a choice. The dialog
 * then ends with that choice, unless the choice is kStayOpen.
 */
#include "CNoPort.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/Services.h"
#include "base/widgets/Translation.h"
#include "rig/NoPortWarning.h"

namespace olvane {

CNoPort::CNoPort(NoPortWarning& warning, Services& app, QWidget* parent)
    : QDialog(parent), warning_(warning), choice_(NoPortWarning::kExit) {
    setWindowTitle(QString::fromLatin1(NoPortWarning::kCaption));
    auto* text = new QLabel(warning.Text(), this);
    text->setObjectName(QStringLiteral("1297"));
    text->setWordWrap(true);
    auto* setup = new QPushButton(QStringLiteral("Setup"), this);
    setup->setObjectName(QStringLiteral("1"));
    // The Setup button exists in every case but is shown only when the warning allows it.
    setup->setVisible(warning.SetupShown());
    auto* exit = new QPushButton(QStringLiteral("Exit"), this);
    exit->setObjectName(QStringLiteral("2"));
    auto* offLine = new QPushButton(QStringLiteral("Work off line"), this);
    offLine->setObjectName(QStringLiteral("1298"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(setup);
    buttons->addWidget(exit);
    buttons->addWidget(offLine);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addLayout(buttons);

    connect(setup, &QPushButton::clicked, this, [this] { Finish(warning_.PressSetup()); });
    connect(exit, &QPushButton::clicked, this, [this] { Finish(warning_.PressExit()); });
    connect(offLine, &QPushButton::clicked, this, [this] { Finish(warning_.PressWorkOffLine()); });
    TranslateWindow(this, app.Language());
    // The label is set again after translating, so it shows the warning's own text rather than
    // anything TranslateWindow put there.
    text->setText(warning.Text());
}

void CNoPort::Finish(int choice) {
    // kStayOpen leaves the dialog open and the recorded choice as it was.
    if (choice == NoPortWarning::kStayOpen) return;
    choice_ = choice;
    done(choice);
}

void CNoPort::reject() {
    // Escape and the close box also go through the warning, so they too can keep the dialog open.
    Finish(warning_.Escape());
}

}  // namespace olvane
