/*
 * Shows a SkedRecurrence's interval, end date and weekdays. On Generate it copies them back into
 * the model, runs Generate, and then either closes or focuses the field the model refused. The
 * interval and end controls are numbered with the model's Field values, which is how Outcome.focus
 * maps to a widget. Abort rejects without touching the model, because only Generate copies the
 * fields back.
 */
#include "CSkedRicorsivo.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/Services.h"
#include "base/widgets/CToolTipLoc.h"
#include "base/widgets/NamedControl.h"
#include "base/widgets/Translation.h"
#include "skeds/SkedRecurrence.h"

namespace olvane {

CSkedRicorsivo::CSkedRicorsivo(SkedRecurrence& model, Services& app, QWidget* parent)
    : QDialog(parent),
      model_(model),
      interval_(NamedControl<QLineEdit>(this, SkedRecurrence::kInterval, model.interval)),
      end_(NamedControl<QDateEdit>(this, SkedRecurrence::kEndDate, model.end.date())) {
    setWindowTitle(QString::fromLatin1(SkedRecurrence::kCaption));
    end_->setCalendarPopup(true);
    interval_->setMaximumWidth(60);
    // Monday first, matching kWeekdayBoxes and model.weekdays index for index.
    static constexpr const char* kDays[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                            "Friday", "Saturday", "Sunday"};
    auto* days = new QGridLayout;
    for (int d = 0; d < 7; ++d) {
        weekdays_[d] = NamedControl<QCheckBox>(this, SkedRecurrence::kWeekdayBoxes[d],
                                               QString::fromLatin1(kDays[d]));
        weekdays_[d]->setChecked(model.weekdays[d]);
        // Four columns: Monday to Thursday on row 0, and Friday to Sunday on row 1.
        days->addWidget(weekdays_[d], d / 4, d % 4);
    }
    auto* generate = NamedControl<QPushButton>(this, 1, QStringLiteral("Generate"));
    auto* abort = NamedControl<QPushButton>(this, 2, QStringLiteral("Abort"));
    auto* tips = new CToolTipLoc(this, app);
    tips->AddTool(generate, 1335);
    tips->AddTool(abort, 1319);

    auto* repeat = new QHBoxLayout;
    repeat->addWidget(new QLabel(QStringLiteral("Repeat this sked each"), this));
    repeat->addWidget(interval_);
    repeat->addWidget(new QLabel(QStringLiteral("days up to "), this));
    repeat->addWidget(end_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(generate);
    buttons->addWidget(abort);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(repeat);
    layout->addLayout(days);
    layout->addLayout(buttons);

    TranslateWindow(this, app.Language());
    interval_->setText(model.interval);  // the translation must not touch the number
    // The fields go into the model before every Generate, so the model checks exactly what is
    // shown.
    connect(generate, &QPushButton::clicked, this, [this] {
        TakeFields();
        const SkedRecurrence::Outcome outcome = model_.Generate();
        if (outcome.close) accept();
        // A refused field keeps the dialog open and puts the cursor in that field. A declined
        // question leaves both close and focus at their defaults.
        if (outcome.focus == SkedRecurrence::kInterval) interval_->setFocus();
        if (outcome.focus == SkedRecurrence::kEndDate) end_->setFocus();
    });
    connect(abort, &QPushButton::clicked, this, &QDialog::reject);
}

void CSkedRicorsivo::TakeFields() {
    model_.interval = interval_->text();
    // The picker chooses the day; the time of day stays the sked's.
    model_.end.setDate(end_->date());
    // Check boxes and model flags share the Monday-first index.
    for (int d = 0; d < 7; ++d) model_.weekdays[d] = weekdays_[d]->isChecked();
}

}  // namespace olvane
