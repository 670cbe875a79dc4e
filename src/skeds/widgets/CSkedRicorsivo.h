#pragma once
// The recurrence dialog, "Olvane - Generate recur sked": the interval in days, the end date and
// the seven weekdays, and Generate, shown from and forwarded to a SkedRecurrence.

#include <QDialog>
#include <array>

class QCheckBox;
class QDateEdit;
class QLineEdit;

namespace olvane {

class Services;
class SkedRecurrence;

class CSkedRicorsivo : public QDialog {
    Q_OBJECT
public:
    CSkedRicorsivo(SkedRecurrence& model, Services& app, QWidget* parent = nullptr);

private:
    void TakeFields();

    SkedRecurrence& model_;
    QLineEdit* interval_;
    QDateEdit* end_;
    std::array<QCheckBox*, 7> weekdays_;
};

}  // namespace olvane
