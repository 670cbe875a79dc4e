#pragma once
// The warning window shown when the radio stopped answering: the hamlib error and the three
// ways on: Setup, Exit, Work off line.

#include <QDialog>

namespace olvane {

class Services;
class NoPortWarning;

class CNoPort : public QDialog {
    Q_OBJECT
public:
    CNoPort(NoPortWarning& warning, Services& app, QWidget* parent = nullptr);
    // The choice the window ended with (NoPortWarning::Choice).
    int Choice() const { return choice_; }

protected:
    void reject() override;  // Escape and the close box

private:
    void Finish(int choice);

    NoPortWarning& warning_;
    int choice_;
};

}  // namespace olvane
