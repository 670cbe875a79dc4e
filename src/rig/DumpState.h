#pragma once
// The answer to rigctld's "\dump_state": what hamlib knows of the open rig (ranges, steps,
// filters, levels and functions), then the key=value lines hamlib's network client reads
// after a "\chk_vfo", laid out exactly as hamlib 4.5's rigctld prints them. Made from the
// hamlib handle on the thread that owns it, once the rig is open.

#include <hamlib/rig.h>
#include <QByteArray>

namespace olvane::rigctld {

struct DumpState {
    QByteArray body;      // protocol version up to the parameter masks
    QByteArray settings;  // "key=value" lines ending with "done"
};

DumpState DescribeRig(RIG* rig);

}  // namespace olvane::rigctld
