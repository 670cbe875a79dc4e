#pragma once
// The configuration dialogs' core on a test data folder: an application object whose questions
// a ScriptedPrompt answers, hamlib's model list (built once), a fixed set of system ports, and
// helpers to open the dialog and read back what reached the disk.

#include <QList>
#include <memory>

#include "TestFolder.h"
#include "app/Application.h"
#include "app/SetupDialog.h"
#include "base/ProfileFile.h"
#include "base/ScriptedPrompt.h"
#include "rig/ModelList.h"
#include "rig/RigLink.h"

namespace olvane::test {

inline const ModelList& HamlibModels() {
    static const ModelList models = [] {
        RigLink::Quiet();
        ModelList list;
        list.Build();
        return list;
    }();
    return models;
}

// The RTX list entry of a model ("Icom IC-7300 -> 3073").
inline QString EntryOf(int model) {
    const ModelEntry* entry = HamlibModels().Find(model);
    return entry ? entry->text : QString();
}

class SetupFixture {
public:
    explicit SetupFixture(const QByteArray& ini = "[Setup]\r\n") {
        folder.Write("Olvane.ini", ini);
        app = std::make_unique<COlvaneApp>(folder.Arguments(), QProcessEnvironment(),
                                           "/usr/bin/olvane", prompt);
        app->Ini().SetPathName(folder.Path("Olvane.ini"));
        app->SetRegistryBase(folder.Config(), COlvaneApp::kRegistryBase);
    }

    std::unique_ptr<SetupDialog> Open(int restartRequest = 0) {
        auto dialog = std::make_unique<SetupDialog>(*app, HamlibModels(), restartRequest);
        dialog->SetSystemPorts([this] { return ports; });
        return dialog;
    }

    // Both settings files as they are on disk.
    QByteArray Disk() const {
        return folder.Read("Olvane.ini") + "\n--\n" + folder.Read(app->RegistryFile());
    }
    QList<QByteArray> Keys(const char* section) const {
        return ProfileFile(folder.Path("Olvane.ini")).keyNames(section);
    }
    CIni& Ini() { return app->Ini(); }

    TestFolder folder;
    ScriptedPrompt prompt;
    std::unique_ptr<COlvaneApp> app;
    QList<SystemPort> ports;
};

}  // namespace olvane::test
