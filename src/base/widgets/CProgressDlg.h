#pragma once
// The progress window: a bar, a centred text and "Abort", following a Progress.

#include <QDialog>

class QLabel;
class QProgressBar;

namespace olvane {

class Progress;

class CProgressDlg : public QDialog {
    Q_OBJECT
public:
    CProgressDlg(Progress& progress, QWidget* parent = nullptr);

protected:
    void reject() override;  // Escape: Abort

private:
    void ShowProgress();

    Progress& progress_;
    QProgressBar* bar_;
    QLabel* text_;
};

}  // namespace olvane
