#pragma once
// The range deletion dialog, "Olvane - Delete Skeds": the two ends of the range (a time field
// and a date picker each, UTC) and Proceed, shown from and forwarded to a SkedRangeDeletion.

#include <QDialog>

class QDateEdit;
class QTimeEdit;

namespace olvane {

class Services;
class SkedRangeDeletion;

class CSkedsCancella : public QDialog {
    Q_OBJECT
public:
    CSkedsCancella(SkedRangeDeletion& model, Services& app, QWidget* parent = nullptr);

private:
    void TakeFields();

    SkedRangeDeletion& model_;
    QTimeEdit* fromTime_;
    QDateEdit* fromDate_;
    QTimeEdit* toTime_;
    QDateEdit* toDate_;
};

}  // namespace olvane
