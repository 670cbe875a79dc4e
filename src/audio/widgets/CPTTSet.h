#pragma once
// CPTTSet: the PTT configuration window "Olvane - PTT Configuration". It shows a PttSetDialog and
// forwards the user's choices to it; the port list is editable (a typed path is a port of its
// own). Controls are named by their identifiers.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace olvane {

class Services;
class PttSetDialog;

class CPTTSet : public QDialog {
    Q_OBJECT
public:
    CPTTSet(PttSetDialog& model, Services& app, QWidget* parent = nullptr);

protected:
    void accept() override;

private:
    void Build();
    void Collect();
    void Show();

    PttSetDialog& model_;
    QCheckBox* viaCat_;
    QComboBox* port_;
    QComboBox* pin_;
    QComboBox* key_;
    QLineEdit* tune_;
    QLineEdit* copyOn_;
    QLineEdit* copyOff_;
    QCheckBox* front_;
    QLineEdit* timeout_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

}  // namespace olvane
