/*
 * Shows a small modal dialog with two buttons and writes the user's pick into a caller-owned
 * VfoChoice: 1 for VFO A, 2 for VFO B. Each button then accepts the dialog.
 */
#include "CSceltaVFO.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "panel/VfoChoice.h"

namespace olvane {

CSceltaVFO::CSceltaVFO(VfoChoice& choice, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QString::fromLatin1(VfoChoice::kCaption));
    auto* a = new QPushButton(QStringLiteral("VFO A"), this);
    a->setObjectName(QStringLiteral("1031"));
    auto* b = new QPushButton(QStringLiteral("VFO B"), this);
    b->setObjectName(QStringLiteral("1032"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(a);
    buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QString::fromLatin1(VfoChoice::kText), this));
    layout->addLayout(buttons);
    // Cleared first, so a dialog closed without pressing either button leaves 0.
    choice.choice = 0;
    // The lambdas hold the VfoChoice by reference, so it has to outlive any click on these
    // buttons.
    connect(a, &QPushButton::clicked, this, [this, &choice] {
        choice.choice = 1;
        accept();
    });
    connect(b, &QPushButton::clicked, this, [this, &choice] {
        choice.choice = 2;
        accept();
    });
}

}  // namespace olvane
