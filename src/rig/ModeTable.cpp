/*
 * Maps the program's mode indexes to names and hamlib bits through one fixed array whose position
 * is the index. The name list is built from that array once, on first use. Out-of-range indexes
 * give an empty name or RIG_MODE_NONE.
 */
#include "ModeTable.h"

#include <array>

namespace olvane {
namespace {

struct Mode {
    const char* name;
    rmode_t bit;
};

// Entry order defines the indexes; index 20 is the empty name with RIG_MODE_NONE.
const std::array<Mode, ModeTable::kCount> kModes = {{
    {"LSB", RIG_MODE_LSB},     {"USB", RIG_MODE_USB},         {"AM", RIG_MODE_AM},
    {"CW", RIG_MODE_CW},       {"RTTY", RIG_MODE_RTTY},       {"FM", RIG_MODE_FM},
    {"WFM", RIG_MODE_WFM},     {"CWR", RIG_MODE_CWR},         {"RTTYR", RIG_MODE_RTTYR},
    {"AMS", RIG_MODE_AMS},     {"PKTLSB", RIG_MODE_PKTLSB},   {"PKTUSB", RIG_MODE_PKTUSB},
    {"PKTFM", RIG_MODE_PKTFM}, {"ECSSUSB", RIG_MODE_ECSSUSB}, {"ECSSLSB", RIG_MODE_ECSSLSB},
    {"FAX", RIG_MODE_FAX},     {"SAM", RIG_MODE_SAM},         {"SAL", RIG_MODE_SAL},
    {"SAH", RIG_MODE_SAH},     {"DSB", RIG_MODE_DSB},         {"", RIG_MODE_NONE},
}};

}  // namespace

const QStringList& ModeTable::Names() {
    // A static local filled by a lambda is built only once, on the first call.
    static const QStringList names = [] {
        QStringList list;
        for (const Mode& m : kModes) list << QString::fromLatin1(m.name);
        return list;
    }();
    return names;
}

QString ModeTable::Name(int index) {
    return index >= 0 && index < kCount ? Names()[index] : QString();
}

int ModeTable::IndexOfName(const QString& name) {
    for (int i = 0; i < kCount; ++i)
        if (Names()[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

rmode_t ModeTable::ToHamlib(int index) {
    return index >= 0 && index < kCount ? kModes[index].bit : RIG_MODE_NONE;
}

int ModeTable::FromHamlib(rmode_t mode) {
    // The NONE check keeps the empty entry at index 20 from being returned; matching is exact, so
    // a combination of bits gives -1.
    if (mode == RIG_MODE_NONE) return -1;
    for (int i = 0; i < kCount; ++i)
        if (kModes[i].bit == mode) return i;
    return -1;
}

}  // namespace olvane
