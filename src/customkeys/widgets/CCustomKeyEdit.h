#pragma once
// CCustomKeyEdit, "Custom Key Editor": the description and the hexadecimal command of one
// custom key; Save stores them when the core accepts them, Abort stores nothing.

#include <QDialog>

class QLineEdit;

namespace olvane {

class Services;
class CustomKeyEditor;

class CCustomKeyEdit : public QDialog {
    Q_OBJECT
public:
    CCustomKeyEdit(CustomKeyEditor& model, Services& app, QWidget* parent = nullptr);

private:
    CustomKeyEditor& model_;
    QLineEdit* description_;
    QLineEdit* command_;
};

}  // namespace olvane
