#pragma once
// The folder chooser's model, run through the dialog host: a prompt and a starting folder in,
// the chosen or typed folder out. The window is the system's folder dialog; tests answer it.

#include <QString>

namespace olvane {

struct FolderChoice {
    QString prompt;  // translated
    QString start;   // empty: the dialog's own choice
    QString folder;  // the answer when the dialog was accepted
};

}  // namespace olvane
