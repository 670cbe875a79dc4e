/*
 * A non-modal window that mirrors a Progress. ShowProgress copies the caption, the bar's range and
 * position, and the text whenever the Progress emits Changed or Opened. Both the Abort button and
 * Escape only ask the Progress to abort.
 */
#include "CProgressDlg.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/Progress.h"

namespace olvane {

CProgressDlg::CProgressDlg(Progress& progress, QWidget* parent)
    : QDialog(parent), progress_(progress), bar_(new QProgressBar(this)), text_(new QLabel(this)) {
    setModal(false);
    bar_->setObjectName(QStringLiteral("1003"));
    bar_->setTextVisible(false);
    text_->setObjectName(QStringLiteral("1004"));
    text_->setAlignment(Qt::AlignCenter);
    auto* abort = new QPushButton(QString::fromLatin1(Progress::kAbort), this);
    abort->setObjectName(QStringLiteral("2"));
    abort->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bar_);
    layout->addWidget(text_);
    layout->addWidget(abort, 0, Qt::AlignCenter);
    setMinimumWidth(320);
    connect(abort, &QPushButton::clicked, this, [this] { progress_.RequestAbort(); });
    connect(&progress_, &Progress::Changed, this, &CProgressDlg::ShowProgress);
    connect(&progress_, &Progress::Opened, this, &CProgressDlg::ShowProgress);
    // Called once here so the window shows the current state before any signal arrives.
    ShowProgress();
}

void CProgressDlg::ShowProgress() {
    setWindowTitle(progress_.Caption());
    bar_->setRange(progress_.Lower(), progress_.Upper());
    bar_->setValue(progress_.Position());
    text_->setText(progress_.Text());
}

// QDialog::reject is not called, so Escape does not close the window; it only asks for an abort,
// like the button.
void CProgressDlg::reject() {
    progress_.RequestAbort();
}

}  // namespace olvane
