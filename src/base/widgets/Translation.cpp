/*
 * Replaces the visible texts of a window and its widgets with the language table's translations.
 * It covers the caption, every tooltip, and the text of buttons, labels, group boxes, line edits
 * and tab pages, each put through Translate.
 */
#include "Translation.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QWidget>

#include "base/Language.h"

namespace olvane {

void TranslateWindow(QWidget* window, const LanguageTable& language) {
    // Without a window, or while the language is not active, the original texts stay as they are.
    if (!window || !language.IsActive()) return;
    auto tr = [&](const QString& text) { return language.Translate(text); };
    if (!window->windowTitle().isEmpty()) window->setWindowTitle(tr(window->windowTitle()));
    // findChildren searches recursively by default, so widgets nested in group boxes and tab pages
    // are reached too.
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->toolTip().isEmpty()) w->setToolTip(tr(w->toolTip()));
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            b->setText(tr(b->text()));
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            l->setText(tr(l->text()));
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            g->setTitle(tr(g->title()));
        } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            e->setText(tr(e->text()));
        } else if (auto* t = qobject_cast<QTabWidget*>(w)) {
            for (int i = 0; i < t->count(); ++i) t->setTabText(i, tr(t->tabText(i)));
        }
    }
}

}  // namespace olvane
