/*
 * Sets translated tooltips and installs this object as an event filter on each control.
 */
#include "CToolTipLoc.h"

#include <QEvent>
#include <QWidget>

#include "base/Services.h"

namespace olvane {

CToolTipLoc::CToolTipLoc(QWidget* window, Services& app)
    : QObject(window), window_(window), app_(app) {}

void CToolTipLoc::AddTool(QWidget* control, int stringNumber) {
    // A null control is ignored.
    if (!control) return;
    control->setToolTip(app_.LoadText(stringNumber));
    control->installEventFilter(this);
}

void CToolTipLoc::AddTool(QWidget* control, const QString& text) {
    if (!control) return;
    control->setToolTip(app_.Translate(text));
    control->installEventFilter(this);
}

bool CToolTipLoc::eventFilter(QObject* watched, QEvent* event) {
    // ToolTipsEnabled is checked at each tooltip event, so a change takes effect without setting
    // the texts again. Returning true swallows the event.
    if (event->type() == QEvent::ToolTip && !app_.ToolTipsEnabled()) return true;
    return QObject::eventFilter(watched, event);
}

}  // namespace olvane
