/*
 * A frameless tool window for the strip: a read-only frequency field, an S-meter label and a row
 * of panel buttons, all driven by ReducedInterface. Buttons call the strip's methods, and the menu
 * buttons first pop up a menu built from the panel's state and pass on the chosen index. The
 * strip's Changed signal redraws everything through ShowState, Opened places and shows the window,
 * and Closed hides it. Moves, resizes and shows are reported back through SetWindowState so the
 * strip can save its rectangle, and closing the window is turned into the strip's Full.
 */
#include "COlvaneMini.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include "base/Services.h"
#include "base/widgets/CToolTipLoc.h"
#include "base/widgets/Translation.h"
#include "base/widgets/WindowFonts.h"
#include "controls/widgets/CNumEdit.h"
#include "controls/widgets/PanelButton.h"
#include "controls/widgets/PanelPalette.h"
#include "panel/Panel.h"
#include "strip/ReducedInterface.h"

namespace olvane {

namespace {
using RI = ReducedInterface;

}  // namespace

COlvaneMini::COlvaneMini(ReducedInterface& strip, Services& app, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint),
      strip_(strip),
      frequency_(new CNumEdit(9, this)),
      sMeter_(new QLabel(this)) {
    UseOtherFont(this, app);
    setObjectName(QStringLiteral("313"));  // its controls' identifiers recur in the panel
    frequency_->setObjectName(QString::number(RI::kFrequency));
    frequency_->setReadOnly(true);
    frequency_->setFocusPolicy(Qt::NoFocus);
    // The filter lets eventFilter catch a right-button release on the frequency field.
    frequency_->installEventFilter(this);
    sMeter_->setObjectName(QString::number(RI::kSMeter));
    // Keeps room for the widest reading, so the label does not shrink the strip when the text is
    // short.
    sMeter_->setMinimumWidth(sMeter_->fontMetrics().horizontalAdvance(QStringLiteral("S 9+60 ")));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(frequency_);
    layout->addWidget(sMeter_);
    // The order of this table is the order of the buttons, left to right, after the frequency and
    // the S-meter. An entry with no tip gets none.
    const struct {
        int id;
        const char* caption;
        const char* tip;
    } controls[] = {{RI::kMode, "Mode", "Select operating mode"},
                    {RI::kVfoA, "VFO A", "Select VFO A"},
                    {RI::kVfoB, "VFO B", "Select VFO B"},
                    {RI::kVfoC, "VFO C", nullptr},
                    {RI::kAtt, "Att", "Select Attenuator "},
                    {RI::kPre, "Pre", "Select Preamplifier"},
                    {RI::kFilter, "Filter", "IF filter selection"},
                    {RI::kCustomKeys, "Cus. K.", "Show/Hide Custom Key Window"},
                    {RI::kFull, "Full", "Full interface"},
                    {RI::kExit, "Exit", "Exit the program"},
                    {RI::kTop, "Top", "Keep in front"}};
    auto* tips = new CToolTipLoc(this, app);
    tips->AddTool(frequency_,
                  QStringLiteral("Frequency --- Wheel mouse, key F2- F9 plus Shift to change"));
    for (const auto& c : controls) {
        // AddButton stores each button in buttons_ under its id, so every lookup below finds it.
        layout->addWidget(AddButton(c.id, QString::fromLatin1(c.caption)));
        if (c.tip) tips->AddTool(buttons_[c.id], QString::fromLatin1(c.tip));
    }
    TranslateWindow(this, app.Language());

    // The choose function runs only when a menu item was picked; PopupMenu returns -1 on
    // dismissal.
    auto menu = [this](int id, auto choose) {
        connect(buttons_[id], &QPushButton::clicked, this, [this, id, choose] {
            const int item = PopupMenu(id);
            if (item >= 0) choose(item);
        });
    };
    menu(RI::kMode, [this](int item) { strip_.ChooseMode(item); });
    // Menu items count from 0 and filter codes from 1, so the first filter text sends code 1.
    menu(RI::kFilter, [this](int item) { strip_.ChooseFilter(item + 1); });
    menu(RI::kAtt, [this](int item) { strip_.ChooseAttenuator(item); });
    menu(RI::kPre, [this](int item) { strip_.ChoosePreamp(item); });
    for (int v = 1; v <= 3; ++v) {
        // Maps 1, 2 and 3 to the ids of the A, B and C buttons; the strip turns the number into
        // its request.
        const int id = v == 1 ? RI::kVfoA : v == 2 ? RI::kVfoB : RI::kVfoC;
        connect(buttons_[id], &QPushButton::clicked, this, [this, v] { strip_.SelectVfo(v); });
    }
    connect(buttons_[RI::kCustomKeys], &QPushButton::clicked, &strip_,
            &ReducedInterface::ToggleCustomKeys);
    connect(buttons_[RI::kFull], &QPushButton::clicked, &strip_, &ReducedInterface::Full);
    connect(buttons_[RI::kExit], &QPushButton::clicked, &strip_, &ReducedInterface::Exit);
    connect(buttons_[RI::kTop], &QPushButton::clicked, &strip_, &ReducedInterface::ToggleTop);

    connect(&strip_, &ReducedInterface::Changed, this, &COlvaneMini::ShowState);
    connect(&strip_, &ReducedInterface::Opened, this, &COlvaneMini::ShowOpened);
    connect(&strip_, &ReducedInterface::Closed, this, &QWidget::hide);
    connect(&strip_.GetPanel(), &Panel::SchemeChanged, this, &COlvaneMini::ApplyColours);
    // Colours are applied once at construction and again on every scheme change.
    ApplyColours();
}

PanelButton* COlvaneMini::AddButton(int id, const QString& caption) {
    auto* button = new PanelButton(caption, id, this);
    buttons_.insert(id, button);
    return button;
}

QStringList COlvaneMini::MenuItems(int button) const {
    const PanelState& s = strip_.GetPanel().State();
    QStringList items;
    switch (button) {
        case RI::kMode:
            return s.menuModes;
        // Mode and filter items are the panel's own lists, so a menu index is a position in that
        // list.
        case RI::kFilter:
            return s.filterTexts;
        case RI::kAtt:
        case RI::kPre:
            // "OFF" takes index 0, which moves the panel's texts up by one: attenuator texts "6dB"
            // and "12dB" become items 1 and 2. Any other button gets an empty list.
            items << QStringLiteral("OFF");
            for (const QString& t : button == RI::kAtt ? s.attTexts : s.preTexts) items << t;
            return items;
        default:
            return items;
    }
}

int COlvaneMini::PopupMenu(int button) {
    const QStringList items = MenuItems(button);
    QMenu menu(this);
    for (int i = 0; i < items.size(); ++i)
        if (!items[i].isEmpty()) menu.addAction(items[i])->setData(i);
    PanelButton* anchor = buttons_.value(button);
    // The menu opens at the button's bottom-left corner, and exec waits until an item is picked or
    // the menu is dismissed.
    QAction* chosen = menu.exec(anchor->mapToGlobal(QPoint(0, anchor->height())));
    return chosen ? chosen->data().toInt() : -1;
}

// Colours and state are set first, so that adjustSize fits the current captions before the window
// is moved to the stored place and shown.
void COlvaneMini::ShowOpened() {
    setWindowTitle(strip_.Caption());
    ApplyColours();
    ShowState();
    adjustSize();
    move(strip_.Position());
    show();
}

void COlvaneMini::ShowState() {
    frequency_->SetValue(strip_.Frequency());
    sMeter_->setText(strip_.SMeterText());
    buttons_[RI::kMode]->setText(strip_.ModeCaption());
    buttons_[RI::kFilter]->setText(strip_.FilterCaption());
    buttons_[RI::kAtt]->setText(strip_.AttCaption());
    buttons_[RI::kPre]->setText(strip_.PreCaption());
    buttons_[RI::kVfoA]->SetLit(strip_.LitVfo() == 1);
    buttons_[RI::kVfoB]->SetLit(strip_.LitVfo() == 2);
    buttons_[RI::kVfoC]->SetLit(strip_.LitVfo() == 3);
    // The probe disables the VFOs the radio lacks on the panel; the strip follows.
    const PanelControls& c = strip_.GetPanel().Controls();
    // The strip's ids look up the panel's controls directly, so VFO buttons are enabled and VFO C
    // shown exactly as on the panel.
    buttons_[RI::kVfoA]->setEnabled(c.Enabled(RI::kVfoA));
    buttons_[RI::kVfoB]->setEnabled(c.Enabled(RI::kVfoB));
    buttons_[RI::kVfoC]->setEnabled(c.Enabled(RI::kVfoC));
    buttons_[RI::kVfoC]->setVisible(c.Get(RI::kVfoC).shown);
    buttons_[RI::kTop]->SetLit(strip_.OnTop());
    buttons_[RI::kCustomKeys]->SetLit(strip_.CustomKeysLit());
    buttons_[RI::kCustomKeys]->setEnabled(strip_.CustomKeysEnabled());
    // Called on every Changed, so a Top toggle takes effect here.
    ApplyOnTop();
}

void COlvaneMini::ApplyOnTop() {
    // Returns early when the flag already matches. Otherwise the window is shown again only if it
    // was visible before the change.
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) == strip_.OnTop()) return;
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, strip_.OnTop());  // hides the window
    if (shown) show();
}

void COlvaneMini::ApplyColours() {
    const PanelColours& c = strip_.GetPanel().State().colours;
    for (QLabel* label : findChildren<QLabel*>()) SetTextColour(label, c.text);
    // The frequency uses the light text colour on the panel's background.
    SetFieldColours(frequency_, c.background, c.LightText());
    for (PanelButton* b : buttons_) b->ApplyColours(c);
    update();
}

void COlvaneMini::paintEvent(QPaintEvent*) {
    // The whole window is filled with the panel's background colour on each paint.
    QPainter(this).fillRect(rect(), ToQColor(strip_.GetPanel().State().colours.background));
}

bool COlvaneMini::eventFilter(QObject* watched, QEvent* event) {
    if (watched == frequency_ && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        strip_.ManualInput();
        // The event is consumed, so the field itself never sees this release.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void COlvaneMini::mousePressEvent(QMouseEvent* event) {
    // Other buttons get the default handling.
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    // The window system moves the strip as it would by a title bar; where it cannot, the strip
    // follows the mouse itself.
    if (windowHandle() && windowHandle()->startSystemMove()) return;
    dragging_ = true;
    // The offset between cursor and frame is kept: a cursor at (500,300) over a frame at (450,280)
    // gives (50,20), so moving the cursor to (600,400) puts the frame at (550,380).
    dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
}

void COlvaneMini::mouseMoveEvent(QMouseEvent* event) {
    // A move with the left button no longer held ends the drag.
    if (dragging_ && (event->buttons() & Qt::LeftButton))
        move(event->globalPosition().toPoint() - dragOffset_);
    else
        dragging_ = false;
}

void COlvaneMini::closeEvent(QCloseEvent* event) {
    // Closing the strip brings the panel back, as "Full" does.
    event->ignore();
    strip_.Full();
}

void COlvaneMini::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    ReportWindowState();
}

void COlvaneMini::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ReportWindowState();
}

void COlvaneMini::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    ReportWindowState();
}

void COlvaneMini::ReportWindowState() {
    // Only a visible window reports, so events on a hidden window leave the stored state alone.
    if (isVisible()) strip_.SetWindowState(true, isMinimized(), isMaximized(), frameGeometry());
}

}  // namespace olvane
