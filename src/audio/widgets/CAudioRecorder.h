#pragma once
// CAudioRecorder: the audio recorder tool window. It shows an AudioRecorder (buttons, slider,
// time, file name) and forwards the clicks; closing it stops what runs and hides it. Controls
// are named by their identifiers.

#include <QDialog>
#include <QEvent>
#include <QMargins>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

namespace olvane {

class AudioRecorder;
class Services;

class CAudioRecorder : public QDialog {
    Q_OBJECT
public:
    CAudioRecorder(AudioRecorder& model, Services& app, QWidget* parent = nullptr);

    // Message 1038: a running playback pauses.
    static constexpr QEvent::Type kPausePlayback = static_cast<QEvent::Type>(1038);

    // Places the window at its stored place, or below the panel's rectangle (frame included)
    // when it has none, kept on a screen, in front of the others when "Front" is set. frame:
    // the window manager's frame around the windows.
    void Place(const QRect& panel, const QMargins& frame);
    // Hides the window, keeping "RecSQL" and its place (the panel hides its tool windows).
    void HideWindow();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void reject() override;  // Escape hides like the close box

private:
    void Show();
    void StoreState();

    AudioRecorder& model_;
    QPushButton* settings_;
    QPushButton* record_;
    QPushButton* play_;
    QPushButton* pause_;
    QSlider* slider_;
    QCheckBox* recSql_;
    QLineEdit* file_;
    QLabel* time_;
    bool dragging_ = false;
};

}  // namespace olvane
