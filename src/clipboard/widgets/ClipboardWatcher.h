#pragma once
// ClipboardWatcher: the window layer's ear on the system clipboard for ClipboardHook. Once the
// hook has started it hands each new text of the clipboard (QClipboard::Clipboard, never the
// mouse selection: selecting text must not tune) to the hook.

#include <QObject>

namespace olvane {

class ClipboardHook;

class ClipboardWatcher : public QObject {
    Q_OBJECT
public:
    ClipboardWatcher(ClipboardHook& hook, QObject* parent = nullptr);

private:
    void Listen();
    void Changed();

    ClipboardHook& hook_;
    bool listening_ = false;
};

}  // namespace olvane
