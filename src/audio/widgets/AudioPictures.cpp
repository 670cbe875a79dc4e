/*
 * Draws each button picture into a transparent 24-pixel pixmap with antialiasing and no outline,
 * through one helper that takes the painting as a function. The inactive forms use one grey in
 * place of their colour.
 */
#include "AudioPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace olvane::AudioPictures {

namespace {

constexpr int kSize = 24;

// Calls the painting function on a cleared pixmap with no pen, so every shape is filled with the
// brush it sets.
QIcon draw(const std::function<void(QPainter&)>& paint) {
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    paint(painter);
    return QIcon(pixmap);
}

QColor shade(bool active, const QColor& lit) {
    return active ? lit : QColor(90, 90, 90);
}

}  // namespace

QIcon Settings() {
    return draw([](QPainter& p) {
        p.setBrush(QColor(70, 70, 70));
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(12, 12), 4, 4);
        // Eight teeth, 45 degrees apart, around the centre; each is a 4-pixel square at the top
        // edge before rotation.
        for (int i = 0; i < 8; ++i) {
            p.save();
            p.translate(12, 12);
            p.rotate(45.0 * i);
            p.setBrush(QColor(70, 70, 70));
            p.drawRect(QRectF(-2, -12, 4, 4));
            p.restore();
        }
    });
}

QIcon Record(bool active) {
    return draw([active](QPainter& p) {
        p.setBrush(shade(active, QColor(220, 20, 20)));
        p.drawEllipse(QPointF(12, 12), 8, 8);
    });
}

QIcon Play(bool active) {
    return draw([active](QPainter& p) {
        p.setBrush(shade(active, QColor(20, 160, 20)));
        QPainterPath path;
        // A triangle pointing right, from 6 to 20 across and from 4 to 20 down.
        path.moveTo(6, 4);
        path.lineTo(20, 12);
        path.lineTo(6, 20);
        path.closeSubpath();
        p.drawPath(path);
    });
}

QIcon Pause(bool active) {
    return draw([active](QPainter& p) {
        p.setBrush(shade(active, QColor(230, 160, 0)));
        p.drawRect(QRectF(6, 5, 4, 14));
        p.drawRect(QRectF(14, 5, 4, 14));
    });
}

}  // namespace olvane::AudioPictures
