#include "PanelButton.h"

#include <QPainter>

#include "PanelPalette.h"

namespace olvane {

namespace {
// The caption's margin inside the border, on each side.
constexpr int kPadX = 7;
constexpr int kPadY = 3;
constexpr qreal kRadius = 3;
}  // namespace

PanelButton::PanelButton(const QString& caption, int id, QWidget* parent)
    : QPushButton(caption, parent), id_(id) {
    setObjectName(QString::number(id));
    setAutoDefault(false);
    setFocusPolicy(Qt::NoFocus);
}

void PanelButton::SetLit(bool lit) {
    if (lit == lit_) return;
    lit_ = lit;
    update();
}

void PanelButton::ApplyColours(const PanelColours& colours) {
    if (colours == colours_) return;
    colours_ = colours;
    update();
}

QSize PanelButton::sizeHint() const {
    const QSize caption = fontMetrics().size(Qt::TextShowMnemonic, text());
    return caption + QSize(2 * kPadX, 2 * kPadY);
}

QSize PanelButton::minimumSizeHint() const {
    return sizeHint();
}

// Drawn here rather than by the style: a face in the panel's colours, a thin rounded border in
// the dark text colour and the caption, lighter while pressed and faded while disabled.
void PanelButton::paintEvent(QPaintEvent*) {
    const Rgb face = lit_ ? colours_.LitFace() : colours_.LightBackground();
    const Rgb text = lit_ ? colours_.LitCaption() : colours_.text;
    const Rgb caption = !isEnabled() ? PanelColours::Shift(face, 40)
                        : isDown()   ? (lit_ ? text : colours_.LightText())
                                     : text;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(ToQColor(colours_.DarkText()));
    painter.setBrush(ToQColor(face));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    painter.setPen(ToQColor(caption));
    painter.drawText(rect().adjusted(kPadX, kPadY, -kPadX, -kPadY),
                     Qt::AlignCenter | Qt::TextShowMnemonic, QPushButton::text());
}

}  // namespace olvane
