/*
 * Binds a SkedList to the page's widgets in both directions. ShowState copies the model into the
 * widgets whenever the model emits Changed. Each button first runs TakeFields to copy the widgets
 * into model.Fields(), then calls the model's operation and focuses any field number it returns. A
 * row change in the list goes straight to SkedList::Choose. Countdown windows are attached only
 * when an activation is given.
 */
#include "CSkeds.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "CAttivaSkeds.h"
#include "base/Services.h"
#include "base/widgets/CToolTipLoc.h"
#include "base/widgets/NamedControl.h"
#include "base/widgets/Translation.h"
#include "controls/widgets/CNumEdit.h"
#include "lists/widgets/ListChoice.h"
#include "skeds/SkedList.h"

namespace olvane {

namespace {
// Digit counts handed to CNumEdit for the frequency fields and the minutes field.
constexpr int kFrequencyDigits = 9;
constexpr int kMinuteDigits = 5;

// Keeps the order of texts, so combo box indices still match the model's recording indices.
QStringList translated(const Services& app, const QStringList& texts) {
    QStringList out;
    for (const QString& text : texts) out << app.Translate(text);
    return out;
}
}  // namespace

CSkeds::CSkeds(SkedList& model, SkedActivation* activation, Services& app, QWidget* parent)
    : QWidget(parent),
      model_(model),
      list_(NamedControl<QListWidget>(this, 1150)),
      delete_(NamedControl<QPushButton>(this, 1151, QStringLiteral("Delete"))),
      new_(NamedControl<QPushButton>(this, 1152, QStringLiteral("New"))),
      save_(NamedControl<QPushButton>(this, 1159, QStringLiteral("Save"))),
      deleteRange_(NamedControl<QPushButton>(this, 1113, QStringLiteral("Delete skeds"))),
      recur_(NamedControl<QPushButton>(this, 1114, QStringLiteral("Create recur sked"))),
      autoDeleteOld_(
          NamedControl<QCheckBox>(this, 1210, QStringLiteral("Delete old skeds on startup"))),
      description_(NamedControl<QLineEdit>(this, 1153)),
      time_(NamedControl<QTimeEdit>(this, 1148)),
      date_(NamedControl<QDateEdit>(this, 1146)),
      a_{NamedControl<CNumEdit>(this, 1031, kFrequencyDigits), NamedControl<QComboBox>(this, 1154),
         NamedControl<QComboBox>(this, 1156)},
      b_{NamedControl<CNumEdit>(this, 1032, kFrequencyDigits), NamedControl<QComboBox>(this, 1155),
         NamedControl<QComboBox>(this, 1157)},
      split_(NamedControl<QCheckBox>(this, 1040, QStringLiteral("Split"))),
      activeVfo_(NamedList(this, 1029, {QStringLiteral("VFO A"), QStringLiteral("VFO B")})),
      recording_(NamedList(this, 1288, translated(app, SkedList::RecordingTexts()))),
      minutes_(NamedControl<CNumEdit>(this, 1033, kMinuteDigits)) {
    time_->setDisplayFormat(QStringLiteral("HH:mm"));
    date_->setCalendarPopup(true);
    list_->setMinimumWidth(240);

    auto* buttons = new QGridLayout;
    buttons->addWidget(delete_, 0, 0);
    buttons->addWidget(new_, 0, 1);
    buttons->addWidget(save_, 0, 2);
    buttons->addWidget(deleteRange_, 1, 0);
    buttons->addWidget(recur_, 1, 1, 1, 2);
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("List Skeds"), this));
    left->addWidget(list_, 1);
    left->addLayout(buttons);
    left->addWidget(autoDeleteOld_);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(BuildFields());

    SetToolTips(app);
    TranslateWindow(this, app.Language());
    Connect();
    // With a null activation no countdown window ever opens from this page.
    if (activation) CAttivaSkeds::FollowCountdowns(*activation, app, this);
    // Fills the widgets from the model once, before any Changed arrives.
    ShowState();
}

QLayout* CSkeds::BuildFields() {
    auto* when = new QGroupBox(QStringLiteral("Time and Date UTC"), this);
    auto* whenRow = new QHBoxLayout(when);
    whenRow->addWidget(time_);
    whenRow->addWidget(date_, 1);

    auto* vfos = new QGridLayout;
    int row = 0;
    // Each pair copies a VfoFields, but only its pointers, so the loop lays out the same widgets:
    // VFO A on row 0, VFO B on row 1, and split and the active VFO on row 2.
    for (const auto& [label, vfo] : {std::pair{"VFO A", a_}, std::pair{"VFO B", b_}}) {
        vfo.frequency->setMinimumWidth(110);
        vfos->addWidget(new QLabel(QString::fromLatin1(label), this), row, 0);
        vfos->addWidget(vfo.frequency, row, 1);
        vfos->addWidget(vfo.mode, row, 2);
        vfos->addWidget(vfo.filter, row, 3);
        ++row;
    }
    vfos->addWidget(split_, row, 1);
    vfos->addWidget(new QLabel(QStringLiteral("VFO Active"), this), row, 2);
    vfos->addWidget(activeVfo_, row, 3);

    auto* record = new QGroupBox(QStringLiteral("Record"), this);
    auto* recordRow = new QHBoxLayout(record);
    recordRow->addWidget(recording_);
    recordRow->addWidget(new QLabel(QStringLiteral("for "), record));
    minutes_->setMaximumWidth(60);
    recordRow->addWidget(minutes_);
    recordRow->addWidget(new QLabel(QStringLiteral("minutes (0 for no limits)"), record));

    auto* description = new QHBoxLayout;
    description->addWidget(new QLabel(QStringLiteral("Descr."), this));
    description->addWidget(description_, 1);

    auto* fields = new QVBoxLayout;
    fields->addLayout(description);
    fields->addWidget(when);
    fields->addLayout(vfos);
    fields->addWidget(record);
    fields->addStretch();
    return fields;
}

void CSkeds::SetToolTips(Services& app) {
    auto* tips = new CToolTipLoc(this, app);
    const struct {
        QWidget* control;
        int text;
    } table[] = {
        {list_, 1060},      {delete_, 1065},        {description_, 1066}, {a_.filter, 1038},
        {b_.filter, 1039},  {a_.mode, 1040},        {b_.mode, 1041},      {new_, 1172},
        {save_, 1064},      {split_, 1010},         {a_.frequency, 1043}, {b_.frequency, 1044},
        {activeVfo_, 1061}, {time_, 1126},          {date_, 1171},        {deleteRange_, 1176},
        {recur_, 1334},     {autoDeleteOld_, 1339}, {recording_, 1428},   {minutes_, 1427},
    };
    // Each control gets its tooltip by text number.
    for (const auto& tip : table) tips->AddTool(tip.control, tip.text);
}

void CSkeds::Connect() {
    connect(&model_, &SkedList::Changed, this, &CSkeds::ShowState);
    connect(&model_, &SkedList::FocusRequested, this, &CSkeds::Focus);
    // ShowState sets the row under a signal blocker, so the model's own Changed never comes back
    // here as a second Choose.
    connect(list_, &QListWidget::currentRowChanged, &model_, &SkedList::Choose);
    connect(autoDeleteOld_, &QCheckBox::toggled, &model_, &SkedList::SetAutoDeleteOld);
    connect(new_, &QPushButton::clicked, this, [this] {
        // TakeFields comes first so unsaved edits in the fields reach the model before it acts.
        TakeFields();
        Focus(model_.NewSked());
    });
    connect(save_, &QPushButton::clicked, this, [this] {
        TakeFields();
        Focus(model_.SaveSked());
    });
    connect(delete_, &QPushButton::clicked, this, [this] {
        TakeFields();
        // DeleteSked returns no field to focus.
        model_.DeleteSked();
    });
    connect(deleteRange_, &QPushButton::clicked, this, [this] {
        TakeFields();
        model_.DeleteSkedRange();
    });
    connect(recur_, &QPushButton::clicked, this, [this] {
        TakeFields();
        Focus(model_.CreateRecurSked());
    });
}

void CSkeds::ShowState() {
    const SkedFields& f = model_.Fields();
    {
        // The blocker keeps clear, addItems and setCurrentRow from emitting currentRowChanged back
        // into SkedList::Choose.
        const QSignalBlocker quiet(list_);
        const QStringList entries = model_.Entries();
        QStringList shown;
        for (int i = 0; i < list_->count(); ++i) shown << list_->item(i)->text();
        // The list is rebuilt only when its texts differ, so an unchanged list is not cleared.
        if (shown != entries) {
            list_->clear();
            list_->addItems(entries);
        }
        list_->setCurrentRow(model_.Selected());
    }
    // Range deletion is offered only while the list has lines.
    deleteRange_->setEnabled(!model_.Lines().isEmpty());
    {
        // Blocked so that showing the stored value does not call SetAutoDeleteOld back.
        const QSignalBlocker quiet(autoDeleteOld_);
        autoDeleteOld_->setChecked(model_.AutoDeleteOld());
    }
    // setText resets the cursor and the undo history, so it runs only when the text really
    // differs.
    if (description_->text() != f.description) description_->setText(f.description);
    time_->setTime(f.when.time());
    date_->setDate(f.when.date());
    for (const auto& [vfo, field] : {std::pair{a_, f.a}, std::pair{b_, f.b}}) {
        vfo.frequency->SetValue(field.frequency);
        ShowChoices(vfo.mode, model_.Modes(), field.mode);
        ShowChoices(vfo.filter, model_.FilterTexts(), field.filter);
    }
    split_->setChecked(f.split);
    // activeA true selects index 0, "VFO A".
    activeVfo_->setCurrentIndex(f.activeA ? 0 : 1);
    recording_->setCurrentIndex(f.recording);
    minutes_->SetValue(f.minutes);
}

void CSkeds::TakeFields() {
    SkedFields& f = model_.Fields();
    f.description = description_->text();
    const QTime time = time_->time();
    // Seconds are dropped and the time is taken as UTC. For example, 14:30:45 becomes 14:30:00 UTC
    // on the chosen date.
    f.when = QDateTime(date_->date(), QTime(time.hour(), time.minute()), Qt::UTC);
    // field points into f, so these writes reach the model, while vfo is only a copy of widget
    // pointers.
    for (auto [vfo, field] : {std::pair{a_, &f.a}, std::pair{b_, &f.b}}) {
        field->frequency = vfo.frequency->Value();
        field->mode = vfo.mode->currentIndex();
        field->filter = vfo.filter->currentIndex();
    }
    f.split = split_->isChecked();
    f.activeA = activeVfo_->currentIndex() == 0;
    f.recording = recording_->currentIndex();
    f.minutes = static_cast<int>(minutes_->Value());
}

// Maps the model's field numbers to widgets. Any other number leaves focus where it is.
void CSkeds::Focus(int field) {
    QWidget* target = nullptr;
    switch (field) {
        case SkedList::kDescription:
            target = description_;
            break;
        case SkedList::kTime:
            target = time_;
            break;
        case SkedList::kDate:
            target = date_;
            break;
        case SkedList::kFrequencyA:
            target = a_.frequency;
            break;
        case SkedList::kFrequencyB:
            target = b_.frequency;
            break;
        default:
            break;
    }
    if (target) target->setFocus();
}

}  // namespace olvane
