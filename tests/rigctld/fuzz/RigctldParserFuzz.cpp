// The rigctld line parser and answer formatter under a seeded mutation loop, built with
// AddressSanitizer and UndefinedBehaviorSanitizer: lines grown from real commands by flipping,
// inserting, deleting and splicing bytes must parse into commands whose answers keep the
// protocol's shape. The seed and the time spent come from RIGCTLD_FUZZ_SEED and
// RIGCTLD_FUZZ_SECONDS (a few seconds by default); a failure prints the seed and the line.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <random>

#include "rigctld/RigctldProtocol.h"

namespace olvane::rigctld {
namespace {

const char* const kSeeds[] = {
    "f",
    "F 7074000",
    "+f",
    ";m",
    "M USB 2400",
    "S 1 VFOB",
    "|s",
    ",v",
    "V VFOB",
    "T 1",
    "t",
    "l STRENGTH",
    "L RFPOWER 0.5",
    "u NB",
    "U NB 1",
    "\\chk_vfo",
    "\\dump_state",
    "+\\get_powerstat",
    "i",
    "I 7000000",
    "q",
    "b CQ CQ",
    "# comment",
    "\\set_freq 1e6 f m",
};

QByteArray Mutate(QByteArray line, std::mt19937& random) {
    std::uniform_int_distribution<int> byte(0, 255);
    const int steps = 1 + static_cast<int>(random() % 6);
    for (int i = 0; i < steps; ++i) {
        const qsizetype at = line.isEmpty() ? 0 : static_cast<qsizetype>(random() % line.size());
        switch (random() % 6) {
            case 0:
                if (!line.isEmpty()) line[at] = static_cast<char>(byte(random));
                break;
            case 1:
                line.insert(at, static_cast<char>(byte(random)));
                break;
            case 2:
                if (!line.isEmpty()) line.remove(at, 1 + static_cast<qsizetype>(random() % 4));
                break;
            case 3:
                line.insert(at, kSeeds[random() % std::size(kSeeds)]);
                break;
            case 4:
                line.insert(at, QByteArray(" \t+;\\#"[random() % 6], 1));
                break;
            case 5:
                line.append(QByteArray(static_cast<qsizetype>(random() % 64), 'x'));
                break;
        }
    }
    return line;
}

void CheckAnswers(const QByteArray& line, std::mt19937& random) {
    for (const Command& c : ParseLine(line)) {
        QByteArray answer;
        if (c.error != Command::Error::None) {
            answer = FormatError(c);
            ASSERT_TRUE(answer.endsWith("RPRT -11\n") || answer.endsWith("RPRT -1\n"));
        } else {
            ASSERT_NE(c.spec, nullptr);
            if (!c.spec->restOfLine) {
                ASSERT_EQ(c.args.size(), c.spec->inputs);
            }
            const int code = random() % 2 ? 0 : -static_cast<int>(random() % 20);
            // The state answer is whole lines; the other answers are single values.
            const QList<QByteArray> values = c.spec->id == Id::DumpState
                                                 ? QList<QByteArray>{"1\n0\n"}
                                                 : QList<QByteArray>{"1", "VFOA", "2400"};
            answer = FormatAnswer(c, code, values);
        }
        ASSERT_FALSE(answer.isEmpty());
        ASSERT_TRUE(answer.endsWith('\n'));
    }
}

TEST(RigctldParserFuzz, MutatedLinesKeepTheProtocolShape) {
    const unsigned seed = qEnvironmentVariableIsSet("RIGCTLD_FUZZ_SEED")
                              ? qEnvironmentVariableIntValue("RIGCTLD_FUZZ_SEED")
                              : std::random_device{}();
    const int seconds = qEnvironmentVariableIsSet("RIGCTLD_FUZZ_SECONDS")
                            ? qEnvironmentVariableIntValue("RIGCTLD_FUZZ_SECONDS")
                            : 5;
    std::mt19937 random(seed);
    QElapsedTimer elapsed;
    elapsed.start();
    long lines = 0;
    QByteArray line = kSeeds[0];
    while (elapsed.elapsed() < seconds * 1000LL) {
        // Mostly grow from the last line, now and then start again from a real command.
        if (random() % 8 == 0 || line.size() > 4096) line = kSeeds[random() % std::size(kSeeds)];
        line = Mutate(line, random);
        SCOPED_TRACE("seed " + std::to_string(seed) + " line " + line.toHex().toStdString());
        CheckAnswers(line, random);
        if (HasFatalFailure()) return;
        ++lines;
    }
    std::printf("seed %u: %ld lines in %d s\n", seed, lines, seconds);
}

}  // namespace
}  // namespace olvane::rigctld
