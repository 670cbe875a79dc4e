/*
 * Builds the audio settings window and keeps an AudioSetDialog as the only store of its values.
 * Every action the model has to judge follows the same round trip. Collect copies each control
 * into the model's Fields, the model acts, and Show rewrites each control from the model. The
 * folder picker only writes its line edit, so the model sees the new folder at the next Collect.
 * OK runs Collect too and then lets the model decide whether the window closes or which control
 * gets the focus.
 */
#include "CAudioSet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "audio/AudioSetDialog.h"
#include "base/Services.h"
#include "base/widgets/CToolTipLoc.h"
#include "base/widgets/NamedControl.h"
#include "base/widgets/Translation.h"

namespace olvane {

using ASD = AudioSetDialog;

CAudioSet::CAudioSet(AudioSetDialog& model, Services& app, QWidget* parent)
    : QDialog(parent), model_(model) {
    setWindowTitle(QString::fromLatin1(ASD::kCaption));
    // accept finds controls again by the decimal text of their identifier, so each control that
    // can receive the focus must be made through NamedControl or NamedList with its identifier.
    enable_ = NamedControl<QCheckBox>(this, ASD::kEnable, QStringLiteral("Enable audio support"));
    input_ = NamedList(this, ASD::kInput, model.InputNames());
    output_ = NamedList(this, ASD::kOutput, model.OutputNames());
    format_ = NamedControl<QPushButton>(this, ASD::kFormat);
    folder_ = NamedControl<QLineEdit>(this, ASD::kFolder);
    browse_ = NamedControl<QPushButton>(this, ASD::kBrowse, QStringLiteral("..."));
    file_ = NamedControl<QLineEdit>(this, ASD::kFile);
    front_ = NamedControl<QCheckBox>(this, ASD::kFront, QStringLiteral("Keep recorder in front"));
    // OK takes identifier 1 and Cancel takes 2, so a focus outcome naming either refers to these
    // buttons.
    auto* ok = NamedControl<QPushButton>(this, 1, QStringLiteral("OK"));
    ok->setDefault(true);
    auto* cancel = NamedControl<QPushButton>(this, 2, QStringLiteral("Cancel"));

    auto* grid = new QGridLayout;
    grid->addWidget(enable_, 0, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Audio Input"), this), 1, 0);
    grid->addWidget(input_, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Audio Output"), this), 2, 0);
    grid->addWidget(output_, 2, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Audio Format"), this), 3, 0);
    grid->addWidget(format_, 3, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Folder :"), this), 4, 0);
    grid->addWidget(folder_, 4, 1);
    grid->addWidget(browse_, 4, 2);
    grid->addWidget(new QLabel(QStringLiteral("File : "), this), 5, 0);
    grid->addWidget(file_, 5, 1, 1, 2);
    grid->addWidget(front_, 6, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    auto* tips = new CToolTipLoc(this, app);
    tips->AddTool(enable_, QStringLiteral("Enable/disable the audio support"));
    tips->AddTool(format_, QStringLiteral("Audio format (click to change)"));
    tips->AddTool(folder_, QStringLiteral("Folder to save the audio files"));
    tips->AddTool(front_, QStringLiteral("Keep the recorder in front"));
    tips->AddTool(input_, QStringLiteral("Select device for audio input."));
    tips->AddTool(output_, QStringLiteral("Select device for audio output."));

    // Collect runs before the model call because Show rewrites every control from the model
    // afterwards. Without it, an edit not yet handed over, such as a typed folder, would be
    // overwritten by the model's old value.
    connect(enable_, &QCheckBox::clicked, this, [this](bool on) {
        Collect();
        model_.SetEnabled(on);
        Show();
    });
    connect(format_, &QPushButton::clicked, this, [this] {
        Collect();
        model_.PressFormat();
        Show();
    });
    // A cancelled folder dialog returns an empty string and leaves the field as it was; the chosen
    // folder reaches the model only through a later Collect.
    connect(browse_, &QPushButton::clicked, this, [this] {
        const QString folder = QFileDialog::getExistingDirectory(this, {}, folder_->text());
        if (!folder.isEmpty()) folder_->setText(folder);
    });
    // editingFinished fires on Return or when the field loses the focus, so the model judges the
    // file name once per edit rather than per keystroke.
    connect(file_, &QLineEdit::editingFinished, this, [this] {
        Collect();
        model_.LeaveFileName();
        Show();
    });
    // OK goes through the overridden accept so the model checks the values first; Cancel goes
    // straight to QDialog::reject without asking the model.
    connect(ok, &QPushButton::clicked, this, &CAudioSet::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Show comes after TranslateWindow, so the texts it writes, the model's format caption among
    // them, are the last ones set.
    TranslateWindow(this, app.Language());
    Show();
}

// The format is not collected here because it lives only in the model and changes only through
// PressFormat.
void CAudioSet::Collect() {
    ASD::Fields& v = model_.Values();
    v.enabled = enable_->isChecked();
    v.input = input_->currentText();
    v.output = output_->currentText();
    v.folder = folder_->text();
    v.file = file_->text();
    v.front = front_->isChecked();
}

void CAudioSet::Show() {
    const ASD::Fields& v = model_.Values();
    enable_->setChecked(v.enabled);
    // findText gives -1 when the stored device name is not among the listed devices, which leaves
    // the list with no selection.
    input_->setCurrentIndex(input_->findText(v.input));
    output_->setCurrentIndex(output_->findText(v.output));
    format_->setText(model_.FormatCaption());
    folder_->setText(v.folder);
    file_->setText(v.file);
    front_->setChecked(v.front);
    // Only the device, format and folder controls follow DevicesEnabled; the enable box, the file
    // name and the front box are not touched by this loop.
    for (QWidget* w : std::initializer_list<QWidget*>{input_, output_, format_, folder_, browse_})
        w->setEnabled(model_.DevicesEnabled());
}

// When the model refuses to close, the window stays open and the focus moves to the control it
// names; if no child has that name, the focus stays where it is.
void CAudioSet::accept() {
    Collect();
    const ASD::Outcome outcome = model_.PressOk();
    if (outcome.close) {
        QDialog::accept();
        return;
    }
    if (QWidget* focus = findChild<QWidget*>(QString::number(outcome.focus))) focus->setFocus();
}

}  // namespace olvane
