/*
 * Builds the page's eight plug-in buttons and the Config. button, forwards clicks to the
 * PlugInPage, and redraws the buttons from its slots whenever the page signals Changed.
 */
#include "CPlugIn.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QGridLayout>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "base/Services.h"
#include "base/widgets/CToolTipLoc.h"
#include "base/widgets/NamedControl.h"
#include "base/widgets/Translation.h"
#include "links/PlugInPage.h"

namespace olvane {

CPlugIn::CPlugIn(PlugInPage& model, Services& app, QWidget* parent)
    : QWidget(parent), model_(model) {
    auto* tips = new CToolTipLoc(this, app);
    auto* grid = new QGridLayout;
    for (int slot = 0; slot < PlugIns::kSlots; ++slot) {
        auto* button = NamedControl<QPushButton>(this, PlugInPage::kFirstButton + slot);
        button->setMinimumWidth(140);
        // Two buttons per row: slot 5 goes to row 2, column 1.
        grid->addWidget(button, slot / 2, slot % 2);
        buttons_[slot] = button;
        // Registered with no text; ShowSlots later sets each button's tooltip to its description.
        tips->AddTool(button, QString());  // the description, once loaded
        connect(button, &QPushButton::clicked, this, [this, slot] { model_.Click(slot); });
    }
    auto* config =
        NamedControl<QPushButton>(this, PlugInPage::kConfigButton, QStringLiteral("Config."));
    config->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    tips->AddTool(config, 162);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addWidget(config, 0, Qt::AlignRight);
    TranslateWindow(this, app.Language());

    connect(config, &QPushButton::clicked, this, [this] { model_.Configure(); });
    // Connected before the load, so the Changed emitted by LoadPlugIns already redraws the
    // buttons; the ShowSlots call after it draws them once more.
    connect(&model_, &PlugInPage::Changed, this, &CPlugIn::ShowSlots);
    model_.LoadPlugIns();
    ShowSlots();
}

void CPlugIn::ShowSlots() {
    QFileIconProvider icons;
    for (int slot = 0; slot < PlugIns::kSlots; ++slot) {
        const PlugInPage::Slot& s = model_.Slots()[slot];
        QPushButton* button = buttons_[slot];
        button->setText(s.caption);
        button->setToolTip(s.tooltip);
        // A free slot gets no icon and is hidden; a used one takes the system icon of its program
        // file.
        button->setIcon(s.Visible() ? icons.icon(QFileInfo(s.path)) : QIcon());
        button->setVisible(s.Visible());
    }
}

}  // namespace olvane
