/*
 * Shows a SkedRangeDeletion's two ends in time and date fields. Proceed copies the ends back as
 * whole-minute UTC times and runs the model's Proceed, accepting the dialog only when that returns
 * true. Abort rejects and leaves the model's ends unchanged, because only Proceed copies the
 * fields back.
 */
#include "CSkedsCancella.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "base/Services.h"
#include "base/widgets/NamedControl.h"
#include "base/widgets/Translation.h"
#include "skeds/SkedRangeDeletion.h"

namespace olvane {

namespace {
// Drops seconds and reads the fields as UTC. For example, 23:59 on a chosen date gives 23:59:00
// UTC that day.
QDateTime timeOf(const QDateEdit* date, const QTimeEdit* time) {
    return QDateTime(date->date(), QTime(time->time().hour(), time->time().minute()), Qt::UTC);
}
}  // namespace

CSkedsCancella::CSkedsCancella(SkedRangeDeletion& model, Services& app, QWidget* parent)
    : QDialog(parent),
      model_(model),
      fromTime_(NamedControl<QTimeEdit>(this, 1148)),
      fromDate_(NamedControl<QDateEdit>(this, 1146)),
      toTime_(NamedControl<QTimeEdit>(this, 1149)),
      toDate_(NamedControl<QDateEdit>(this, 1147)) {
    setWindowTitle(QString::fromLatin1(SkedRangeDeletion::kCaption));
    // Hours and minutes only, matching the whole minutes of the stamps.
    for (QTimeEdit* time : {fromTime_, toTime_}) time->setDisplayFormat(QStringLiteral("HH:mm"));
    for (QDateEdit* date : {fromDate_, toDate_}) date->setCalendarPopup(true);
    // Each end is split into its time and date fields, with no conversion of its own.
    fromTime_->setTime(model.from.time());
    fromDate_->setDate(model.from.date());
    toTime_->setTime(model.to.time());
    toDate_->setDate(model.to.date());
    auto* proceed = NamedControl<QPushButton>(this, 1113, QStringLiteral("Proceed"));
    auto* abort = NamedControl<QPushButton>(this, 2, QStringLiteral("Abort"));

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Delete programmed skeds from"), this), 0, 0);
    grid->addWidget(fromTime_, 0, 1);
    grid->addWidget(fromDate_, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Delete programmed skeds to"), this), 1, 0);
    grid->addWidget(toTime_, 1, 1);
    grid->addWidget(toDate_, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(proceed);
    buttons->addWidget(abort);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    TranslateWindow(this, app.Language());
    connect(proceed, &QPushButton::clicked, this, [this] {
        TakeFields();
        // A declined question returns false, which keeps the dialog open so the ends can be
        // changed.
        if (model_.Proceed()) accept();
    });
    // Abort copies nothing back into the model.
    connect(abort, &QPushButton::clicked, this, &QDialog::reject);
}

void CSkedsCancella::TakeFields() {
    model_.from = timeOf(fromDate_, fromTime_);
    model_.to = timeOf(toDate_, toTime_);
}

}  // namespace olvane
