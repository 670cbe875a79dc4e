#pragma once
// CPlugInGest: the plug-in manager window "Olvane - Plug-In". It shows a PlugInManager (the
// list of plug-ins and the three fields) and forwards the buttons.

#include <QDialog>

class QLineEdit;
class QListWidget;

namespace olvane {

class Services;
class PlugInManager;

class CPlugInGest : public QDialog {
    Q_OBJECT
public:
    CPlugInGest(PlugInManager& model, Services& app, QWidget* parent = nullptr);

private:
    void TakeFields();
    void ShowList();
    void ShowFields();

    PlugInManager& model_;
    QListWidget* list_;
    QLineEdit* name_;
    QLineEdit* description_;
    QLineEdit* program_;
};

}  // namespace olvane
