// Puts texts on the X clipboard or the mouse selection for end-to-end tests, as another
// program's copy would, and serves them while the test runs. Reads commands from standard
// input, one a line: "clipboard TEXT" or "selection TEXT"; answers "ok" when the text is set.
// Ends when its input closes.

#include <unistd.h>
#include <QClipboard>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTextStream>
#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        static QByteArray pending;
        char buffer[4096];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            QGuiApplication::quit();
            return;
        }
        pending.append(buffer, n);
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending.left(end));
            pending.remove(0, end + 1);
            const qsizetype space = line.indexOf(' ');
            const QString where = line.left(space);
            const QString text = space < 0 ? QString() : line.mid(space + 1);
            QGuiApplication::clipboard()->setText(
                text, where == "selection" ? QClipboard::Selection : QClipboard::Clipboard);
            std::puts("ok");
            std::fflush(stdout);
        }
    });
    return app.exec();
}
