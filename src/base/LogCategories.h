#pragma once
// The program's own messages on standard error, one Qt logging category per area, all named
// "olvane.<area>". Debug and info messages are off unless QT_LOGGING_RULES switches them on
// (for example QT_LOGGING_RULES="olvane.*=true"); warnings and errors, which tell the user that
// something they rely on is missing, are shown unless the rules switch them off.

#include <QLoggingCategory>

namespace olvane {

// The sound libraries under PortAudio (ALSA, JACK): what they would print while the devices
// are listed and opened.
Q_DECLARE_LOGGING_CATEGORY(lcAudio)
// The request and notification interface on the session bus.
Q_DECLARE_LOGGING_CATEGORY(lcBus)
// Runs driven by a script (OLVANE_PROMPT_ANSWERS, OLVANE_WINDOW_SCRIPT): each question with its
// answer and each window step taken.
Q_DECLARE_LOGGING_CATEGORY(lcScript)
// OlvaneStart, which starts the program.
Q_DECLARE_LOGGING_CATEGORY(lcStart)
// The libraries loaded on first use (PortAudio, the printer module) when they cannot be.
Q_DECLARE_LOGGING_CATEGORY(lcModules)
// The data and settings files the program could not read or write.
Q_DECLARE_LOGGING_CATEGORY(lcFiles)
// The radio's link: what happens to it while nobody can be asked (the program closing).
Q_DECLARE_LOGGING_CATEGORY(lcRig)
// olvane-pttguard, which unkeys the radio after the program died while transmitting.
Q_DECLARE_LOGGING_CATEGORY(lcGuard)

// The rule that shows the script category's messages; scripted runs apply it (a rule in
// QT_LOGGING_RULES still wins).
inline constexpr const char* kScriptLogRule = "olvane.script.info=true";

}  // namespace olvane
