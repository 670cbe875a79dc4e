#pragma once
// The language dialog: a list of the language files in the data folder, "Ok" and "Abort".

#include <QDialog>

class QComboBox;

namespace olvane {

class COlvaneApp;
class LanguageChooser;

class CDlgLng : public QDialog {
    Q_OBJECT
public:
    CDlgLng(LanguageChooser& chooser, COlvaneApp& app, QWidget* parent = nullptr);

    QComboBox* List() const { return list_; }

private:
    void OnOk();

    LanguageChooser& chooser_;
    QComboBox* list_;
};

}  // namespace olvane
