#pragma once
// The execute language of the DDE-style service: texts such as "000setvfoa" or
// "000xcvrfreqmode<f:8>7074,000<m:2>CW" read into a command, or nothing when the text is no
// known command. Pure parsing; CMyServer carries the command out on the panel.

#include <QString>
#include <optional>

namespace olvane {

struct DdeCommand {
    enum Kind { kFreqMode, kTransmit, kReceive, kVfoEqual, kSplit, kVfo, kFilter };
    Kind kind = kTransmit;
    // kFreqMode: the frequency in whole hertz, none when the first tag holds no number.
    std::optional<qint64> hertz;
    // kFreqMode: the program's name of the mode ("CWR" for "CW-R"), empty for a name outside
    // the nine the language knows.
    QString mode;
    // kSplit: 1 on, 0 off; kVfo: 1 A, 2 B; kFilter: 1 narrow, 2 normal, 3 wide.
    int value = 0;

    static std::optional<DdeCommand> Parse(const QString& text);
};

}  // namespace olvane
