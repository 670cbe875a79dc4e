/*
 * The recorder's tool window builds controls named by AudioRecorder's ids and passes each user
 * action to the model. Show redraws every control from the model whenever the model signals
 * Changed. While the slider is dragged, Show leaves it alone, and the release hands its value to
 * the model. Closing stores the window's state and hides it, so the window and its model live on.
 */
#include "CAudioRecorder.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

#include "AudioPictures.h"
#include "audio/AudioRecorder.h"
#include "base/Services.h"
#include "base/widgets/CToolTipLoc.h"
#include "base/widgets/NamedControl.h"
#include "base/widgets/Translation.h"
#include "base/widgets/WindowFonts.h"
#include "base/widgets/WindowPlace.h"

namespace olvane {

using AR = AudioRecorder;

namespace {

// Without focus, clicking a picture button does not move the keyboard focus away from the file
// field or other windows.
QPushButton* pictureButton(QWidget* parent, int id, bool checkable) {
    auto* button = NamedControl<QPushButton>(parent, id);
    button->setCheckable(checkable);
    button->setIconSize(QSize(24, 24));
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

}  // namespace

CAudioRecorder::CAudioRecorder(AudioRecorder& model, Services& app, QWidget* parent)
    : QDialog(parent, Qt::Tool), model_(model) {
    // The window appears without taking activation from the window that is in use.
    setAttribute(Qt::WA_ShowWithoutActivating);
    UseOtherFont(this, app);
    settings_ = pictureButton(this, AR::kSettings, false);
    settings_->setIcon(AudioPictures::Settings());
    record_ = pictureButton(this, AR::kRecord, true);
    play_ = pictureButton(this, AR::kPlay, true);
    pause_ = pictureButton(this, AR::kPause, true);
    slider_ = NamedControl<QSlider>(this, AR::kSlider, Qt::Horizontal);
    recSql_ = NamedControl<QCheckBox>(this, AR::kRecSql, QStringLiteral("Record only if SQL OFF"));
    file_ = NamedControl<QLineEdit>(this, AR::kFile);
    time_ = NamedControl<QLabel>(this, AR::kTime);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {settings_, record_, play_, pause_}) buttons->addWidget(b);
    buttons->addStretch();
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("File : "), this), 0, 0);
    grid->addWidget(file_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Time"), this), 1, 0);
    grid->addWidget(time_, 1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(slider_);
    layout->addWidget(recSql_);
    layout->addLayout(grid);

    auto* tips = new CToolTipLoc(this, app);
    tips->AddTool(settings_, QStringLiteral("Audio support settings, click to change"));
    tips->AddTool(record_, QStringLiteral("Start/Stop the recording in a new audio file"));
    tips->AddTool(play_, QStringLiteral("Start/Stop playback of the selected audio file"));
    tips->AddTool(pause_,
                  QStringLiteral("Temporarily interrupts the reproduction/recording in progress"));
    tips->AddTool(recSql_,
                  QStringLiteral("Record only if the squelch is open (only G Extensions)"));
    tips->AddTool(file_, QStringLiteral("Name of the audio file to be used for the recordings "
                                        "(Auto for automatic choice)"));

    connect(settings_, &QPushButton::clicked, &model_, &AudioRecorder::PressSettings);
    connect(record_, &QPushButton::clicked, &model_, &AudioRecorder::ClickRecord);
    connect(play_, &QPushButton::clicked, &model_, &AudioRecorder::ClickPlay);
    connect(pause_, &QPushButton::clicked, &model_, &AudioRecorder::ClickPause);
    connect(recSql_, &QCheckBox::clicked, &model_, &AudioRecorder::SetRecSql);
    // Set while the user drags, so that model updates do not move the slider under the mouse.
    connect(slider_, &QSlider::sliderPressed, this, [this] { dragging_ = true; });
    connect(slider_, &QSlider::sliderReleased, this, [this] {
        dragging_ = false;
        model_.SliderReleased(slider_->value());
        // Redraws at once so that the slider takes the model's value after the release.
        Show();
    });
    connect(file_, &QLineEdit::textEdited, &model_, &AudioRecorder::SetFileText);
    connect(file_, &QLineEdit::editingFinished, &model_, &AudioRecorder::LeaveFileName);
    connect(&model_, &AudioRecorder::Changed, this, &CAudioRecorder::Show);
    TranslateWindow(this, app.Language());
    Show();
}

void CAudioRecorder::Show() {
    setWindowTitle(model_.Caption());
    const struct {
        QPushButton* button;
        bool pressed;
    } states[] = {{record_, model_.RecordPressed()},
                  {play_, model_.PlayPressed()},
                  {pause_, model_.PausePressed()}};
    for (const auto& s : states) {
        // Blocked so that setting a button from the model sends no signals back to it.
        const QSignalBlocker block(s.button);
        s.button->setChecked(s.pressed);
    }
    record_->setIcon(AudioPictures::Record(model_.RecordPressed()));
    play_->setIcon(AudioPictures::Play(model_.PlayPressed()));
    // While paused, the picture switches between its forms with the model's blink phase.
    pause_->setIcon(AudioPictures::Pause(model_.PausePressed() && !model_.BlinkPhase()));
    settings_->setEnabled(model_.SettingsEnabled());
    if (!dragging_) {
        const QSignalBlocker block(slider_);
        slider_->setRange(model_.SliderMinimum(), model_.SliderMaximum());
        slider_->setValue(model_.SliderValue());
    }
    {
        const QSignalBlocker block(recSql_);
        recSql_->setChecked(model_.RecSql());
    }
    // Text is not replaced while the field has focus, so the user's typing is not overwritten.
    if (!file_->hasFocus()) file_->setText(model_.FileText());
    time_->setText(model_.TimeText());
}

void CAudioRecorder::Place(const QRect& panel, const QMargins& frame) {
    // Changing the window flags on a widget can hide it, so this is done before the size and place
    // are set.
    setWindowFlag(Qt::WindowStaysOnTopHint, model_.Front());
    // Its size as it will show (the style's measures), so that it is kept whole on the screen.
    ensurePolished();
    adjustSize();
    // A stored rectangle wins; otherwise the window goes just below the panel's bottom-left
    // corner.
    if (const std::optional<QRect> stored = model_.WindowRect())
        PutWindow(this, stored->topLeft(), frame);
    else
        PutWindow(this, QPoint(panel.left(), panel.top() + panel.height()), frame);
}

bool CAudioRecorder::event(QEvent* event) {
    // A custom event type that lets playback be paused by posting an event to the window.
    if (event->type() == kPausePlayback) {
        model_.PausePlayback();
        return true;
    }
    return QDialog::event(event);
}

void CAudioRecorder::showEvent(QShowEvent* event) {
    // The model applies its settings before the window becomes visible.
    model_.ApplySettings();
    QDialog::showEvent(event);
    KeepOnScreenOnceShown(this);
}

void CAudioRecorder::HideWindow() {
    StoreState();
    hide();
}

void CAudioRecorder::StoreState() {
    model_.StoreWindowState(isVisible(), isMinimized(), isMaximized(), frameGeometry());
}

void CAudioRecorder::closeEvent(QCloseEvent* event) {
    // The close is ignored, so the dialog is hidden and never destroyed, and the model's Close
    // runs after the window's state is stored.
    event->ignore();
    StoreState();
    model_.Close();
    hide();
}

void CAudioRecorder::reject() {
    // Escape goes through close, so it takes the same store-and-hide path as the title bar.
    close();
}

}  // namespace olvane
