// Build tool: writes the pixels of PNG pictures as bare rows of RGBA bytes, which the program
// turns into images without an image reader (whose format probing loads every image plug-in).
//   icon-pixels OUTPUT INPUT.png
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: icon-pixels OUTPUT INPUT.png\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QImage image = QImage(QString::fromLocal8Bit(argv[2]), "PNG")
                             .convertToFormat(QImage::Format_RGBA8888);
    QFile out(QString::fromLocal8Bit(argv[1]));
    if (image.isNull() || !out.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "icon-pixels: cannot read %s or write %s\n", argv[2], argv[1]);
        return 1;
    }
    for (int y = 0; y < image.height(); ++y)
        out.write(reinterpret_cast<const char*>(image.constScanLine(y)), image.width() * 4);
    return out.error() == QFile::NoError ? 0 : 1;
}
