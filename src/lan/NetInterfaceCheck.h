#pragma once
// The maker's network program VxnNetInterface serves the same LAN protocol on the same port; the
// two cannot run together. Its settings are the profile key "Software\ZZ9VXN\VxnNetInterface"
// (the file ZZ9VXN/VxnNetInterface.reg beside the program's own profile, the key's own values in
// its "[]" section): a DWORD "CAT" of 0 and a text "Port" of 52002 mean it serves the protocol.
// At the first start the program takes the protocol over from it: the LAN server is switched on
// and VxnNetInterface no longer starts with the program.

#include <QString>
#include <optional>

namespace olvane {

class Services;

namespace lan {

// The port VxnNetInterface serves the LAN protocol on when that conflicts with this program,
// else nothing. configFolder holds the "ZZ9VXN" folder.
std::optional<int> NetInterfaceConflict(const QString& configFolder);

// True for the program path of a "Startup.dat" line that starts VxnNetInterface.
bool IsNetInterfaceProgram(const QString& path);

// Removes the lines that start VxnNetInterface from "Startup.dat", keeping every other line
// byte for byte, and replaces the file at once. Empty when done or when there was nothing to
// remove, else the system's description of the error.
QString RemoveNetInterfaceStartup(const QString& programFolder);

// The check of the first start ("CheckNetInterface" of "CurrentSet" still 0): on a conflict
// "LanProtocolEnable" becomes 1, "LanProtocolPort" that port, and the startup line goes; then
// "CheckNetInterface" becomes 1 (left at 0 when the startup file could not be rewritten, so the
// next start tries again).
void RunFirstStartNetInterfaceCheck(Services& app);

}  // namespace lan
}  // namespace olvane
