/*
 * Draws one rounded, captioned picture for each of three colours and stacks the three labels in
 * one place, so only one page is visible at a time. Each IndicatorChanged from LanServer picks the
 * page, or hides the whole widget for a state outside the accepted range. ShownPicture reports the
 * number set as the visible label's object name.
 */
#include "LanIndicator.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QStackedLayout>

#include "lan/LanServer.h"

namespace olvane {

namespace {

constexpr int kPictureIds[3] = {1110, 1109, 1113};

// The indicator in its colour, captioned in the panel's font (bold, 10 pixels high).
QPixmap picture(const QColor& colour, QFont font) {
    QPixmap pixmap(34, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(colour.darker(150));
    painter.setBrush(colour);
    // The half-pixel offset puts the one-pixel outline on whole pixels inside the 34 by 16 pixmap.
    painter.drawRoundedRect(QRectF(0.5, 0.5, 33, 15), 4, 4);
    painter.setPen(Qt::black);
    font.setPixelSize(10);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("LAN"));
    return pixmap;
}

}  // namespace

LanIndicator::LanIndicator(LanServer& server, QWidget* parent) : QWidget(parent) {
    auto* stack = new QStackedLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    const QColor colours[3] = {QColor(170, 170, 170), QColor(90, 200, 90), QColor(240, 190, 60)};
    for (int i = 0; i < 3; ++i) {
        pictures_[i] = new QLabel(this);
        pictures_[i]->setObjectName(QString::number(kPictureIds[i]));
        pictures_[i]->setPixmap(picture(colours[i], font()));
        stack->addWidget(pictures_[i]);
    }
    connect(&server, &LanServer::IndicatorChanged, this, &LanIndicator::Show);
    Show(server.IndicatorState());
}

int LanIndicator::ShownPicture() const {
    // isHidden reads only the label's own flag, so without this check a hidden indicator would
    // still report its current page.
    if (isHidden()) return 0;
    for (int i = 0; i < 3; ++i)
        if (!pictures_[i]->isHidden()) return kPictureIds[i];
    return 0;
}

void LanIndicator::Show(int state) {
    if (state < LanServer::kIndicatorRunning || state > LanServer::kIndicatorRequest) {
        hide();
        return;
    }
    // The page is state minus one, so the accepted states map onto the three pages by that offset.
    static_cast<QStackedLayout*>(layout())->setCurrentIndex(state - 1);
    show();
}

}  // namespace olvane
