/*
 * Shows a SplitList on the Split tab: a combo box of stored splits, the description, offset, mode
 * and filter fields, and a column of buttons. Data runs both ways through model_.Fields(). Before
 * each model action, TakeFields copies the widgets into it. The model's Changed signal runs
 * ShowState, which copies it back and refills the combo boxes. Actions that return a field code
 * pass it to Focus, which moves the keyboard focus. The model's Busy signal turns the wait cursor
 * on and off.
 */
#include "CSplit.h"

#include "ListChoice.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "base/Services.h"
#include "base/widgets/CToolTipLoc.h"
#include "base/widgets/NamedControl.h"
#include "base/widgets/Translation.h"
#include "controls/widgets/CNumEdit.h"
#include "lists/SplitList.h"

namespace olvane {

CSplit::CSplit(SplitList& model, Services& app, QWidget* parent)
    : QWidget(parent),
      model_(model),
      list_(NamedControl<QComboBox>(this, 1069)),
      delete_(NamedControl<QPushButton>(this, 1039, QStringLiteral("Delete Split"))),
      new_(NamedControl<QPushButton>(this, 1040, QStringLiteral("New Split"))),
      save_(NamedControl<QPushButton>(this, 1041, QStringLiteral("Save Split"))),
      activate_(NamedControl<QPushButton>(this, 1038, QStringLiteral("Active Split"))),
      description_(NamedControl<QLineEdit>(this, 1068)),
      offset_(NamedControl<CNumEdit>(this, 1025, SplitList::kOffsetDigits)),
      mode_(NamedControl<QComboBox>(this, 1027)),
      filter_(NamedControl<QComboBox>(this, 1037)) {
    setObjectName(QStringLiteral("144"));
    list_->setMinimumWidth(220);
    offset_->setMinimumWidth(120);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("List Split"), this), 0, 0);
    fields->addWidget(list_, 0, 1, 1, 3);
    fields->addWidget(new QLabel(QStringLiteral("Description"), this), 1, 0);
    fields->addWidget(description_, 1, 1, 1, 3);
    fields->addWidget(new QLabel(QStringLiteral("Split"), this), 2, 0);
    auto* offset = new QHBoxLayout;
    offset->addWidget(offset_);
    offset->addWidget(new QLabel(QStringLiteral("Hz"), this));
    fields->addLayout(offset, 2, 1);
    fields->addWidget(new QLabel(QStringLiteral("Mode"), this), 3, 0);
    fields->addWidget(mode_, 3, 1);
    fields->addWidget(new QLabel(QStringLiteral("Filter"), this), 3, 2);
    fields->addWidget(filter_, 3, 3);

    auto* buttons = new QVBoxLayout;
    // Fixes the button column's order from top to bottom, whatever the order of the members.
    for (QPushButton* button : {activate_, save_, new_, delete_}) buttons->addWidget(button);
    buttons->addStretch();

    auto* layout = new QHBoxLayout(this);
    // Stretch factor 1 gives the field grid all the extra width, so the button column keeps its
    // natural size.
    layout->addLayout(fields, 1);
    layout->addLayout(buttons);

    SetToolTips(app);
    TranslateWindow(this, app.Language());
    Connect();
    ShowState();
}

void CSplit::SetToolTips(Services& app) {
    auto* tips = new CToolTipLoc(this, app);
    const struct {
        QWidget* control;
        const char* text;
    } table[] = {
        {list_, "List of memorised splits"},
        {delete_, "Cancel the selected split"},
        {new_, "Reset all fields to enter a new split"},
        {save_, "Save the current split"},
        {activate_, "Activate the Split with the indicated values"},
        {description_, "Description of the split"},
        {mode_, "Select operating mode"},
        {filter_, "IF filter selection"},
    };
    // The CToolTipLoc is parented to the page and lives as long as it. Each call creates another
    // one, so this runs only once, from the constructor.
    for (const auto& tip : table) tips->AddTool(tip.control, QString::fromLatin1(tip.text));
}

void CSplit::Connect() {
    connect(&model_, &SplitList::Changed, this, &CSplit::ShowState);
    connect(&model_, &SplitList::Busy, this, [](bool busy) {
        // Qt keeps override cursors on a stack. Each Busy(true) needs exactly one Busy(false), or
        // the wait cursor stays.
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    });
    // activated fires only on a user's pick, not on the setCurrentIndex calls made by ShowChoices,
    // so re-showing the list never calls Choose.
    connect(list_, &QComboBox::activated, &model_, &SplitList::Choose);
    // The other fields keep what the user typed while the list follows the description.
    connect(description_, &QLineEdit::textEdited, this, [this](const QString& text) {
        // textEdited is not emitted by setText, so the ShowState that the model triggers cannot
        // loop back here.
        TakeFields();
        model_.TypeDescription(text);
    });
    // There is no TakeFields here: the model's new split replaces whatever is on screen.
    connect(new_, &QPushButton::clicked, this, [this] { Focus(model_.NewSplit()); });
    connect(save_, &QPushButton::clicked, this, [this] {
        // The model stores what is on screen, not what it last showed.
        TakeFields();
        Focus(model_.StoreSplit());
    });
    connect(delete_, &QPushButton::clicked, this, [this] {
        TakeFields();
        model_.DeleteSplit();
    });
    connect(activate_, &QPushButton::clicked, this, [this] {
        TakeFields();
        Focus(model_.ActivateSplit());
    });
}

void CSplit::ShowState() {
    const SplitFields& f = model_.Fields();
    // ShowChoices rebuilds the items only when they differ, and blocks signals throughout.
    ShowChoices(list_, model_.Descriptions(), model_.Selected());
    QStringList modes;
    // Modes are shown upper-cased but keep their order, so f.mode stays a valid index into both
    // lists.
    for (const QString& mode : model_.Modes()) modes << mode.toUpper();
    ShowChoices(mode_, modes, f.mode);
    ShowChoices(filter_, model_.FilterTexts(), f.filter);
    // setText moves the cursor to the end. While the user types, each keystroke comes back through
    // ShowState, and an unconditional setText would make the cursor jump.
    if (description_->text() != f.description) description_->setText(f.description);
    offset_->SetValue(f.offset);
}

void CSplit::TakeFields() {
    SplitFields& f = model_.Fields();
    f.description = description_->text();
    f.offset = offset_->Value();
    // Mode and filter are stored as combo indexes, which are -1 when a combo is empty.
    f.mode = mode_->currentIndex();
    f.filter = filter_->currentIndex();
}

// Any code other than kDescription or kOffset leaves the focus where it is.
void CSplit::Focus(int field) {
    if (field == SplitList::kDescription) description_->setFocus();
    if (field == SplitList::kOffset) offset_->setFocus();
}

}  // namespace olvane
