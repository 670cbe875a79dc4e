#include "StringTable.h"

#include <QList>
#include <algorithm>
#include <iterator>

namespace olvane {
namespace {

struct Entry {
    int number;
    const char* text;  // UTF-8
};

// Kept sorted by number.
constexpr Entry kStrings[] = {
    {101, "About Olvane..."},
    {102, "Configuration not valid."},
    {103, "Rig Error %1 \n\n"},
    {104, "Configuration not valid.\n\nSet now ?"},
    {106, "Radio Station : %1\nOperator : %2"},
    {149, "To enable the new configuration, the program will be restarted."},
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
    {1078, "Limit of lower frequency for LSB mode in the selected band"},
    {1079, "Limit of higher frequency for LSB mode in the selected band"},
    {1080, "Limit of lower frequency for USB mode in the selected band"},
    {1081, "Limit of higher frequency for USB mode in the selected band"},
    {1082, "Limit of lower frequency for FM mode in the selected band"},
    {1083, "Limit of higher frequency for FM mode in the selected band"},
    {1084, "Limit of lower frequency for RTTY mode in the selected band"},
    {1085, "Limit of higher frequency for RTTY mode in the selected band"},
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
    {1107, "Close without saving"},
    {1147, "Insert own name."},
    {1148, "Insert own call."},
    {1162, "Change the language of the program"},
    {1169, "Local"},
    {1170, "UTC"},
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
    {1422, "Colour of a pressed key"},
    {1423, "Example of the display"},
    {1424, "Example of a pressed key"},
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
    {2027, "Enable LAN protocol. Include DX Commander (DXLabs) emulation"},
};

constexpr bool sortedByNumber() {
    for (size_t i = 1; i < std::size(kStrings); ++i)
        if (kStrings[i - 1].number >= kStrings[i].number) return false;
    return true;
}
static_assert(sortedByNumber(), "the string table is searched by number and must stay sorted");

const Entry* find(int number) {
    auto it = std::lower_bound(std::begin(kStrings), std::end(kStrings), number,
                               [](const Entry& e, int n) { return e.number < n; });
    return it != std::end(kStrings) && it->number == number ? it : nullptr;
}

}  // namespace

QString StringTableText(int number) {
    const Entry* e = find(number);
    return e ? QString::fromUtf8(e->text) : QString();
}

bool StringTableHas(int number) {
    return find(number) != nullptr;
}

QList<int> StringTableNumbers() {
    QList<int> numbers;
    for (const Entry& e : kStrings) numbers.append(e.number);
    return numbers;
}

}  // namespace olvane
