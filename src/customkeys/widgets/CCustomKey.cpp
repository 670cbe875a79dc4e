/*
 * Builds the Custom Key tool window: six numbered buttons and a "Keep on top" box in a grid,
 * labelled from CustomKeys and kept in step with it through its Changed, ShowRequested and
 * HideRequested signals. A left click sends the key through CustomKeys::Send. A right button
 * release on a key, caught by this widget's event filter, opens that key's editor through the
 * dialog service. ShowByRules decides visibility and first placement, ApplyOnTop maps the stored
 * option onto the window flag, and a hide requested by the program saves the frame rectangle.
 */
#include "CCustomKey.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "base/Services.h"
#include "base/widgets/CToolTipLoc.h"
#include "base/widgets/NamedControl.h"
#include "base/widgets/Translation.h"
#include "base/widgets/WindowFonts.h"
#include "base/widgets/WindowPlace.h"
#include "customkeys/CustomKeys.h"

namespace olvane {

CCustomKey::CCustomKey(CustomKeys& keys, Services& app, std::function<bool()> hiddenByStrip,
                       QWidget* parent)
    : QWidget(parent, Qt::Tool),
      keys_(keys),
      app_(app),
      hiddenByStrip_(std::move(hiddenByStrip)),
      onTop_(NamedControl<QCheckBox>(this, kOnTop, QStringLiteral("Keep on top"))) {
    setWindowTitle(QStringLiteral("Custom Key"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    UseOtherFont(this, app);
    auto* tips = new CToolTipLoc(this, app);
    auto* grid = new QGridLayout(this);
    for (int k = 0; k < CustomKeys::kKeys; ++k) {
        auto* number = new QLabel(QString::number(k + 1), this);
        auto* button = NamedControl<QPushButton>(this, kFirstKey + k);
        button->setAutoDefault(false);
        // The filter lets eventFilter see each button's right-button release before the button
        // handles it.
        button->installEventFilter(this);
        tips->AddTool(button, QStringLiteral("Click to send command, Right Click to edit"));
        grid->addWidget(number, k, 0);
        grid->addWidget(button, k, 1);
        buttons_[static_cast<size_t>(k)] = button;
        // k is captured by value, so button k sends key k+1. Send's result is not used, so a
        // failed send shows nothing.
        connect(button, &QPushButton::clicked, this, [this, k] { keys_.Send(k + 1); });
    }
    grid->addWidget(onTop_, CustomKeys::kKeys, 0, 1, 2);
    tips->AddTool(onTop_, QStringLiteral("Keep in front of other Windows"));
    TranslateWindow(this, app.Language());
    connect(onTop_, &QCheckBox::toggled, this, [this](bool on) {
        keys_.SetOnTop(on);
        ApplyOnTop();
    });
    connect(&keys_, &CustomKeys::Changed, this, &CCustomKey::Reload);
    connect(&keys_, &CustomKeys::ShowRequested, this, &CCustomKey::ShowByRules);
    connect(&keys_, &CustomKeys::HideRequested, this, &QWidget::hide);
    Reload();
}

void CCustomKey::Reload() {
    for (int k = 0; k < CustomKeys::kKeys; ++k)
        buttons_[static_cast<size_t>(k)]->setText(keys_.Description(k + 1));
}

void CCustomKey::ShowByRules() {
    // An empty hiddenByStrip callback counts as not hidden.
    if (!keys_.Enabled() || (hiddenByStrip_ && hiddenByStrip_())) {
        hide();
        return;
    }
    // Placement happens only while the window is hidden, so a window already shown stays where the
    // user put it.
    if (!isVisible()) {
        // The panel's frame stands for this window's own, which is known only once it shows.
        const QWidget* panel = parentWidget();
        const QMargins frame = FrameMargins(panel);
        // Polish and adjustSize run first so that size() matches the layout before the frame
        // margins are added and Place is asked.
        ensurePolished();
        adjustSize();
        if (panel)
            PutWindow(this,
                      keys_.Place(panel->frameGeometry(), size().grownBy(frame), ScreenAreas()),
                      frame);
    }
    Reload();
    {
        // The blocker keeps setChecked from firing toggled, which would write the option back and
        // call ApplyOnTop a second time.
        const QSignalBlocker blocker(onTop_);
        onTop_->setChecked(keys_.OnTop());
    }
    ApplyOnTop();
    show();
}

void CCustomKey::ApplyOnTop() {
    const bool on = keys_.OnTop();
    // Returns early when the flag already matches, because changing the flag hides the window.
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) == on) return;
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, on);  // hides the window
    if (shown) show();
}

void CCustomKey::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    KeepOnScreenOnceShown(this);
}

void CCustomKey::hideEvent(QHideEvent* event) {
    // Only a hide the program asked for stores the rectangle; a spontaneous hide from the window
    // system does not. visible is passed as true because the window was shown up to this event.
    if (!event->spontaneous()) keys_.SaveRect(true, isMinimized(), isMaximized(), frameGeometry());
    QWidget::hideEvent(event);
}

void CCustomKey::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool CCustomKey::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        for (int k = 0; k < CustomKeys::kKeys; ++k)
            if (watched == buttons_[static_cast<size_t>(k)]) {
                Edit(k + 1);
                // Returning true consumes the release, so the button never sees it.
                return true;
            }
    }
    return QWidget::eventFilter(watched, event);
}

void CCustomKey::Edit(int key) {
    // The editor works on its own copy of the key's fields; they reach the INI file only through
    // its Save, whose Store then emits Changed.
    CustomKeyEditor editor(app_, keys_, key);
    app_.Dialogs().Run(editor, 0);
}

}  // namespace olvane
