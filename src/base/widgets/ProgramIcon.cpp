#include "ProgramIcon.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QResource>

namespace olvane {

QIcon ProgramIcon() {
    // The pictures built into the program at the sizes window titles and task bars ask for, as
    // bare RGBA rows: made into images directly, without an image reader, whose format probing
    // would load every image plug-in (an SVG renderer among them) into the process. The
    // desktop's menus take the installed icons.
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64}) {
        const QByteArray pixels =
            QResource(QStringLiteral(":/icons/olvane-%1.rgba").arg(size)).uncompressedData();
        if (pixels.size() != size * size * 4) continue;
        const QImage image(reinterpret_cast<const uchar*>(pixels.constData()), size, size,
                           size * 4, QImage::Format_RGBA8888);
        icon.addPixmap(QPixmap::fromImage(image.copy()));
    }
    return icon;
}

void ApplyProgramIcon() {
    QApplication::setWindowIcon(ProgramIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("olvane"));
}

}  // namespace olvane
