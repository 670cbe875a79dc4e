/*
 * Keeps the program's built-in texts in a constant array sorted by number and looks them up by
 * binary search. A static_assert checks that order, so a table that is out of order or repeats a
 * number does not compile. StringTableText turns the stored UTF-8 into a QString on each call and
 * gives a null QString for an unknown number. StringTableHas tells that case apart, and
 * StringTableNumbers lists every number in ascending order. Placeholders in the texts are left as
 * they are, for callers to fill in.
 */
#include "StringTable.h"

#include <QList>
#include <algorithm>
#include <iterator>

namespace olvane {
namespace {

// One text of the table. As a literal aggregate it lets the whole array be a compile-time constant
// that sortedByNumber can check.
struct Entry {
    // Unique and strictly ascending through the array, because find depends on it. Numbers may
    // have gaps: 1120 is absent between 1119 and 1121.
    int number;
    // Points at a string literal with static storage, so the pointer stays valid for the whole
    // run. The text keeps its line breaks and placeholders exactly as written.
    const char* text;  // UTF-8
};

// Kept sorted by number.
constexpr Entry kStrings[] = {
    {101, "About Olvane..."},
    {102, "Configuration not valid."},
    {103, "Rig Error %1 \n\n"},
    {104, "Configuration not valid.\n\nSet now ?"},
    {106, "Radio Station : %1\nOperator : %2"},
    {109, "Impossible to save the split : %1"},
    {110, "Split value not set"},
    {111, "Add a description of the split"},
    {112, "Delete the selected Split?"},
    {116, "Frequency of VFO-A out of limits : %dHz - %dHz"},
    {117, "Frequency of VFO-B out of limits : %dHz - %dHz"},
    {118, "The values of VFO-A and VFO-B are out of limits : %dHz - %dHz"},
    {126, "A split with these values already exist, Replace ?"},
    {131, "Folder < %1 > does not exist, create ?"},
    {132, "Folder < %1 > not valid."},
    {133, "Folder < %1 > cannot be created."},
    {134, "Error performing backup : %1"},
    {135, "Folder < %1 > doesn't contains any files of backup."},
    {136, "Impossible to save the skeds : %1"},
    {137, "Delete the selected sked?"},
    {138, "Add a description to the selected sked"},
    {139, "A sked with this description already exists, replace ?"},
    {140, "A sked with this date and time already exists, replace ?"},
    {149, "To enable the new configuration, the program will be restarted."},
    {154, "Check for new version, need active internet connection."},
    {160, "Copy the selected PlugIn in StartUp group"},
    {161, "Remove the selected PlugIn or Program from list"},
    {162, "Configure Plug-In"},
    {163, "Saves the changes to the Plug-in selected"},
    {164, "Find the Plug-In or program"},
    {166, "Name of Plug-In (visualized on the key of the PlugIn)"},
    {167, "Description of Plug-In (visualized on the ToolTip of the PlugIn)"},
    {168, "Full path of the Plug-In command line"},
    {169, "Replace <%s> PlugIn with the introduced data"},
    {170, "Error %s, the PlugIn %s has not been saved"},
    {171, "%s is not a valid path"},
    {172, "PlugIn <%s>  has correctly been inserted in the startup program"},
    {179,
     "The modality OFF-LINE allows to use the program without the RTX.\n\n"
     "You can work on the lists (splits, skeds, band limits, memories) and on the settings; "
     "nothing is sent to the RTX. Press Synchronize to go back on line when the RTX answers "
     "again.\n\nWork off line ?"},
    {190, "Days between two checks for updates (0 = never)"},
    {194,
     "The program is installed to a folder without writing rights.\n\n"
     "Olvane keeps its settings and data files in its data folder and must be able to write "
     "there. Start it with --data-dir (or the variable OLVANE_HOME) naming a folder you can "
     "write to."},
    {195, "Error initializing the RTX\n\nChange setup ?"},
    {196, "Error : %s\n\n"},
    {203,
     "Choose another version of the HamLib library: the configuration is saved and the program "
     "closes"},
    {1010, "Split on or off when the sked is activated"},
    {1018, "Setting the parameters of work"},
    {1038, "IF filter of VFO A"},
    {1039, "IF filter of VFO B"},
    {1040, "Operating mode of VFO A"},
    {1041, "Operating mode of VFO B"},
    {1043, "Frequency of VFO A in Hz (0 = VFO A is not changed)"},
    {1044, "Frequency of VFO B in Hz (0 = VFO B is not changed)"},
    {1060, "List of the programmed skeds"},
    {1061, "VFO left active after the activation"},
    {1063, "Management of radio bands limits and modes"},
    {1064, "Save the current sked"},
    {1065, "Delete the selected sked"},
    {1066, "Description of the sked"},
    {1078, "Limit of lower frequency for LSB mode in the selected band"},
    {1079, "Limit of higher frequency for LSB mode in the selected band"},
    {1080, "Limit of lower frequency for USB mode in the selected band"},
    {1081, "Limit of higher frequency for USB mode in the selected band"},
    {1082, "Limit of lower frequency for FM mode in the selected band"},
    {1083, "Limit of higher frequency for FM mode in the selected band"},
    {1084, "Limit of lower frequency for RTTY mode in the selected band"},
    {1085, "Limit of higher frequency for RTTY mode in the selected band"},
    {1089, "discard changes?"},
    {1090, "Restore the default settings (saved with OK)"},
    {1091, "ATTENTION !!!\nRestore the default settings of the program ?"},
    {1092, "Save these settings?"},
    {1093, "Close the window loosing the changes?"},
    {1094, "The new value is not valid"},
    {1096, "Factor that turns the number read from the clipboard into Hz"},
    {1097, "Set the mode from the band when a frequency comes from the clipboard"},
    {1098, "Character that separates the decimals in the clipboard frequencies"},
    {1099, "Speed of the serial port"},
    {1100, "Data bits"},
    {1101, "CI-V address of the RTX in hexadecimal (0 = the address of the model)"},
    {1102, "Name of the trace file of the communication with the RTX (empty = no trace)"},
    {1103, "Port of the RTX: choose one from the list, or type a device path or host:port"},
    {1104, "Parity"},
    {1105, "Stop bits"},
    {1106, "Save the configuration and restart the program"},
    {1107, "Exit without saving"},
    {1109, "Select one or more printjobs"},
    {1110, "Print the Split?"},
    {1111, "List the Split :"},
    {1112, "Description"},
    {1113, "Hz"},
    {1114, "Mode"},
    {1115, "Filter"},
    {1116, "Start the selected prints"},
    {1117, "VFO-A : Hz"},
    {1118, "VFO-B : Hz"},
    {1119, "VFO Sel."},
    {1121, "Split"},
    {1124, "Abort the print in progress ?"},
    {1126, "Time of the activation (UTC)"},
    {1128, "Print the band limit settings?"},
    {1129, "Band Limits :"},
    {1130, "Band %1mt"},
    {1131, "General coverage of the transceiver from %1 Hz to %2 Hz"},
    {1132, "from %1 Hz to %2 Hz"},
    {1133, "Mode CW   from %1 Hz to %2 Hz"},
    {1134, "Mode FM   from %1 Hz to %2 Hz"},
    {1135, "Mode LSB  from %1 Hz to %2 Hz"},
    {1136, "Mode RTTY from %1 Hz to %2 Hz"},
    {1137, "Mode USB  from %1 Hz to %2 Hz"},
    {1140, "Backup the archives"},
    {1141, "Restore the archives"},
    {1142, "Select the folder/file in which to save"},
    {1143, "Select the folder/file from which to recover the files"},
    {1144, "ATTENTION !!!\nProceeding the actual files will be overwritten.\nContinue?"},
    {1145, "Backup archives performed."},
    {1146,
     "Restore archives and configuration performed.\n\nFor enable archive and configuration "
     "restored, the program will automatically be close, please restart."},
    {1147, "Insert own name."},
    {1148, "Insert own call."},
    {1156, "Close this window"},
    {1162, "Change the language of the program"},
    {1169, "Local"},
    {1170, "UTC"},
    {1171, "Date of the activation (UTC)"},
    {1172, "Reset all fields to enter a new sked"},
    {1173, "\nIn %d seconds the sked:\n<%s>\nwill be activated.\n\nPress Abort to cancel."},
    {1174, "Cancel the activation of the sked <%s> ?"},
    {1175, "Cancel all skeds programmed from %s to %s?"},
    {1176, "Delete the skeds of a period"},
    {1177, "Cancel the operation?"},
    {1178, "Backup file not valid or damaged"},
    {1179, "Print the Skeds ?"},
    {1180, "List of the Skeds :"},
    {1182, "Date and Time UTC"},
    {1183, "Sked"},
    {1184, "Hours to add to the local time to get UTC (AUTO = from the system)"},
    {1219, "Delay between two commands in ms (0 = automatic)"},
    {1233, "Time to wait for an answer in ms (0 = automatic)"},
    {1235, "Background colour of the display"},
    {1236, "Colour of the text of the display"},
    {1237, "Settings of the serial port, click to change"},
    {1238, "State of the RTS line"},
    {1239, "State of the DTR line"},
    {1241, "PTT settings, click to change"},
    {1242, "PTT disabled"},
    {1250, "PTT enabled on %s: %s"},
    {1251, "PTT enabled via CAT"},
    {1257, "Audio support disabled"},
    {1258, "Audio settings, click to change"},
    {1265, "Change the audio parameters ?"},
    {1300, "Model of the RTX"},
    {1308, "Setting the program startup"},
    {1309, "Error %s\nThe changes won't be saved"},
    {1310, "Delete <%s> from startup program group ?"},
    {1311, "List of the program in the startup group"},
    {1312, "Description of the program"},
    {1313, "Location and executable program"},
    {1314, "Command line for the program"},
    {1315, "Save and close this windows"},
    {1316, "Delete the selected program from the startup group"},
    {1317, "Save the data in the startup group"},
    {1318, "Find the program"},
    {1319, "Abort operation"},
    {1334, "Repeat the current sked on the chosen days"},
    {1335, "Create the new skeds"},
    {1336, "Create the new skeds ?"},
    {1337, "Date not valid."},
    {1338, "Days interval not valid."},
    {1339, "Delete the skeds already passed at every start"},
    {1340, "Description not valid."},
    {1367, "Show the tooltips"},
    {1390, "Total run (Days - Hours:Minutes) : "},
    {1392, "Mode of the port"},
    {1393, "Narrow"},
    {1394, "Normal"},
    {1395, "Wide"},
    {1404, "Read the serial parameters of the RTX model chosen"},
    {1408, "Olvane - Synchronization with the rtx"},
    {1409, "Size of the font of the main window"},
    {1410, "Size of the font of the memories, PTT and audio recorder windows"},
    {1411, "Font of the main window"},
    {1412, "Font of the memories, PTT and audio recorder windows"},
    {1413, "Flow control of the serial port"},
    {1418, "Show/Hide Audio-recorder window"},
    {1419, "Show/Hide PTT window"},
    {1420, "Reset the window default position ?"},
    {1421, "Reset the window position to default"},
    {1422, "Colour of a pressed key"},
    {1423, "Example of the display"},
    {1424, "Example of a pressed key"},
    {1427, "Length of the recording in minutes (0 = no limit)"},
    {1428, "Record the audio of the RTX when the sked is activated"},
    {1529, "Show/Hide Custom Key Window"},
    {1552, "The callsign can not be empty"},
    {1553, "The upload code or password can not be empty"},
    {1554, "Data sent to on-line log"},
    {1557, "HrdLogCat will be disabled at next run"},
    {2000, "Split"},
    {2001, "Skeds"},
    {2002, "Bands"},
    {2003, "Auto CQ"},
    {2004, "Plug-In"},
    {2005, "Utility"},
    {2006, "Memories"},
    {2007, "On-Air"},
    {2008, "Info"},
    {2014, "OFF"},
    {2015, "S-FAST"},
    {2016, "FAST"},
    {2017, "SLOW"},
    {2018, "USER"},
    {2019, "MEDIUM"},
    {2020, "AUTO"},
    {2024, "TCP port of the LAN protocol"},
    {2025,
     "ATTENTION: If you enable the LAN protocol, do not start VxnNetInterface together with "
     "Olvane."},
    {2026, "Error starting the server"},
    {2027, "Enable LAN protocol. Include DX Commander (DXLabs) emulation"},
    {2028,
     "Address the LAN protocol listens on: 127.0.0.1 this computer only, 0.0.0.0 every network. "
     "The protocol has no password: whoever reaches it can key the transmitter."},
    {2060,
     "Enable the rigctld port: hamlib programs (model 2, NET rigctl) share the RTX through Olvane"},
    {2061, "TCP port of the rigctld port (4532 is rigctld's own)"},
    {2062, "Address the rigctld port listens on (127.0.0.1: this computer only)"},
    {2180,
     "Audio support is switched off: no sound card input (capture device) that can record was "
     "found.\nSwitch it on in the audio settings once one is connected."},
    {2220, "The file %1 is larger than %2: it is not read, and the program leaves it as it is."},
    {2221, "Its list is empty in this run, and what is added to it is not saved."},
    {2222, "These startup programs could not be started:"},
    {2223, "These skeds were not activated: the program could not run at their time."},
    {2224, "These files are not in the archive:"},
    {2225, "its name differs from %1 only in letter case"},
    {2226, "more files than a backup holds (%1)"},
    {2227, "The archive holds more than %1 files: nothing was restored."},
    {2228, "The files of the archive come to more than %1: nothing was restored."},
    {2229, "The program %1 could not be started: %2"},
    {2280,
     "Enable the flrig port: fldigi, WSJT-X, loggers and hamlib's FLRig model (4) share the RTX "
     "through Olvane"},
    {2281, "TCP port of the flrig port (12345 is flrig's own)"},
    {2282, "Address the flrig port listens on (127.0.0.1: this computer only)"},
};

// Runs at compile time and compares each entry with the one before it. It fails on >=, so it
// catches a repeated number as well as a swap: 1109 followed by 1110 passes, while 1110 followed
// by 1110, or 1110 followed by 1109, fails.
constexpr bool sortedByNumber() {
    // Because the loop starts at 1, a table with a single entry passes without any comparison.
    for (size_t i = 1; i < std::size(kStrings); ++i)
        if (kStrings[i - 1].number >= kStrings[i].number) return false;
    return true;
}
// A failing check stops the build here, before find could return a wrong entry at run time.
static_assert(sortedByNumber(), "the string table is searched by number and must stay sorted");

// Gives the entry with exactly this number, or nullptr. lower_bound halves the searched range at
// each step, which is only correct on input sorted by number.
const Entry* find(int number) {
    // lower_bound calls the comparator as (element, value), hence Entry first and int second. It
    // returns the first entry whose number is not less than the one asked for.
    auto it = std::lower_bound(std::begin(kStrings), std::end(kStrings), number,
                               [](const Entry& e, int n) { return e.number < n; });
    // For a missing number lower_bound stops at the next larger one: find(1120) lands on 1121, and
    // the equality check turns that into nullptr. A number above the last entry, such as 3000,
    // gives end() and so also nullptr.
    return it != std::end(kStrings) && it->number == number ? it : nullptr;
}

}  // namespace

// An unknown number gives a null QString, which is also empty. A caller that must tell an absent
// number from a stored text asks StringTableHas.
QString StringTableText(int number) {
    const Entry* e = find(number);
    // A new QString is decoded from UTF-8 on every call; nothing is cached between calls.
    return e ? QString::fromUtf8(e->text) : QString();
}

// Uses the same binary search as StringTableText, without building a string.
bool StringTableHas(int number) {
    return find(number) != nullptr;
}

// Follows the array's order, so the list is ascending with no repeats and holds one number for
// each entry.
QList<int> StringTableNumbers() {
    QList<int> numbers;
    for (const Entry& e : kStrings) numbers.append(e.number);
    return numbers;
}

}  // namespace olvane
