/*
 * Shows a MemoryPage on the Memories tab: a checkable Memory Mode button beside the bank and
 * channel combo boxes. The model's Changed signal runs ShowState, which copies the mode, the
 * lists, the selections and the enabled states from the model. Clicks and picks are forwarded as
 * list positions. Showing the page calls FirstShowing, which fills the lists on the first show
 * only and then emits Changed.
 */
#include "CMem.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "base/Services.h"
#include "base/widgets/CToolTipLoc.h"
#include "base/widgets/NamedControl.h"
#include "base/widgets/Translation.h"
#include "lists/widgets/ListChoice.h"
#include "memories/MemoryPage.h"

namespace olvane {

CMem::CMem(MemoryPage& model, Services& app, QWidget* parent)
    : QWidget(parent),
      model_(model),
      memoryMode_(NamedControl<QPushButton>(this, 1168, QStringLiteral("Memory Mode"))),
      banks_(NamedControl<QComboBox>(this, 1205)),
      channels_(NamedControl<QComboBox>(this, 1206)) {
    setObjectName(QStringLiteral("146"));
    memoryMode_->setCheckable(true);
    // The toggle's on image: the pressed look, in a colour of its own.
    memoryMode_->setStyleSheet(QStringLiteral("QPushButton:checked { color: red; }"));
    banks_->setMinimumWidth(80);
    channels_->setMinimumWidth(80);

    auto* layout = new QGridLayout(this);
    // The toggle spans both rows, beside the label row and the combo row.
    layout->addWidget(memoryMode_, 0, 0, 2, 1);
    layout->addWidget(new QLabel(QStringLiteral("Memory Bank"), this), 0, 1);
    layout->addWidget(banks_, 1, 1);
    layout->addWidget(new QLabel(QStringLiteral("Memory"), this), 0, 2);
    layout->addWidget(channels_, 1, 2);
    // The empty stretch column and row keep the controls packed at the top left.
    layout->setColumnStretch(3, 1);
    layout->setRowStretch(2, 1);

    auto* tips = new CToolTipLoc(this, app);
    tips->AddTool(memoryMode_, QStringLiteral("Switch VFO/Memory"));
    TranslateWindow(this, app.Language());

    connect(&model_, &MemoryPage::Changed, this, &CMem::ShowState);
    // clicked passes the button's new check state as the on argument.
    connect(memoryMode_, &QPushButton::clicked, &model_, &MemoryPage::SwitchMemoryMode);
    // activated fires only on user picks, and its index is the list position that ChooseBank
    // expects.
    connect(banks_, &QComboBox::activated, &model_, &MemoryPage::ChooseBank);
    connect(channels_, &QComboBox::activated, &model_, &MemoryPage::ChooseChannel);
    ShowState();
}

void CMem::showEvent(QShowEvent* event) {
    // The base handler runs first. Every later show still calls FirstShowing, which returns at
    // once after the first.
    QWidget::showEvent(event);
    model_.FirstShowing();
}

void CMem::ShowState() {
    memoryMode_->setChecked(model_.MemoryMode());
    // A selection of -1 shows no current entry.
    ShowChoices(banks_, model_.Banks(), model_.SelectedBank());
    banks_->setEnabled(model_.BanksEnabled());
    ShowChoices(channels_, model_.Channels(), model_.SelectedChannel());
    channels_->setEnabled(model_.ChannelsEnabled());
}

}  // namespace olvane
