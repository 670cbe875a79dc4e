#pragma once
// The band and mode limits dialog: the radio's coverage and, band by band, the band limits
// and five sub-bands, shown from and written to a LimitsDialog.

#include <QDialog>
#include <QHash>

class QComboBox;

namespace olvane {

class CNumEdit;
class Services;
class LimitsDialog;

class CLimiti : public QDialog {
    Q_OBJECT
public:
    CLimiti(LimitsDialog& model, Services& app, QWidget* parent = nullptr);

    CNumEdit* Field(int id) const { return fields_.value(id); }
    QComboBox* BandList() const { return bands_; }

protected:
    void reject() override;  // Cancel, Escape and the close box

private:
    CNumEdit* AddField(int id, const QString& tooltip);
    void ShowValues();
    void TakeValues();
    void Focus(int field);

    LimitsDialog& model_;
    QComboBox* bands_;
    QHash<int, CNumEdit*> fields_;
};

}  // namespace olvane
