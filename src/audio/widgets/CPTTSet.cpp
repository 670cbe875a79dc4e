/*
 * The PTT configuration window. Build creates and lays out the controls; the constructor then adds
 * tooltips, translates the window and wires the signals. Like the other settings windows, it never
 * keeps values of its own. Collect writes the controls into the PttSetDialog's fields, with the
 * port going through TypePort. The model acts, and Show rewrites every control and sets each one's
 * enabled state from Enabled(id). OK asks PressOk and, on refusal, moves the focus to
 * FocusControl.
 */
#include "CPTTSet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/Services.h"
#include "base/widgets/CToolTipLoc.h"
#include "base/widgets/FormRows.h"
#include "base/widgets/NamedControl.h"
#include "base/widgets/Translation.h"
#include "panel/PttSetDialog.h"

namespace olvane {

CPTTSet::CPTTSet(PttSetDialog& model, Services& app, QWidget* parent)
    : QDialog(parent), model_(model) {
    setWindowTitle(QString::fromLatin1(PttSetDialog::kCaption));
    Build();
    auto* tips = new CToolTipLoc(this, app);
    const struct {
        QWidget* control;
        const char* text;
    } table[] = {
        {viaCat_,
         "Check for enable PTT command via software CAT ( only if your RTX support this future)"},
        {port_, "Port for PTT Control"},
        {pin_, "PIN of the PORT for the PTT control"},
        {copyOn_, "Command for switch PTT ON"},
        {copyOff_, "Command for switch PTT OFF"},
        {front_, "Keep in front key PTT"},
        {key_, "Select the key for PTT"},
        {tune_, "Time in second for the tune"},
        {timeout_,
         "Seconds of transmission after which the program switches to receive (0 = never)"},
    };
    for (const auto& tip : table) tips->AddTool(tip.control, QString::fromLatin1(tip.text));
    TranslateWindow(this, app.Language());

    // Checking PTT via CAT changes which controls the model enables, so Show runs after the call
    // to apply Enabled to each control.
    connect(viaCat_, &QCheckBox::clicked, this, [this](bool on) {
        Collect();
        model_.CheckViaCat(on);
        Show();
    });
    // activated fires only on a user's choice, not when Show clears and refills the list or sets
    // its index, so Show cannot trigger ChoosePort again.
    connect(port_, &QComboBox::activated, this, [this](int index) {
        Collect();
        model_.ChoosePort(index);
        Show();
    });
    connect(ok_, &QPushButton::clicked, this, &CPTTSet::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    Show();
}

void CPTTSet::Build() {
    viaCat_ = NamedControl<QCheckBox>(this, PttSetDialog::kViaCat,
                                      QStringLiteral("PTT via CAT ( if supported )"));
    port_ = NamedControl<QComboBox>(this, PttSetDialog::kPort);
    // The port list is editable with NoInsert, so a typed path stays in the edit field without
    // being added to the list; Collect hands it to the model through TypePort.
    port_->setEditable(true);
    port_->setInsertPolicy(QComboBox::NoInsert);
    port_->setMinimumContentsLength(24);
    pin_ = NamedList(this, PttSetDialog::kPin, PttSetDialog::PinTexts());
    key_ = NamedList(this, PttSetDialog::kKey, PttSetDialog::KeyTexts());
    tune_ = NamedControl<QLineEdit>(this, PttSetDialog::kTune);
    copyOn_ = NamedControl<QLineEdit>(this, PttSetDialog::kCopyOn);
    copyOff_ = NamedControl<QLineEdit>(this, PttSetDialog::kCopyOff);
    front_ = NamedControl<QCheckBox>(this, PttSetDialog::kFront,
                                     QStringLiteral("Key PTT keep in front"));
    timeout_ = NamedControl<QLineEdit>(this, PttSetDialog::kTimeout);
    ok_ = NamedControl<QPushButton>(this, 1, QStringLiteral("OK"));
    ok_->setDefault(true);
    cancel_ = NamedControl<QPushButton>(this, 2, QStringLiteral("Cancel"));
    // With autoDefault off, Cancel does not become the default button when it has the focus, so
    // Return keeps pressing OK.
    cancel_->setAutoDefault(false);

    FormRows rows(this);
    rows.AddWide(viaCat_);
    rows.Add("Serial Port : ", port_);
    rows.Add("PTT Pin : ", pin_);
    rows.Add("Key for PTT :", key_);
    rows.Add("Tune for", tune_, "sec.");
    rows.Add("Switch to receive after", timeout_, "sec.");
    auto* clipboard = new QGroupBox(QStringLiteral("Clipboard"), this);
    auto* clipboardGrid = new QGridLayout(clipboard);
    clipboardGrid->addWidget(new QLabel(QStringLiteral("PTT ON"), clipboard), 0, 0);
    clipboardGrid->addWidget(copyOn_, 0, 1);
    clipboardGrid->addWidget(new QLabel(QStringLiteral("PTT OFF"), clipboard), 1, 0);
    clipboardGrid->addWidget(copyOff_, 1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(front_);
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(rows.Grid());
    layout->addWidget(clipboard);
    layout->addLayout(buttons);
}

void CPTTSet::Collect() {
    // The port is sent as text, not as an index, because the user may have typed a path that is
    // not in the list.
    model_.TypePort(port_->currentText());
    // currentIndex is -1 for a list with no selection, and that value is stored as it is.
    model_.pin = pin_->currentIndex();
    model_.keyIndex = key_->currentIndex();
    model_.tuneSeconds = tune_->text();
    model_.copyOn = copyOn_->text();
    model_.copyOff = copyOff_->text();
    model_.front = front_->isChecked();
    model_.txTimeout = timeout_->text();
}

void CPTTSet::Show() {
    // The port list is rebuilt from the model on every Show, so its entries follow the model's
    // current PortTexts.
    port_->clear();
    port_->addItems(model_.PortTexts());
    port_->setCurrentIndex(model_.PortIndex());
    // viaCat is absent from the rules below, so Show never disables it.
    viaCat_->setChecked(model_.viaCat);
    pin_->setCurrentIndex(model_.pin);
    key_->setCurrentIndex(model_.keyIndex);
    tune_->setText(model_.tuneSeconds);
    copyOn_->setText(model_.copyOn);
    copyOff_->setText(model_.copyOff);
    front_->setChecked(model_.front);
    timeout_->setText(model_.txTimeout);
    const struct {
        QWidget* control;
        PttSetDialog::Control id;
    } rules[] = {{port_, PttSetDialog::kPort},     {pin_, PttSetDialog::kPin},
                 {key_, PttSetDialog::kKey},       {tune_, PttSetDialog::kTune},
                 {copyOn_, PttSetDialog::kCopyOn}, {copyOff_, PttSetDialog::kCopyOff},
                 {front_, PttSetDialog::kFront},   {timeout_, PttSetDialog::kTimeout}};
    for (const auto& rule : rules) rule.control->setEnabled(model_.Enabled(rule.id));
}

void CPTTSet::accept() {
    Collect();
    // A false result from PressOk keeps the window open, and the focus moves to the control the
    // model names, found by its identifier as object name.
    if (!model_.PressOk()) {
        if (QWidget* field = findChild<QWidget*>(QString::number(model_.FocusControl())))
            field->setFocus();
        return;
    }
    QDialog::accept();
}

}  // namespace olvane
