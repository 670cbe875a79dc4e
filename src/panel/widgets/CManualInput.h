#pragma once
// The manual frequency input: a field preset with the displayed frequency and three quick
// buttons; Enter confirms, Esc cancels.

#include <QDialog>

namespace olvane {

class CNumEdit;
class ManualInput;

class CManualInput : public QDialog {
    Q_OBJECT
public:
    explicit CManualInput(ManualInput& model, QWidget* parent = nullptr);
    CNumEdit* Field() const { return field_; }

private:
    void Confirm();

    ManualInput& model_;
    CNumEdit* field_;
};

}  // namespace olvane
