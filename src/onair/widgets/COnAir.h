#pragma once
// COnAir: the "On-Air" page of the panel's tab control (dialog 4004). It shows an OnAir core:
// the report and CAT interface switches, the call sign, upload code (masked), radio and mode
// fields, the refresh list, "Send Now" and the HRDLog DX-cluster link.

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace olvane {

class Services;
class OnAir;

class COnAir : public QWidget {
    Q_OBJECT
public:
    COnAir(OnAir& model, Services& app, QWidget* parent = nullptr);

    QLineEdit* Edit(int control) const;

private:
    QLineEdit* AddEdit(int control, QWidget* parent);
    void ShowState();

    OnAir& model_;
    QCheckBox* enable_;
    QCheckBox* enableCat_;
    QComboBox* refresh_;
};

}  // namespace olvane
