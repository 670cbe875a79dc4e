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
    {194,
     "The program is installed to a folder without writing rights.\n\n"
     "Olvane keeps its settings and data files in its data folder and must be able to write "
     "there. Start it with --data-dir (or the variable OLVANE_HOME) naming a folder you can "
     "write to."},
    {195, "Error initializing the RTX\n\nChange setup ?"},
    {196, "Error : %s\n\n"},
    {1078, "Limit of lower frequency for LSB mode in the selected band"},
    {1079, "Limit of higher frequency for LSB mode in the selected band"},
    {1080, "Limit of lower frequency for USB mode in the selected band"},
    {1081, "Limit of higher frequency for USB mode in the selected band"},
    {1082, "Limit of lower frequency for FM mode in the selected band"},
    {1083, "Limit of higher frequency for FM mode in the selected band"},
    {1084, "Limit of lower frequency for RTTY mode in the selected band"},
    {1085, "Limit of higher frequency for RTTY mode in the selected band"},
    {1091, "ATTENTION !!!\nRestore the default settings of the program ?"},
    {1092, "Save these settings?"},
    {1093, "Close the window loosing the changes?"},
    {1094, "The new value is not valid"},
    {1169, "Local"},
    {1170, "UTC"},
    {1390, "Total run (Days - Hours:Minutes) : "},
    {1393, "Narrow"},
    {1394, "Normal"},
    {1395, "Wide"},
    {1408, "Olvane - Synchronization with the rtx"},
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
