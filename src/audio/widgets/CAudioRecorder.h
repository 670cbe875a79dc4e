#pragma once
// CAudioRecorder: the audio recorder tool window. It shows an AudioRecorder (buttons, slider,
// time, file name) and forwards the clicks; closing it stops what runs and hides it. Controls
// are named by their identifiers.

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

namespace olvane {

class AudioRecorder;
class COlvaneApp;

class CAudioRecorder : public QDialog {
    Q_OBJECT
public:
    CAudioRecorder(AudioRecorder& model, COlvaneApp& app, QWidget* parent = nullptr);

    // Places the window at its stored place, or below the panel's rectangle when it has none,
    // in front of the others when "Front" is set.
    void Place(const QRect& panel);
    // Hides the window, keeping "RecSQL" and its place (the panel hides its tool windows).
    void HideWindow();

protected:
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
