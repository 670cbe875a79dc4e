#pragma once
// CComSet: the serial window "Olvane - setting COM". It shows a ComSetDialog and forwards the
// user's choices to it. The port list is editable: a path typed there (a pty, a udev link,
// host:port) is taken as a port of its own. Controls are named by their identifiers.

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace olvane {

class COlvaneApp;
class ComSetDialog;

class CComSet : public QDialog {
    Q_OBJECT
public:
    CComSet(ComSetDialog& model, COlvaneApp& app, QWidget* parent = nullptr);

protected:
    void accept() override;

private:
    void Build();
    void SetToolTips(COlvaneApp& app);
    void Collect();
    void Show();

    ComSetDialog& model_;
    QComboBox* rtx_;
    QComboBox* port_;
    QComboBox* portNames_;
    QComboBox* portMode_;
    QComboBox* baud_;
    QLineEdit* dataBits_;
    QComboBox* parity_;
    QLineEdit* stopBits_;
    QComboBox* rts_;
    QComboBox* dtr_;
    QComboBox* flow_;
    QLineEdit* retries_;
    QLineEdit* retryInterval_;
    QLineEdit* writeDelay_;
    QLineEdit* postWriteDelay_;
    QPushButton* ok_;
    QPushButton* cancel_;
    QPushButton* read_;
};

}  // namespace olvane
