#include "WindowScript.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QSaveFile>
#include <QStringList>
#include <QTabWidget>
#include <QWidget>

#include "base/LogCategories.h"

namespace olvane {

namespace {
constexpr int kStepPeriodMs = 50;

// The control a path of object names leads to inside window: "PAGE/ID" names a control inside
// the page (or dialog part) named PAGE, where the same identifier is used twice in one window.
QWidget* controlAt(QWidget* window, const QStringList& path) {
    QWidget* control = window;
    for (const QString& name : path)
        if (control) control = control->findChild<QWidget*>(name);
    return control;
}

// With no modal window (the reduced interface stands in for the panel), the visible window that
// holds the control: the one the path's first part names ("313/1035", as identifiers recur
// between windows), else the first that holds the whole path. The path is left relative to it.
QWidget* visibleWindowWith(QStringList& path) {
    const QWidgetList windows = QApplication::topLevelWidgets();
    if (path.size() > 1) {
        for (QWidget* window : windows) {
            if (window->isVisible() && window->objectName() == path.first()) {
                path.removeFirst();
                return window;
            }
        }
    }
    for (QWidget* window : windows)
        if (window->isVisible() && controlAt(window, path)) return window;
    return nullptr;
}

QString textOf(const QWidget* control) {
    if (const auto* edit = qobject_cast<const QLineEdit*>(control)) return edit->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(control)) return button->text();
    if (const auto* list = qobject_cast<const QComboBox*>(control)) return list->currentText();
    return {};
}

// The report is written whole under another name and then renamed, so a reader never sees half.
bool Report(const QWidget* control, const QString& path) {
    if (!control->isVisible()) return false;
    const QPoint at = control->mapToGlobal(QPoint(0, 0));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(QStringLiteral("%1 %2 %3 %4\n%5\n")
                   .arg(at.x())
                   .arg(at.y())
                   .arg(control->width())
                   .arg(control->height())
                   .arg(textOf(control))
                   .toUtf8());
    return file.commit();
}

int itemOf(const QComboBox* list, const QString& text) {
    const int exact = list->findText(text);
    return exact >= 0 ? exact : list->findText(text, Qt::MatchContains);
}
}  // namespace

WindowScript::WindowScript(const QString& script, QObject* parent)
    : QObject(parent), steps_(script.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
    timer_.setInterval(kStepPeriodMs);
    connect(&timer_, &QTimer::timeout, this, &WindowScript::Step);
    if (!steps_.isEmpty()) timer_.start();
}

void WindowScript::Step() {
    if (Finished()) {
        timer_.stop();
        return;
    }
    if (!Take(steps_[next_])) return;
    qCInfo(lcScript, "window script: %s", steps_[next_].toLocal8Bit().constData());
    ++next_;
}

bool WindowScript::Take(const QString& step) {
    if (step.startsWith(QLatin1String("file:"))) return QFileInfo::exists(step.mid(5));
    const QString kind = step.section(QLatin1Char(':'), 0, 0);
    const QString id = step.section(QLatin1Char(':'), 1, 1);
    if (kind == QLatin1String("tab")) {
        // The panel's page, chosen as a click on its tab does.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible()) continue;
            if (auto* tabs =
                    window->findChild<QTabWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
                tabs->setCurrentIndex(id.toInt());
                return true;
            }
        }
        return false;
    }
    const QString value = step.section(QLatin1Char(':'), 2);
    QStringList path = id.split(QLatin1Char('/'));
    QWidget* window = QApplication::activeModalWidget();
    if (!window && kind != QLatin1String("window")) window = visibleWindowWith(path);
    if (!window || !window->isVisible()) return false;
    if (kind == QLatin1String("window"))
        return window->windowTitle() == step.section(QLatin1Char(':'), 1);

    QWidget* control = controlAt(window, path);
    if (!control || !control->isEnabled()) return false;

    if (kind == QLatin1String("report")) return Report(control, value);
    if (kind == QLatin1String("click")) {
        auto* button = qobject_cast<QAbstractButton*>(control);
        if (!button) return false;
        // Queued, so a window the click opens runs its own loop outside this step.
        QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
        return true;
    }
    if (kind == QLatin1String("text")) {
        if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            edit->setText(value);
            return true;
        }
        if (auto* list = qobject_cast<QComboBox*>(control); list && list->isEditable()) {
            list->setEditText(value);
            return true;
        }
        return false;
    }
    if (kind == QLatin1String("choose")) {
        auto* list = qobject_cast<QComboBox*>(control);
        const int index = list ? itemOf(list, value) : -1;
        if (index < 0) return false;
        list->setCurrentIndex(index);
        emit list->activated(index);
        return true;
    }
    if (kind == QLatin1String("check")) {
        auto* box = qobject_cast<QCheckBox*>(control);
        if (!box) return false;
        const bool on = value == QLatin1String("1");
        if (box->isChecked() != on) box->click();
        return true;
    }
    return false;
}

}  // namespace olvane
