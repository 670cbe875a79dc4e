#pragma once
// CPlugInGest's core, "Olvane - Plug-In": creates, changes and deletes the plug-in description
// files and copies a plug-in into the startup programs. Every Save, Delete and Copy reaches the
// disk at once; the window shows the list and the three fields and forwards the buttons.

#include <QList>
#include <QString>
#include <QStringList>

#include "PlugIns.h"

namespace olvane {

class Services;

class PlugInManager {
public:
    static constexpr const char* kCaption = "Olvane - Plug-In";
    // Controls (identifiers)
    enum Control {
        kName = 1111,
        kDescription = 1219,
        kProgram = 1223,
        kList = 1232,
        kCopyToStartup = 1233,
        kSave = 1234,
        kDelete = 1235,
        kBrowse = 1184,
    };

    explicit PlugInManager(Services& app);

    const QList<PlugInEntry>& Entries() const { return entries_; }
    QStringList Names() const;
    int Selected() const { return selected_; }  // -1 none

    // The three fields as shown; the window writes what the user typed.
    PlugInEntry& Fields() { return fields_; }
    const PlugInEntry& Fields() const { return fields_; }

    // Choosing an item of the list: the fields show its entry.
    void Select(int index);
    // Save: the control to put the focus into (0 none).
    int Save();
    void Delete();
    void CopyToStartup();

private:
    void Reload();
    // The description file of a name as it is on disk (any letter case), else name + ".vxn".
    QString FileOf(const QString& name) const;

    Services& app_;
    QString folder_;
    QList<PlugInEntry> entries_;
    PlugInEntry fields_;
    PlugInEntry shown_;  // the entry last shown or saved
    int selected_ = -1;
};

}  // namespace olvane
