// A seeded mutation loop over the LAN protocol's parsers, built with AddressSanitizer and
// UndefinedBehaviorSanitizer: requests that clients send, mutated (bytes flipped, inserted,
// deleted, repeated, spliced, lengths changed) and fed to the framer in random pieces; every
// request it hands on, and every input as a whole, goes through the tag parser and the
// frequency parser. Bounded in time; a fault stops it with the seed and the input.
//   lan_fuzz [seconds] [seed]

#include <QByteArray>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "lan/LanProtocol.h"
#include "lan/RequestFramer.h"
#include "support/Mutation.h"

using namespace olvane::lan;

namespace {

const QByteArray kSeeds[] = {
    "<command:10>CmdSetFreq<parameters:23><xcvrfreq:10>14,074.055",
    "<command:10>CmdGetFreq<parameters:0>",
    "<command:14>CmdSetFreqMode<parameters:50><xcvrfreq:9>7,074.000<xcvrmode:3>USB"
    "<preservesplitanddual:1>N",
    "<command:11>CmdQSXSplit<parameters:44><xcvrfreq:9>7,076.500<SuppressDual:1>Y<1:2>ON",
    "<command:12>CmdEnableCmd<parameters:7><1:2>ON",
    "<command:12>CmdSelectVFO<parameters:4><1:1>1",
    "junk\r\n<x:3>abc<command:9>CmdSendTX<parameters:0>",
    "<command:99999>x",
    "<a:>b<:1>c<<>>::<command:",
};

void Fail(const char* what, quint32 seed, const QByteArray& input) {
    olvane::test::FuzzFailure("lan_fuzz", what, seed, input);
}

QByteArray Mutate(QRandomGenerator& random, const QByteArray& input) {
    static const olvane::test::Mutations mutations{
        {std::begin(kSeeds), std::end(kSeeds)},  // another seed spliced in
        ":",
        32,
        [](QRandomGenerator& r, QByteArray& in, qsizetype at) {
            in.insert(at, "<>:0123456789"[r.bounded(13)]);
        }};
    return olvane::test::Mutate(random, input, mutations);
}

void Check(quint32 seed, const QByteArray& input, QRandomGenerator& random) {
    RequestFramer framer;
    QList<QByteArray> requests;
    for (qsizetype from = 0; from < input.size();) {
        const qsizetype piece = 1 + random.bounded(64);
        const RequestFramer::Status status = framer.Feed(input.mid(from, piece), requests);
        from += piece;
        if (framer.Held() > RequestFramer::kMaxTagLength + RequestFramer::kMaxUnparsed + 1024)
            Fail("the framer holds more than its limits", seed, input);
        if (status == RequestFramer::kOverflow) break;
    }
    if (framer.HasLoneCommand()) requests << framer.TakeLoneCommand();
    for (const QByteArray& request : requests) {
        if (!request.startsWith("<command:")) Fail("a request without its command", seed, input);
        const QList<Tag> tags = ParseTags(request);
        if (!TagValue(tags, "command", Qt::CaseSensitive))
            Fail("a request whose command does not parse", seed, input);
        const QList<Tag> parameters =
            ParseTags(TagValue(tags, "parameters", Qt::CaseSensitive).value_or(QByteArray()));
        for (const Tag& p : parameters) {
            const auto hz = ParseFrequency(p.value, 30000, 470000000);
            if (hz && (*hz < 30000 || *hz > 470000000))
                Fail("a frequency outside the limits", seed, input);
            ProtocolModeName(QString::fromLatin1(p.value));
            ModeNamesOf(p.value);
            VfoOfArgument(p.value);
        }
    }
    for (const Tag& tag : ParseTags(input)) {
        ParseFrequency(tag.value, 1, 2147483647);
        CommandOfName(tag.name);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const quint32 firstSeed =
        argc > 2 ? static_cast<quint32>(std::strtoul(argv[2], nullptr, 10)) : 20261213u;
    QElapsedTimer elapsed;
    elapsed.start();
    long long runs = 0;
    for (quint32 seed = firstSeed; elapsed.elapsed() < seconds * 1000LL; ++seed) {
        QRandomGenerator random(seed);
        QByteArray input = kSeeds[random.bounded(static_cast<int>(std::size(kSeeds)))];
        const int rounds = 1 + random.bounded(8);
        for (int i = 0; i < rounds; ++i) input = Mutate(random, input);
        Check(seed, input, random);
        ++runs;
    }
    // Large inputs too: random bytes and many requests in one stream.
    QRandomGenerator random(firstSeed);
    QByteArray noise(256 * 1024, Qt::Uninitialized);
    random.fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
    Check(firstSeed, noise, random);
    QByteArray stream;
    for (int i = 0; i < 2000; ++i) stream += kSeeds[i % 6];
    Check(firstSeed, stream, random);
    std::printf("lan_fuzz: %lld inputs in %lld ms, nothing found\n", runs, elapsed.elapsed());
    return 0;
}
