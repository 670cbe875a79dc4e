#pragma once
// The countdown window of a due sked, "Olvane - ATTENTION": the seconds left and the sked's
// description, and Abort. It follows a SkedActivation and closes when the countdown ends; the
// window it belongs to takes no input while it is open.

#include <QDialog>

class QLabel;

namespace olvane {

class Services;
class SkedActivation;

class CAttivaSkeds : public QDialog {
    Q_OBJECT
public:
    CAttivaSkeds(SkedActivation& model, Services& app, QWidget* parent = nullptr);

    // Opens a countdown window over parent each time a countdown of model starts.
    static void FollowCountdowns(SkedActivation& model, Services& app, QWidget* parent);

protected:
    void reject() override;  // the close box and Escape: Abort

private:
    void ShowText();

    SkedActivation& model_;
    QLabel* text_;
};

}  // namespace olvane
