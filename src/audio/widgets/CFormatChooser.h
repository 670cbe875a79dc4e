#pragma once
// CFormatChooser: the audio format window. It lists the formats of a FormatChooser (the tag
// and its attributes) and hands the chosen one back.

#include <QDialog>

class QComboBox;
class QPushButton;

namespace olvane {

class Services;
class FormatChooser;

class CFormatChooser : public QDialog {
    Q_OBJECT
public:
    CFormatChooser(FormatChooser& model, Services& app, QWidget* parent = nullptr);

    QComboBox* Attributes() const { return attributes_; }

protected:
    void accept() override;

private:
    FormatChooser& model_;
    QComboBox* attributes_;
};

}  // namespace olvane
