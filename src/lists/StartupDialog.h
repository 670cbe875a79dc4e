#pragma once
// CStartup's core, "Olvane - Startup": edits the list of programs that start with the panel.
// The list is read from "Startup.dat" when the dialog opens and written back only by OK; the
// window shows the descriptions, the three fields of the chosen entry, and forwards the
// buttons.

#include <QList>
#include <QString>

#include "StartupPrograms.h"

namespace olvane {

class Services;

class StartupDialog {
public:
    static constexpr const char* kCaption = "Olvane - Startup";
    // Controls (identifiers)
    enum Control {
        kList = 1218,
        kDescription = 1219,
        kCommandLine = 1220,
        kProgram = 1223,
        kSave = 1114,
        kDelete = 1113,
        kBrowse = 1184,
        kAbort = 1115,
    };

    explicit StartupDialog(Services& app);

    // The entries in list order; an empty command line reads as " ".
    const QList<StartupEntry>& Entries() const { return entries_; }
    QStringList Descriptions() const;
    int Selected() const { return selected_; }  // -1 none

    // The three fields as shown; the window writes what the user typed.
    StartupEntry& Fields() { return fields_; }
    const StartupEntry& Fields() const { return fields_; }

    // Choosing an entry of the list (-1 none): the fields show it.
    void Select(int index);

    struct Outcome {
        bool close = false;
        int focus = 0;  // the control to put the focus into (0 none)
    };
    Outcome Save();
    void Delete();
    Outcome Ok();
    Outcome Abort();  // also Escape and the close box

private:
    void RemoveDescription(const QString& description, int* firstRemoved);

    Services& app_;
    QList<StartupEntry> entries_;
    StartupEntry fields_;
    int selected_ = -1;
    bool tooLarge_ = false;  // "Startup.dat" is over its size limit and is not written
};

}  // namespace olvane
