#pragma once
// Shared pieces of the benchmarks: a data folder prepared for the Dummy rig, the program
// started on a private bus, and simple statistics.

#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "support/BusSession.h"
#include "support/RunningProgram.h"
#include "support/TestFolder.h"

namespace olvane::bench {

inline void PrepareDummy(const test::TestFolder& folder, const char* extra = "") {
    folder.Write(
        "Olvane.ini",
        QByteArray("[AudioRecorder]\r\nAbilitato=0\r\n[Setup]\r\nLanguage=English.lng\r\nRTX=1\r\n"
                   "Porta=1\r\n") +
            extra);
}

struct Stats {
    double median = 0;
    double p95 = 0;
};

inline Stats Summarize(std::vector<double> samples) {
    if (samples.empty()) return {};
    std::sort(samples.begin(), samples.end());
    return {samples[samples.size() / 2],
            samples[std::min(samples.size() - 1, samples.size() * 95 / 100)]};
}

}  // namespace olvane::bench
