/*
 * Defines the categories the header declares; each passes QtWarningMsg, so its debug and info
 * messages stay off until logging rules enable them.
 */
#include "LogCategories.h"

namespace olvane {

Q_LOGGING_CATEGORY(lcAudio, "olvane.audio", QtWarningMsg)
Q_LOGGING_CATEGORY(lcBus, "olvane.bus", QtWarningMsg)
Q_LOGGING_CATEGORY(lcScript, "olvane.script", QtWarningMsg)
Q_LOGGING_CATEGORY(lcStart, "olvane.start", QtWarningMsg)
Q_LOGGING_CATEGORY(lcModules, "olvane.modules", QtWarningMsg)
Q_LOGGING_CATEGORY(lcFiles, "olvane.files", QtWarningMsg)
Q_LOGGING_CATEGORY(lcRig, "olvane.rig", QtWarningMsg)
Q_LOGGING_CATEGORY(lcGuard, "olvane.guard", QtWarningMsg)

}  // namespace olvane
