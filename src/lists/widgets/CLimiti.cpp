/*
 * Lays out the coverage fields, a band list, the band limit fields and five mode rows of CNumEdit
 * fields, each registered in fields_ under its LimitsDialog field id. The model holds the values.
 * Every button and band change first copies all fields into the model with TakeValues, lets the
 * model act, and then shows its values again with ShowValues, so typed values survive a band
 * switch. The model's outcomes decide whether the dialog closes and which field gets the focus.
 */
#include "CLimiti.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/Services.h"
#include "base/widgets/Translation.h"
#include "controls/widgets/CNumEdit.h"
#include "lists/LimitsDialog.h"

namespace olvane {

using LD = LimitsDialog;

CLimiti::CLimiti(LimitsDialog& model, Services& app, QWidget* parent)
    : QDialog(parent), model_(model), bands_(new QComboBox(this)) {
    setWindowTitle(QString::fromLatin1(LimitsDialog::kCaption));
    bands_->setObjectName(QStringLiteral("1052"));
    // Row r of the list is band r of BandTable, so the list index and the model's band numbers
    // agree.
    for (int r = 0; r < BandTable::kBands; ++r) bands_->addItem(BandTable::ListText(r));

    auto* coverage = new QGroupBox(QStringLiteral("General coverage of RTX"), this);
    auto* cov = new QHBoxLayout(coverage);
    cov->addWidget(new QLabel(QStringLiteral("From"), coverage));
    cov->addWidget(
        AddField(LD::kLowerLimit, QStringLiteral("Limit of lower frequency on the RTX")));
    cov->addWidget(new QLabel(QStringLiteral("Hz   To"), coverage));
    cov->addWidget(
        AddField(LD::kUpperLimit, QStringLiteral("Limit of higher frequency on the RTX")));
    cov->addWidget(new QLabel(QStringLiteral("Hz"), coverage));
    auto* read = new QPushButton(QStringLiteral("Read from RTX"), coverage);
    read->setObjectName(QStringLiteral("1113"));
    cov->addWidget(read);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Band :"), this), 0, 0);
    grid->addWidget(bands_, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("From"), this), 1, 0);
    grid->addWidget(
        AddField(LD::kBandLow, QStringLiteral("Limit of lower frequency for the selected band")), 1,
        1);
    grid->addWidget(
        AddField(LD::kBandHigh, QStringLiteral("Limit of higher frequency for the selected band")),
        1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Low limit Hz"), this), 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("High limit Hz"), this), 2, 2);
    // Each row pairs a mode with its two field ids and the text ids of their tips. A tip id of 0
    // means the fixed CW text below is used instead of a loaded one.
    const struct {
        const char* mode;
        int low, high, lowTip, highTip;
    } rows[] = {{"CW", LD::kCwLow, LD::kCwHigh, 0, 0},
                {"RTTY", LD::kRttyLow, LD::kRttyHigh, 1084, 1085},
                {"LSB", LD::kLsbLow, LD::kLsbHigh, 1078, 1079},
                {"USB", LD::kUsbLow, LD::kUsbHigh, 1080, 1081},
                {"FM", LD::kFmLow, LD::kFmHigh, 1082, 1083}};
    int line = 3;
    for (const auto& r : rows) {
        grid->addWidget(new QLabel(QString::fromLatin1(r.mode), this), line, 0);
        const QString lowTip =
            r.lowTip ? app.LoadText(r.lowTip)
                     : QStringLiteral("Limit of lower frequency for CW mode in the selected band");
        const QString highTip =
            r.highTip
                ? app.LoadText(r.highTip)
                : QStringLiteral("Limit of higher frequency for CW mode in the selected band");
        grid->addWidget(AddField(r.low, lowTip), line, 1);
        grid->addWidget(AddField(r.high, highTip), line, 2);
        ++line;
    }

    auto* save = new QPushButton(QStringLiteral("Save"), this);
    save->setObjectName(QStringLiteral("1"));
    save->setToolTip(QStringLiteral("Save the settings"));
    auto* restore = new QPushButton(QStringLiteral("Restore default"), this);
    restore->setObjectName(QStringLiteral("3"));
    restore->setToolTip(QStringLiteral("Restore the default settings"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("2"));
    cancel->setToolTip(QStringLiteral("discard changes?"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(save);
    buttons->addWidget(restore);
    buttons->addStretch();
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(coverage);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    // The model may keep a band other than the one chosen, so the list is set back to the model's
    // current band before the values are shown. ChooseBand's result names the field to focus.
    connect(bands_, &QComboBox::activated, this, [this](int n) {
        TakeValues();
        const int field = model_.ChooseBand(n);
        bands_->setCurrentIndex(model_.CurrentBand());
        ShowValues();
        Focus(field);
    });
    connect(read, &QPushButton::clicked, this, [this] {
        TakeValues();
        model_.ReadFromRtx();
        ShowValues();
    });
    // The dialog closes only when the model's Save says so. Otherwise the focus goes to the field
    // it names.
    connect(save, &QPushButton::clicked, this, [this] {
        TakeValues();
        const LimitsDialog::Outcome outcome = model_.Save();
        if (outcome.close) accept();
        Focus(outcome.focus);
    });
    connect(restore, &QPushButton::clicked, this, [this] {
        TakeValues();
        model_.RestoreDefault();
        // Restoring the defaults may change the current band, so the list follows the model.
        bands_->setCurrentIndex(model_.CurrentBand());
        ShowValues();
    });
    connect(cancel, &QPushButton::clicked, this, &CLimiti::reject);
    TranslateWindow(this, app.Language());
    // Fills the fields from the model once the layout and the translation are done.
    ShowValues();
}

CNumEdit* CLimiti::AddField(int id, const QString& tooltip) {
    auto* field = new CNumEdit(10, this);
    // TakeValues narrows Value() to int, so this maximum keeps every value within int range.
    field->SetMaximum(INT_MAX);  // the limits are whole Hz in an int
    // The object name is the field id, the same key the field has in fields_.
    field->setObjectName(QString::number(id));
    field->setToolTip(tooltip);
    field->setMinimumWidth(120);
    fields_.insert(id, field);
    return field;
}

void CLimiti::ShowValues() {
    for (auto it = fields_.cbegin(); it != fields_.cend(); ++it)
        it.value()->SetValue(model_.Value(static_cast<LD::Field>(it.key())));
}

void CLimiti::TakeValues() {
    for (auto it = fields_.cbegin(); it != fields_.cend(); ++it)
        model_.SetValue(static_cast<LD::Field>(it.key()), static_cast<int>(it.value()->Value()));
}

void CLimiti::Focus(int field) {
    // fields_.value gives null for an id with no field, so a focus of 0 or any other unknown id
    // does nothing.
    if (CNumEdit* f = fields_.value(field)) f->setFocus();
}

void CLimiti::reject() {
    // Cancel, Escape and the close box all come here. The fields are taken first so the model's
    // Cancel sees what was typed, and the dialog stays open unless the model answers close.
    TakeValues();
    if (model_.Cancel().close) QDialog::reject();
}

}  // namespace olvane
