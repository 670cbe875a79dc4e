#pragma once
// ClipboardHook: other programs hand the panel a frequency, or a PTT keyword, by copying a text.
// While the "Hook Clipboard" button (1041) is lit, each new clipboard text keys or unkeys the
// transmitter (PttControl) or tunes the radio with the band plan's mode (SetFrequencyAutoMode),
// in its turn in the request queue. The window layer's ClipboardWatcher brings the texts once
// the hook has started, which is after the panel's first reading of the radio: the text on the
// clipboard when the program starts is never acted on. Owned by the panel.

#include <QObject>
#include <QString>

#include "ClipboardText.h"

namespace olvane {

class Panel;

class ClipboardHook : public QObject {
    Q_OBJECT
public:
    // Reads the clipboard options ("Moltiplicatore", "Decimale" of "Cluster"); the panel is the
    // QObject parent.
    explicit ClipboardHook(Panel& panel);

    // From now on new clipboard texts are taken (after the panel's first state read).
    void Start();
    bool Started() const { return started_; }
    // The hook is on: the lit state of button 1041.
    bool On() const;
    // The rules a text is read with now (the PTT texts as last read with the PTT settings).
    ClipboardRules Rules() const;

    // A new text on the clipboard (never the mouse selection).
    void OnClipboardText(const QString& text);

signals:
    // The hook takes texts from now on: the watcher starts listening.
    void HookStarted();

private:
    Panel& panel_;
    double factor_;
    char decimal_;
    bool started_ = false;
};

}  // namespace olvane
