#pragma once
// The byte mutations the protocol fuzzers share: bytes flipped, inserted and deleted, a piece
// repeated, a piece of the protocol spliced in, a length changed after its marker, one mutation
// of the fuzzer's own, the input cut short. A seed gives the same mutations every run.

#include <QByteArray>
#include <QRandomGenerator>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace olvane::test {

struct Mutations {
    std::vector<QByteArray> pieces;  // spliced in
    QByteArray lengthMarker;         // a number is written right after it
    int longestRepeat = 32;
    std::function<void(QRandomGenerator&, QByteArray&, qsizetype at)> own;
};

inline QByteArray Mutate(QRandomGenerator& random, QByteArray input, const Mutations& m) {
    const int steps = 1 + random.bounded(6);
    for (int i = 0; i < steps; ++i) {
        const qsizetype size = input.size();
        const qsizetype at = size > 0 ? random.bounded(static_cast<int>(size)) : 0;
        switch (random.bounded(8)) {
            case 0:
                if (size > 0) input[at] = static_cast<char>(random.bounded(256));
                break;
            case 1:
                input.insert(at, static_cast<char>(random.bounded(256)));
                break;
            case 2:
                if (size > 0) input.remove(at, 1 + random.bounded(8));
                break;
            case 3:  // a piece repeated
                if (size > 0) input.insert(at, input.mid(at, 1 + random.bounded(m.longestRepeat)));
                break;
            case 4:  // a piece of the protocol spliced in
                input.insert(at, m.pieces[random.bounded(static_cast<int>(m.pieces.size()))]);
                break;
            case 5: {  // a length changed
                const qsizetype marker = input.indexOf(m.lengthMarker, at);
                if (marker >= 0)
                    input.insert(marker + m.lengthMarker.size(),
                                 QByteArray::number(random.bounded(100000)));
                break;
            }
            case 6:
                m.own(random, input, at);
                break;
            default:
                if (size > 0) input.truncate(at);
                break;
        }
    }
    return input;
}

// Stops the fuzzer with what failed, its seed and the input.
[[noreturn]] inline void FuzzFailure(const char* fuzzer, const char* what, quint32 seed,
                                     const QByteArray& input) {
    std::fprintf(stderr, "%s: %s (seed %u)\ninput (hex): %s\n", fuzzer, what, seed,
                 input.toHex().constData());
    std::exit(1);
}

}  // namespace olvane::test
