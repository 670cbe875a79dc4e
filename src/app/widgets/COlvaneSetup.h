#pragma once
// COlvaneSetup: the configuration window "Olvane - Configuration". It shows a SetupDialog and
// forwards the user's actions to it; the colour chooser and the font lists are the only things
// it adds, as they are the system's own windows. Controls are named by their identifiers.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLineEdit;
class QPushButton;

namespace olvane {

class COlvaneApp;
class SetupDialog;

class COlvaneSetup : public QDialog {
    Q_OBJECT
public:
    COlvaneSetup(SetupDialog& model, COlvaneApp& app, QWidget* parent = nullptr);

protected:
    void accept() override;  // OK: saved, or refused with the focus on the field to fix

private:
    void Build();
    void SetToolTips();
    void Connect();
    // Window -> model, for every field the user types into; model -> window.
    void Collect();
    void Show();
    void ShowColours();
    void ChooseColour(int role);
    void FocusRefusedField();
    void EnableWebFields(bool on);

    SetupDialog& model_;
    COlvaneApp& app_;

    QLineEdit* call_;
    QLineEdit* name_;
    QComboBox* rtx_;
    QLineEdit* civ_;
    QPushButton* serial_;
    QPushButton* ptt_;
    QPushButton* audio_;
    QLineEdit* multiplier_;
    QCheckBox* autoMode_;
    QLineEdit* decimal_;
    QComboBox* utcOffset_;
    QLineEdit* log_;
    QPushButton* language_;
    QLineEdit* delayCommand_;
    QLineEdit* timeout_;
    QCheckBox* lan_;
    QLineEdit* lanPort_;
    QCheckBox* rigctld_;
    QLineEdit* rigctldPort_;
    QLineEdit* rigctldAddress_;
    QCheckBox* flrig_;
    QLineEdit* flrigPort_;
    QLineEdit* flrigAddress_;
    QLineEdit* lanAddress_;
    QCheckBox* web_;
    QLineEdit* webPort_;
    QLineEdit* webAddress_;
    QCheckBox* webAllowTx_;
    QLineEdit* webToken_;
    QPushButton* webNewToken_;
    QPushButton* hamlib_;
    QCheckBox* toolTips_;
    QCheckBox* autoReconnect_;
    QLineEdit* updateDays_;
    QPushButton* background_;
    QPushButton* text_;
    QPushButton* checkOn_;
    QPushButton* example_;
    QLineEdit* sample_;
    QFontComboBox* mainFont_;
    QComboBox* mainSize_;
    QFontComboBox* otherFont_;
    QComboBox* otherSize_;
    QPushButton* ok_;
    QPushButton* cancel_;
    QPushButton* restore_;
};

}  // namespace olvane
