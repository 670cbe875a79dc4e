#include "COlvaneDlg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/Application.h"
#include "app/widgets/CToolTipLoc.h"
#include "app/widgets/Translation.h"
#include "panel/Panel.h"

namespace olvane {

COlvaneDlg::COlvaneDlg(Panel& panel, QWidget* parent)
    : QDialog(parent),
      panel_(panel),
      toolTips_(new CToolTipLoc(this, panel.App())),
      tabs_(new QTabWidget(this)),
      station_(new QLabel(this)),
      localClock_(new QLabel(this)),
      utcClock_(new QLabel(this)),
      exit_(new QPushButton(QStringLiteral("Exit"), this)) {
    setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    const FontSetting font = panel.App().MainFont();
    setFont(QFont(font.face, font.size));

    station_->setObjectName(QStringLiteral("1047"));
    localClock_->setObjectName(QStringLiteral("1143"));
    utcClock_->setObjectName(QStringLiteral("1144"));
    exit_->setObjectName(QStringLiteral("1094"));
    exit_->setAutoDefault(false);

    for (int i = 0; i < Panel::kTabCount; ++i) tabs_->addTab(new QWidget(tabs_), QString());

    auto* clocks = new QVBoxLayout;
    clocks->addWidget(localClock_);
    clocks->addWidget(utcClock_);
    auto* top = new QHBoxLayout;
    top->addWidget(station_);
    top->addStretch();
    top->addLayout(clocks);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(exit_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(tabs_, 1);
    layout->addLayout(bottom);
    resize(760, 520);

    connect(exit_, &QPushButton::clicked, &panel_, &Panel::Exit);
    connect(tabs_, &QTabWidget::currentChanged, &panel_, &Panel::SetCurrentTab);
    connect(&panel_, &Panel::EndModal, this, [this] { done(QDialog::Accepted); });
    connect(&panel_, &Panel::BusyChanged, this, [](bool busy) {
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    });
}

void COlvaneDlg::ShowPanelState() {
    setWindowTitle(panel_.Caption());
    station_->setText(panel_.StationText());
    localClock_->setText(panel_.LocalClockLabel());
    utcClock_->setText(panel_.UtcClockLabel());
    const QStringList titles = panel_.TabTitles();
    for (int i = 0; i < titles.size(); ++i) tabs_->setTabText(i, titles[i]);
    tabs_->setCurrentIndex(panel_.CurrentTab());
    TranslateWindow(this, panel_.App().Language());
    setWindowTitle(panel_.Caption());
}

void COlvaneDlg::closeEvent(QCloseEvent* event) {
    event->ignore();
    panel_.Exit();
}

// Escape does not close the panel.
void COlvaneDlg::reject() {}

void COlvaneDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!placed_) {
        placed_ = true;
        if (QScreen* screen = this->screen()) {
            if (auto place = panel_.SavedWindowPlace(screen->availableGeometry())) move(*place);
        }
    }
    ReportWindowState();
}

void COlvaneDlg::moveEvent(QMoveEvent* event) {
    QDialog::moveEvent(event);
    ReportWindowState();
}

void COlvaneDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    ReportWindowState();
}

void COlvaneDlg::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) ReportWindowState();
}

void COlvaneDlg::ReportWindowState() {
    panel_.SetWindowState(isVisible(), isMinimized(), isMaximized(), frameGeometry());
}

}  // namespace olvane
