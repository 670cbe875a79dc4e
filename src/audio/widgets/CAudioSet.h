#pragma once
// CAudioSet: the audio settings window "Olvane - Audio setting". It shows an AudioSetDialog and
// forwards the user's choices to it; controls are named by their identifiers.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace olvane {

class AudioSetDialog;
class Services;

class CAudioSet : public QDialog {
    Q_OBJECT
public:
    CAudioSet(AudioSetDialog& model, Services& app, QWidget* parent = nullptr);

protected:
    void accept() override;

private:
    void Collect();
    void Show();

    AudioSetDialog& model_;
    QCheckBox* enable_;
    QComboBox* input_;
    QComboBox* output_;
    QPushButton* format_;
    QLineEdit* folder_;
    QPushButton* browse_;
    QLineEdit* file_;
    QCheckBox* front_;
};

}  // namespace olvane
