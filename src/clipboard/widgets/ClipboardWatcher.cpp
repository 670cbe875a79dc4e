#include "ClipboardWatcher.h"

#include <QClipboard>
#include <QGuiApplication>

#include "clipboard/ClipboardHook.h"

namespace olvane {

ClipboardWatcher::ClipboardWatcher(ClipboardHook& hook, QObject* parent)
    : QObject(parent), hook_(hook) {
    if (hook_.Started())
        Listen();
    else
        connect(&hook_, &ClipboardHook::HookStarted, this, &ClipboardWatcher::Listen);
}

void ClipboardWatcher::Listen() {
    if (listening_) return;
    listening_ = true;
    // dataChanged is the clipboard's own signal; the selection has selectionChanged, which is
    // left alone.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            &ClipboardWatcher::Changed);
}

void ClipboardWatcher::Changed() {
    const QString text = QGuiApplication::clipboard()->text(QClipboard::Clipboard);
    if (!text.isNull()) hook_.OnClipboardText(text);
}

}  // namespace olvane
