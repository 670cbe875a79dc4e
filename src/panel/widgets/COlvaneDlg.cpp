#include "COlvaneDlg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

#include "CNumEdit.h"
#include "FrequencyDisplay.h"
#include "KeyFilter.h"
#include "PanelButton.h"
#include "TuningSlider.h"
#include "app/Application.h"
#include "app/widgets/CToolTipLoc.h"
#include "app/widgets/Translation.h"
#include "lists/widgets/CProgressDlg.h"
#include "panel/ControlIds.h"
#include "panel/Panel.h"

namespace olvane {

namespace {
QString css(const Rgb& c) {
    return QStringLiteral("rgb(%1,%2,%3)").arg(c.red).arg(c.green).arg(c.blue);
}
}  // namespace

COlvaneDlg::COlvaneDlg(Panel& panel, QWidget* parent)
    : QDialog(parent),
      panel_(panel),
      toolTips_(new CToolTipLoc(this, panel.App())),
      keyFilter_(new KeyFilter(panel, this)),
      tabs_(new QTabWidget(this)),
      station_(new QLabel(this)),
      meterBar_(new QProgressBar(this)) {
    setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    const FontSetting font = panel.App().MainFont();
    setFont(QFont(font.face, font.size));
    display_ = new FrequencyDisplay(panel, this);
    scale_ = new TuningSlider(this);
    scale_->setObjectName(QStringLiteral("1236"));

    station_->setObjectName(QStringLiteral("1047"));
    AddLabel(ctl::kLocalClock);
    AddLabel(ctl::kUtcClock);
    AddLabel(ctl::kStatusLine1);
    AddLabel(ctl::kStatusLine2);
    AddLabel(ctl::kSMeterValue);
    AddLabel(ctl::kSqlIndicator)->setText(QStringLiteral("SQL"));
    meterBar_->setObjectName(QStringLiteral("1164"));
    meterBar_->setRange(0, 114);
    meterBar_->setTextVisible(false);
    meterBar_->setMaximumHeight(12);

    // Frequency block
    auto* tuning = new QVBoxLayout;
    tuning->addWidget(display_);
    tuning->addWidget(scale_);
    auto* statusLines = new QVBoxLayout;
    statusLines->addWidget(labels_[ctl::kStatusLine1]);
    statusLines->addWidget(labels_[ctl::kStatusLine2]);
    auto* meter = new QHBoxLayout;
    meter->addWidget(labels_[ctl::kSMeterValue]);
    meter->addWidget(meterBar_, 1);
    meter->addWidget(labels_[ctl::kSqlIndicator]);
    tuning->addLayout(statusLines);
    tuning->addLayout(meter);

    // Operating buttons beside the display
    auto* side = new QGridLayout;
    side->addWidget(AddButton(ctl::kBand, QStringLiteral("General")), 0, 0, 1, 2);
    side->addWidget(AddButton(ctl::kSynchronize, QStringLiteral("Synchronize")), 1, 0);
    side->addWidget(AddButton(ctl::kSetRtx, QStringLiteral("Set RTX")), 1, 1);
    side->setRowStretch(2, 1);

    auto* clocks = new QVBoxLayout;
    clocks->addWidget(labels_[ctl::kLocalClock]);
    clocks->addWidget(labels_[ctl::kUtcClock]);
    auto* top = new QHBoxLayout;
    top->addWidget(station_);
    top->addStretch();
    top->addLayout(clocks);

    auto* middle = new QHBoxLayout;
    middle->addLayout(tuning, 1);
    middle->addLayout(side);

    for (int i = 0; i < Panel::kTabCount; ++i) {
        QWidget* page = i == 5                 ? BuildUtilityPage()
                        : i == Panel::kInfoTab ? BuildInfoPage()
                                               : new QWidget(tabs_);
        tabs_->addTab(page, QString());
    }

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(AddButton(ctl::kExit, QStringLiteral("Exit")));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle);
    layout->addWidget(tabs_, 1);
    layout->addLayout(bottom);
    resize(820, 560);

    toolTips_->AddTool(buttons_[ctl::kSynchronize],
                       QStringLiteral("Synchronize the panel with the RTX"));
    toolTips_->AddTool(buttons_[ctl::kSetRtx],
                       QStringLiteral("Set the RTX to the displayed frequency"));

    connect(buttons_[ctl::kExit], &QPushButton::clicked, &panel_, &Panel::Exit);
    connect(buttons_[ctl::kSynchronize], &QPushButton::clicked, &panel_, &Panel::Synchronize);
    connect(buttons_[ctl::kSetRtx], &QPushButton::clicked, this, [this] {
        panel_.ApplyDisplayedFrequency(display_->Display()->Value());
        panel_.Controls().SetLit(ctl::kSetRtx, false);
    });
    connect(scale_, &TuningSlider::LeftReleased, &panel_, &Panel::ScaleReleased);
    connect(scale_, &TuningSlider::RightReleased, &panel_, &Panel::ScaleManualInput);
    connect(tabs_, &QTabWidget::currentChanged, &panel_, &Panel::SetCurrentTab);
    connect(&panel_, &Panel::EndModal, this, [this] { done(QDialog::Accepted); });
    connect(&panel_, &Panel::Changed, this, &COlvaneDlg::ShowState);
    connect(&panel_, &Panel::SchemeChanged, this, &COlvaneDlg::ApplyColours);
    connect(&panel_.Controls(), &PanelControls::Changed, this, &COlvaneDlg::ShowControl);
    connect(&panel_.ProgressWindow(), &Progress::Opened, this, &COlvaneDlg::OpenProgress);
    connect(&panel_.ProgressWindow(), &Progress::Closed, this, &COlvaneDlg::CloseProgress);
    connect(&panel_, &Panel::BusyChanged, this, [](bool busy) {
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    });
    qApp->installEventFilter(keyFilter_);
}

COlvaneDlg::~COlvaneDlg() {
    qApp->removeEventFilter(keyFilter_);
}

PanelButton* COlvaneDlg::AddButton(int id, const QString& caption) {
    auto* button = new PanelButton(caption, id, this);
    buttons_.insert(id, button);
    if (panel_.Controls().Caption(id).isEmpty())
        panel_.Controls().SetCaption(id, panel_.App().Translate(caption));
    return button;
}

QLabel* COlvaneDlg::AddLabel(int id) {
    auto* label = new QLabel(this);
    label->setObjectName(QString::number(id));
    labels_.insert(id, label);
    return label;
}

QPushButton* COlvaneDlg::ExitButton() const {
    return buttons_.value(ctl::kExit);
}

QWidget* COlvaneDlg::BuildUtilityPage() {
    auto* page = new QWidget(tabs_);
    auto* limits = new QPushButton(QStringLiteral("Configure band and mode limits"), page);
    limits->setObjectName(QStringLiteral("1050"));
    toolTips_->AddTool(limits, QStringLiteral("Management of radio bands limits and modes"));
    connect(limits, &QPushButton::clicked, &panel_, &Panel::OpenLimitsDialog);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(limits);
    layout->addStretch();
    return page;
}

QWidget* COlvaneDlg::BuildInfoPage() {
    auto* page = new QWidget(tabs_);
    auto* title = new QLabel(page);
    title->setObjectName(QStringLiteral("1096"));
    auto* run = new QLabel(page);
    run->setObjectName(QStringLiteral("1101"));
    labels_.insert(1096, title);
    labels_.insert(1101, run);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(title);
    layout->addWidget(run);
    layout->addStretch();
    return page;
}

void COlvaneDlg::ShowControl(int id) {
    const PanelControls::Control& c = panel_.Controls().Get(id);
    if (PanelButton* b = buttons_.value(id)) {
        b->setText(c.caption);
        b->SetLit(c.lit);
        b->setEnabled(c.enabled);
        b->setVisible(c.shown);
    } else if (QLabel* l = labels_.value(id)) {
        if (id != ctl::kSqlIndicator) l->setText(c.caption);
        l->setEnabled(c.enabled);
        if (id == ctl::kSqlIndicator) l->setVisible(c.shown);
    } else if (id == ctl::kSMeterBar) {
        meterBar_->setEnabled(c.enabled);
    }
}

void COlvaneDlg::ShowState() {
    display_->ShowState();
    const TuningScale& s = panel_.Scale();
    if (s.Visible() != 0 && !scale_->isSliderDown()) {
        scale_->setObjectName(QString::number(s.Visible()));
        scale_->setRange(s.Start(), s.End());
        scale_->setValue(s.Position());
    }
    labels_[ctl::kLocalClock]->setText(panel_.LocalClock());
    labels_[ctl::kUtcClock]->setText(panel_.UtcClock());
    meterBar_->setValue(panel_.State().meterBar);
    labels_[1096]->setText(panel_.InfoTitle());
    labels_[1101]->setText(panel_.InfoRunTime());
}

void COlvaneDlg::ShowPanelState() {
    setWindowTitle(panel_.Caption());
    station_->setText(panel_.StationText());
    const QStringList titles = panel_.TabTitles();
    for (int i = 0; i < titles.size(); ++i) tabs_->setTabText(i, titles[i]);
    tabs_->setCurrentIndex(panel_.CurrentTab());
    TranslateWindow(this, panel_.App().Language());
    for (auto it = buttons_.cbegin(); it != buttons_.cend(); ++it) ShowControl(it.key());
    for (auto it = labels_.cbegin(); it != labels_.cend(); ++it) ShowControl(it.key());
    ShowControl(ctl::kSMeterBar);
    ApplyColours();
    ShowState();
    setWindowTitle(panel_.Caption());
}

void COlvaneDlg::ApplyColours() {
    const PanelColours& c = panel_.State().colours;
    setStyleSheet(QStringLiteral("QDialog { background: %1; }").arg(css(c.background)));
    // The labels on the panel itself take the text colour; the tab pages keep their own.
    const QString labelStyle = QStringLiteral("QLabel { color: %1; }").arg(css(c.text));
    station_->setStyleSheet(labelStyle);
    for (QLabel* label : labels_)
        if (label->parentWidget() == this) label->setStyleSheet(labelStyle);
    display_->ApplyColours(c);
    for (PanelButton* b : buttons_) b->ApplyColours(c);
    meterBar_->setStyleSheet(
        QStringLiteral("QProgressBar { background: %1; } QProgressBar::chunk { background: %2; }")
            .arg(css(c.LightBackground()), css(c.text)));
}

void COlvaneDlg::OpenProgress() {
    if (!progress_) progress_ = new CProgressDlg(panel_.ProgressWindow(), this);
    setEnabled(false);
    progress_->setEnabled(true);
    progress_->show();
}

void COlvaneDlg::CloseProgress() {
    if (progress_) progress_->hide();
    setEnabled(true);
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
