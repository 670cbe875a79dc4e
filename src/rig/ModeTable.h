#pragma once
// The program's 21 modes in their fixed order, and their hamlib mode bits. One table serves
// both directions, so every mode round-trips (hamlib's own texts call PKTFM "FM-D").

#include <hamlib/rig.h>
#include <QString>
#include <QStringList>

namespace olvane {

class ModeTable {
public:
    static constexpr int kCount = 21;  // the last entry is the empty name
    static constexpr int kNone = 255;  // no current mode

    static const QStringList& Names();
    static QString Name(int index);
    // Index of a mode name, compared without regard to case; -1 when not in the list.
    static int IndexOfName(const QString& name);
    // The hamlib mode of an index; 0 for the empty entry and for an index out of range.
    static rmode_t ToHamlib(int index);
    // The index of a hamlib mode; -1 for a mode outside the list.
    static int FromHamlib(rmode_t mode);
};

}  // namespace olvane
