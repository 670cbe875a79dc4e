#pragma once
// CPlugIn's core, the "Plug-In" page: eight buttons that start the programs named by the
// plug-in description files, and "Config." that opens the plug-in manager. The window shows
// the slots (caption, tooltip, program for its icon) and forwards the clicks.

#include <QObject>
#include <QString>
#include <array>

#include "PlugIns.h"
#include "lists/StartupPrograms.h"

namespace olvane {

class Services;

class PlugInPage : public QObject {
    Q_OBJECT
public:
    static constexpr int kFirstButton = 1113;  // buttons 1113 .. 1120
    static constexpr int kConfigButton = 1104;

    struct Slot {
        QString caption;  // the description file's name without extension
        QString tooltip;  // the description
        QString path;     // empty: the button is hidden
        bool Visible() const { return !path.isEmpty(); }
    };

    explicit PlugInPage(Services& app, ProgramStarter start = StartDetachedProgram);

    // Fills the slots from the description files: a file that cannot be read, has fewer than
    // two lines or names a program that cannot be read gives no button, and the next file
    // takes its place.
    void LoadPlugIns();
    const std::array<Slot, PlugIns::kSlots>& Slots() const { return slots_; }

    // A plug-in button: starts its program (no arguments, in the data folder). False when the
    // slot is free or the program did not start (which is not reported).
    bool Click(int slot);
    // "Config.": the plug-in manager, modal, then the buttons are built again.
    void Configure();

signals:
    void Changed();

private:
    Services& app_;
    ProgramStarter start_;
    std::array<Slot, PlugIns::kSlots> slots_;
};

}  // namespace olvane
