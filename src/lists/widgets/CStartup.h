#pragma once
// CStartup: the startup programs window "Olvane - Startup". It shows a StartupDialog (the
// list of descriptions and the three fields of the chosen program) and forwards the buttons.

#include <QDialog>

class QLineEdit;
class QListWidget;

namespace olvane {

class Services;
class StartupDialog;

class CStartup : public QDialog {
    Q_OBJECT
public:
    CStartup(StartupDialog& model, Services& app, QWidget* parent = nullptr);

protected:
    void reject() override;  // Abort, Escape and the close box

private:
    void TakeFields();
    void ShowList();
    void ShowFields();

    StartupDialog& model_;
    QListWidget* list_;
    QLineEdit* description_;
    QLineEdit* program_;
    QLineEdit* commandLine_;
};

}  // namespace olvane
