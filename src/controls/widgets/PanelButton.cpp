#include "PanelButton.h"

namespace olvane {

namespace {
QString css(const Rgb& c) {
    return QStringLiteral("rgb(%1,%2,%3)").arg(c.red).arg(c.green).arg(c.blue);
}
}  // namespace

PanelButton::PanelButton(const QString& caption, int id, QWidget* parent)
    : QPushButton(caption, parent), id_(id) {
    setObjectName(QString::number(id));
    setAutoDefault(false);
    setFocusPolicy(Qt::NoFocus);
    Restyle();
}

void PanelButton::SetLit(bool lit) {
    if (lit == lit_) return;
    lit_ = lit;
    Restyle();
}

void PanelButton::ApplyColours(const PanelColours& colours) {
    colours_ = colours;
    Restyle();
}

void PanelButton::Restyle() {
    const Rgb face = lit_ ? colours_.LitFace() : colours_.LightBackground();
    const Rgb text = lit_ ? colours_.LitCaption() : colours_.text;
    setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3;"
                                 " border-radius: 3px; padding: 2px 6px; }"
                                 "QPushButton:pressed { color: %4; }"
                                 "QPushButton:disabled { color: %5; }")
                      .arg(css(face), css(text), css(colours_.DarkText()),
                           css(lit_ ? text : colours_.LightText()),
                           css(PanelColours::Shift(face, 40))));
}

}  // namespace olvane
