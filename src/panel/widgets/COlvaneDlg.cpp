#include "COlvaneDlg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include "CTxRx.h"
#include "FrequencyDisplay.h"
#include "InputGate.h"
#include "KeyFilter.h"
#include "PanelToolWindow.h"
#include "base/Services.h"
#include "base/widgets/CProgressDlg.h"
#include "base/widgets/CToolTipLoc.h"
#include "base/widgets/Translation.h"
#include "base/widgets/WindowFonts.h"
#include "base/widgets/WindowPlace.h"
#include "controls/widgets/CNumEdit.h"
#include "controls/widgets/PanelButton.h"
#include "controls/widgets/PanelPalette.h"
#include "controls/widgets/TuningSlider.h"
#include "panel/ControlIds.h"
#include "panel/Panel.h"

namespace olvane {

COlvaneDlg::COlvaneDlg(Panel& panel, const PageMaker& pages, QWidget* parent)
    : QDialog(parent),
      panel_(panel),
      pages_(pages),
      toolTips_(new CToolTipLoc(this, panel.App())),
      keyFilter_(new KeyFilter(panel, this)),
      tabs_(new QTabWidget(this)),
      station_(new QLabel(this)),
      meterBar_(new QProgressBar(this)) {
    setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    UseMainFont(this, panel.App());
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

    QLayout* side = BuildOperatingControls();
    QLayout* levels = BuildLevelControls();

    auto* clocks = new QVBoxLayout;
    clocks->addWidget(labels_[ctl::kLocalClock]);
    clocks->addWidget(labels_[ctl::kUtcClock]);
    auto* top = new QHBoxLayout;
    top->addWidget(station_);
    top->addStretch();
    top->addLayout(clocks);
    topRow_ = top;

    auto* middle = new QHBoxLayout;
    middle->addLayout(tuning, 1);
    middle->addLayout(side);
    middle->addLayout(levels);

    // The feature pages are made when first shown (or asked for): an empty page stands in
    // until then.
    for (int i = 0; i < Panel::kTabCount; ++i)
        tabs_->addTab(i == Panel::kInfoTab ? BuildInfoPage() : new QWidget(tabs_), QString());
    made_.fill(false, Panel::kTabCount);
    made_[Panel::kInfoTab] = true;

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(AddButton(ctl::kHookClipboard, QStringLiteral("Hook Clipboard")));
    bottom->addWidget(AddButton(ctl::kDonate, QStringLiteral("Donate")));
    bottom->addWidget(AddButton(ctl::kMini, QStringLiteral("Mini")));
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

    toolTips_->AddTool(buttons_[ctl::kHookClipboard],
                       QStringLiteral("Activate/deactivate clipboard interception"));
    connect(buttons_[ctl::kHookClipboard], &QPushButton::clicked, &panel_,
            &Panel::ToggleClipboardHook);
    connect(buttons_[ctl::kDonate], &QPushButton::clicked, this,
            [this] { QDesktopServices::openUrl(QUrl(panel_.DonationPage())); });
    connect(&panel_, &Panel::Beep, this, [] { QApplication::beep(); });
    connect(buttons_[ctl::kExit], &QPushButton::clicked, &panel_, &Panel::Exit);
    toolTips_->AddTool(buttons_[ctl::kMini], QStringLiteral("Reduced interface"));
    connect(buttons_[ctl::kMini], &QPushButton::clicked, this,
            [this] { emit ReducedInterfaceWanted(frameGeometry()); });
    connect(buttons_[ctl::kSynchronize], &QPushButton::clicked, &panel_, &Panel::Synchronize);
    connect(buttons_[ctl::kSetRtx], &QPushButton::clicked, this, [this] {
        panel_.ApplyDisplayedFrequency(display_->Display()->Value());
        panel_.Controls().SetLit(ctl::kSetRtx, false);
    });
    connect(scale_, &TuningSlider::LeftReleased, &panel_, &Panel::ScaleReleased);
    connect(scale_, &TuningSlider::RightReleased, &panel_, &Panel::ScaleManualInput);
    connect(tabs_, &QTabWidget::currentChanged, this, &COlvaneDlg::Page);
    connect(tabs_, &QTabWidget::currentChanged, &panel_, &Panel::SetCurrentTab);
    connect(&panel_, &Panel::EndModal, this, [this] { done(QDialog::Accepted); });
    connect(&panel_, &Panel::Changed, this, &COlvaneDlg::ShowState);
    connect(&panel_, &Panel::SchemeChanged, this, &COlvaneDlg::ApplyColours);
    connect(&panel_, &Panel::SchemeChanged, this, &COlvaneDlg::ShowToolWindows);
    connect(&panel_, &Panel::HideToolWindows, this, [this] {
        if (txRx_) txRx_->hide();
        for (PanelToolWindow* window : toolWindows_) window->HideWithPanel();
    });
    // A held PTT key must not stay down when the program loses the keyboard.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
        if (s != Qt::ApplicationActive) panel_.Ptt().FocusLost();
    });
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
    // Installed last, so it sees clicks and keys first.
    inputGate_ = new InputGate(panel_, this);
    inputGate_->Guard(this);
    inputGate_->Exempt(buttons_[ctl::kExit]);
    qApp->installEventFilter(inputGate_);
    connect(&panel_, &Panel::WaitingForRadio, this, [](bool waiting) {
        if (waiting)
            QApplication::setOverrideCursor(Qt::BusyCursor);
        else
            QApplication::restoreOverrideCursor();
    });
    connect(&panel_, &Panel::ClosingStarted, this, [this] {
        // The tool windows close, keeping their places.
        for (PanelToolWindow* window : toolWindows_) window->HideWithPanel();
        // Every question and dialog over the panel ends, so that the shutdown can run.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window == this || !window->isVisible()) continue;
            if (auto* dialog = qobject_cast<QDialog*>(window); dialog && dialog->isModal())
                dialog->reject();
            else if (auto* menu = qobject_cast<QMenu*>(window))
                menu->close();
        }
    });

    // The window menu's about entry: a right click on the panel's background.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        QAction* about = menu.addAction(panel_.AboutEntry());
        if (menu.exec(mapToGlobal(at)) == about) panel_.About();
    });
}

COlvaneDlg::~COlvaneDlg() {
    qApp->removeEventFilter(inputGate_);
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

QStringList COlvaneDlg::MenuItems(int button) const {
    const PanelState& s = panel_.State();
    QStringList items;
    switch (button) {
        case ctl::kMode:
            return s.menuModes;
        case ctl::kFilter:
            return s.filterTexts;
        case ctl::kAgc:
            return s.agcNames;
        case ctl::kBand:
            for (int row : panel_.BandMenu())
                items << panel_.App().Translate(BandTable::MenuText(row));
            return items;
        case ctl::kAtt:
        case ctl::kPre:
            items << QStringLiteral("OFF");
            for (const QString& t : button == ctl::kAtt ? s.attTexts : s.preTexts) items << t;
            return items;
        default:
            return items;
    }
}

int COlvaneDlg::PopupMenu(int button, const QStringList& items) {
    QMenu menu(this);
    for (int i = 0; i < items.size(); ++i)
        if (!items[i].isEmpty()) menu.addAction(items[i])->setData(i);
    PanelButton* anchor = buttons_.value(button);
    QAction* chosen = menu.exec(anchor->mapToGlobal(QPoint(0, anchor->height())));
    return chosen ? chosen->data().toInt() : -1;
}

QLayout* COlvaneDlg::BuildOperatingControls() {
    auto* grid = new QGridLayout;
    grid->addWidget(AddButton(ctl::kVfoA, QStringLiteral("VFO A")), 0, 0);
    grid->addWidget(AddButton(ctl::kVfoB, QStringLiteral("VFO B")), 0, 1);
    grid->addWidget(AddButton(ctl::kVfoC, QStringLiteral("VFO C")), 1, 0);
    grid->addWidget(AddButton(ctl::kVfoAtoB, QStringLiteral("VFO A=B")), 1, 1);
    grid->addWidget(AddButton(ctl::kSplit, QStringLiteral("Split")), 2, 0);
    grid->addWidget(AddButton(ctl::kMode, QStringLiteral("Mode")), 2, 1);
    grid->addWidget(AddButton(ctl::kFilter, QStringLiteral("Filter")), 3, 0);
    grid->addWidget(AddButton(ctl::kBand, QStringLiteral("General")), 3, 1);
    grid->addWidget(AddButton(ctl::kSynchronize, QStringLiteral("Synchronize")), 4, 0);
    grid->addWidget(AddButton(ctl::kSetRtx, QStringLiteral("Set RTX")), 4, 1);
    grid->addLayout(BuildStackingButtons(), 5, 0, 1, 2);
    grid->setRowStretch(6, 1);

    for (int v = 1; v <= 3; ++v) {
        const int id = v == 1 ? ctl::kVfoA : v == 2 ? ctl::kVfoB : ctl::kVfoC;
        connect(buttons_[id], &QPushButton::clicked, this, [this, v] { panel_.SelectVfo(v); });
    }
    connect(buttons_[ctl::kVfoAtoB], &QPushButton::clicked, &panel_, &Panel::CopyVfoAtoB);
    connect(buttons_[ctl::kSplit], &QPushButton::clicked, &panel_, &Panel::ToggleSplit);
    connect(buttons_[ctl::kMode], &QPushButton::clicked, this, [this] {
        const int item = PopupMenu(ctl::kMode, MenuItems(ctl::kMode));
        if (item >= 0) panel_.ChooseMode(item);
    });
    connect(buttons_[ctl::kFilter], &QPushButton::clicked, this, [this] {
        const int item = PopupMenu(ctl::kFilter, MenuItems(ctl::kFilter));
        if (item >= 0) panel_.ChooseFilter(item + 1);
    });
    connect(buttons_[ctl::kBand], &QPushButton::clicked, this, [this] {
        const int item = PopupMenu(ctl::kBand, MenuItems(ctl::kBand));
        if (item >= 0) panel_.RecallBand(panel_.BandMenu().at(item));
    });
    return grid;
}

QLayout* COlvaneDlg::BuildStackingButtons() {
    auto* row = new QHBoxLayout;
    auto* stack = new QLabel(QStringLiteral("Stack"), this);
    stack->setObjectName(QStringLiteral("1289"));
    labels_.insert(1289, stack);
    row->addWidget(stack);
    const char* const tips[] = {"Recall/Save First band stacking",
                                "Recall/Save Second band stacking",
                                "Recall/Save Third band stacking"};
    for (int r = 1; r <= kStackingRegisters; ++r) {
        const int id = kFirstStackingButton + r - 1;
        row->addWidget(AddButton(id, QString::number(r)));
        toolTips_->AddTool(buttons_[id], QString::fromLatin1(tips[r - 1]));
        connect(buttons_[id], &QPushButton::clicked, this,
                [this, r] { emit StackingButtonClicked(r); });
    }
    return row;
}

QLayout* COlvaneDlg::BuildLevelControls() {
    auto* grid = new QGridLayout;
    const struct {
        int id;
        const char* caption;
    } functions[] = {{ctl::kNB, "NB"},      {ctl::kANF, "ANF"},      {ctl::kNR, "NR"},
                     {ctl::kFAGC, "F-AGC"}, {ctl::kAIP, "PRE"},      {ctl::kAPF, "APF"},
                     {ctl::kSQL, "SQL"},    {ctl::kComp, "Comp"},    {ctl::kVox, "Vox"},
                     {ctl::kTone, "Tone"},  {ctl::kTSQL, "TSQL"},    {ctl::kMon, "Mon"},
                     {ctl::kMN, "MN"},      {ctl::kSBKin, "S-BKin"}, {ctl::kFBKin, "F-BKin"}};
    const struct {
        int id, label;
        const char* caption;
        const char* name;
    } levels[] = {{ctl::kAtt, 1260, "0", "Att"},
                  {ctl::kPre, 1261, "0", "Pre"},
                  {ctl::kAgc, 1262, "AGC", "AGC"}};
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(QString::fromLatin1(levels[i].name), this);
        label->setObjectName(QString::number(levels[i].label));
        labels_.insert(levels[i].label, label);
        grid->addWidget(label, 0, i);
        grid->addWidget(AddButton(levels[i].id, QString::fromLatin1(levels[i].caption)), 1, i);
    }
    int n = 0;
    for (const auto& f : functions) {
        grid->addWidget(AddButton(f.id, QString::fromLatin1(f.caption)), 2 + n / 3, n % 3);
        connect(buttons_[f.id], &QPushButton::clicked, this,
                [this, id = f.id] { panel_.ToggleFunction(id); });
        ++n;
    }
    const int row = 2 + (n + 2) / 3;
    grid->addWidget(AddButton(ctl::kDupPlus, QStringLiteral("DUP +")), row, 0);
    grid->addWidget(AddButton(ctl::kDupMinus, QStringLiteral("DUP -")), row, 1);
    grid->addWidget(AddButton(ctl::kDupSet, QStringLiteral("DUP Set")), row, 2);
    duplexValue_ = new CNumEdit(9, this);
    duplexValue_->setObjectName(QStringLiteral("1009"));
    grid->addWidget(duplexValue_, row + 1, 0, 1, 2);
    auto* hz = new QLabel(QStringLiteral("Hz"), this);
    hz->setObjectName(QStringLiteral("1263"));
    labels_.insert(1263, hz);
    grid->addWidget(hz, row + 1, 2);
    grid->addWidget(AddButton(ctl::kSMeterSwitch, QStringLiteral("SMeter")), row + 2, 0);
    grid->addWidget(AddButton(ctl::kPowerOn, QStringLiteral("Power\nON")), row + 2, 1);
    grid->addWidget(AddButton(ctl::kPowerOff, QStringLiteral("Power\nOFF")), row + 2, 2);
    grid->setRowStretch(row + 3, 1);

    toolTips_->AddTool(buttons_[ctl::kDupPlus], QStringLiteral("ON/OFF Duplex ( TX up )"));
    toolTips_->AddTool(buttons_[ctl::kDupMinus], QStringLiteral("ON/OFF Duplex ( TX down )"));
    toolTips_->AddTool(buttons_[ctl::kDupSet], QStringLiteral("Setting duplex value"));
    toolTips_->AddTool(duplexValue_, QStringLiteral("Frequency of duplex"));
    toolTips_->AddTool(buttons_[ctl::kPowerOn], QStringLiteral("Turn On the rtx"));
    toolTips_->AddTool(buttons_[ctl::kPowerOff], QStringLiteral("Turn Off the rtx"));

    connect(buttons_[ctl::kAtt], &QPushButton::clicked, this, [this] {
        const int item = PopupMenu(ctl::kAtt, MenuItems(ctl::kAtt));
        if (item >= 0) panel_.ChooseAttenuator(item);
    });
    connect(buttons_[ctl::kPre], &QPushButton::clicked, this, [this] {
        const int item = PopupMenu(ctl::kPre, MenuItems(ctl::kPre));
        if (item >= 0) panel_.ChoosePreamp(item);
    });
    connect(buttons_[ctl::kAgc], &QPushButton::clicked, this, [this] {
        const int item = PopupMenu(ctl::kAgc, MenuItems(ctl::kAgc));
        if (item >= 0) panel_.ChooseAgc(item);
    });
    connect(buttons_[ctl::kDupPlus], &QPushButton::clicked, this,
            [this] { panel_.ToggleDuplex(ctl::kDupPlus); });
    connect(buttons_[ctl::kDupMinus], &QPushButton::clicked, this,
            [this] { panel_.ToggleDuplex(ctl::kDupMinus); });
    connect(buttons_[ctl::kDupSet], &QPushButton::clicked, this,
            [this] { panel_.SetDuplexValue(duplexValue_->Value(), duplexValue_->text()); });
    connect(buttons_[ctl::kSMeterSwitch], &QPushButton::clicked, &panel_, &Panel::ToggleSMeter);
    connect(buttons_[ctl::kPowerOn], &QPushButton::clicked, &panel_, &Panel::PowerOn);
    connect(buttons_[ctl::kPowerOff], &QPushButton::clicked, &panel_, &Panel::PowerOff);
    return grid;
}

QWidget* COlvaneDlg::Page(int tab) {
    if (tab < 0 || tab >= made_.size()) return nullptr;
    if (made_[tab] || !pages_) return tabs_->widget(tab);
    made_[tab] = true;
    QWidget* page = pages_(tab, tabs_);
    if (!page) return tabs_->widget(tab);
    // The page takes the stand-in's place, the tab keeping its title and the current tab.
    QWidget* standIn = tabs_->widget(tab);
    const QSignalBlocker quiet(tabs_);
    const int current = tabs_->currentIndex();
    const QString title = tabs_->tabText(tab);
    tabs_->removeTab(tab);
    tabs_->insertTab(tab, page, title);
    tabs_->setCurrentIndex(current);
    standIn->deleteLater();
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
    // The about entry of the window's menu, also here where it can be seen.
    auto* about = new QPushButton(panel_.AboutEntry(), page);
    about->setObjectName(QStringLiteral("about"));
    connect(about, &QPushButton::clicked, &panel_, &Panel::About);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(title);
    layout->addWidget(run);
    layout->addWidget(about, 0, Qt::AlignLeft);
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
        // Only the status lines and the meter's value carry a text of the core; the other
        // labels keep their own.
        if (id == ctl::kStatusLine1 || id == ctl::kStatusLine2 || id == ctl::kSMeterValue)
            l->setText(c.caption);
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
    if (!duplexValue_->hasFocus()) duplexValue_->SetValue(panel_.State().duplexValue);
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
    // The labels on the panel itself take the text colour; the tab pages keep their own.
    SetTextColour(station_, c.text);
    for (QLabel* label : labels_)
        if (label->parentWidget() == this) SetTextColour(label, c.text);
    display_->ApplyColours(c);
    scale_->ApplyColours(c);
    SetFieldColours(duplexValue_, c.background, c.text);
    for (PanelButton* b : buttons_) b->ApplyColours(c);
    SetPaletteColour(meterBar_, QPalette::Base, c.LightBackground());
    SetPaletteColour(meterBar_, QPalette::Highlight, c.text);
    update();
}

// Only the panel window's own background takes the panel's colour: its palette would reach the
// pages and every dialog and message box opened over the panel.
void COlvaneDlg::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), ToQColor(panel_.State().colours.background));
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
        // The windows beside the panel show once the panel is on screen: a window manager that
        // meets them before it has taken the panel in does not keep them above it.
        if (windowHandle() && !windowHandle()->isExposed()) {
            windowHandle()->installEventFilter(this);
        } else {
            onScreen_ = true;
            ShowToolWindows();
        }
    }
    ReportWindowState();
}

bool COlvaneDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == windowHandle() && event->type() == QEvent::Expose && !onScreen_ &&
        windowHandle()->isExposed()) {
        onScreen_ = true;
        windowHandle()->removeEventFilter(this);
        ShowToolWindows();
    }
    return QDialog::eventFilter(watched, event);
}

void COlvaneDlg::moveEvent(QMoveEvent* event) {
    QDialog::moveEvent(event);
    ReportWindowState();
}

void COlvaneDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    ReportWindowState();
}

void COlvaneDlg::AddToolWindow(PanelToolWindow* window) {
    toolWindows_.append(window);
}

void COlvaneDlg::AddTopWidget(QWidget* widget) {
    topRow_->insertWidget(topRow_->count() - 1, widget);
}

void COlvaneDlg::GuardInput(QWidget* window, QWidget* exempt) {
    inputGate_->Guard(window);
    if (exempt) inputGate_->Exempt(exempt);
}

void COlvaneDlg::ShowToolWindows() {
    if (!onScreen_) return;  // they take their places from the panel's, once it is shown
    if (!txRx_) txRx_ = new CTxRx(panel_.Ptt(), panel_.App(), this);
    const bool reduced = reducedActive_ && reducedActive_();
    txRx_->UpdateVisibility(reduced, frameGeometry());
    for (PanelToolWindow* window : toolWindows_)
        window->FollowPanel(frameGeometry(), FrameMargins(this), reduced, isMinimized());
}

void COlvaneDlg::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        // The windows that live beside the panel stay in front of it, as owned windows do, also
        // where the window manager raises the panel alone when it is clicked (openbox does).
        for (QObject* child : children()) {
            auto* window = qobject_cast<QWidget*>(child);
            if (window && window->isWindow() && window->windowType() == Qt::Tool &&
                window->isVisible())
                window->raise();
        }
    }
    if (event->type() != QEvent::WindowStateChange) return;
    // Minimised, the PTT window and the recorder go too unless they are kept in front;
    // restored, they come back.
    if (isMinimized()) {
        if (txRx_ && !panel_.Ptt().KeepInFront()) txRx_->hide();
        for (PanelToolWindow* window : toolWindows_) window->PanelMinimized();
    } else {
        ShowToolWindows();
    }
    ReportWindowState();
}

void COlvaneDlg::ReportWindowState() {
    panel_.SetWindowState(isVisible(), isMinimized(), isMaximized(), frameGeometry());
}

}  // namespace olvane
