// Cutting a connection's bytes into requests, however TCP splits or joins them.

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include "lan/RequestFramer.h"

namespace olvane::lan {
namespace {

const QByteArray kSetAndGet =
    "<command:10>CmdSetFreq<parameters:23><xcvrfreq:10>14,074.055"
    "<command:10>CmdGetFreq<parameters:0>";
const QList<QByteArray> kSetAndGetRequests = {
    "<command:10>CmdSetFreq<parameters:23><xcvrfreq:10>14,074.055",
    "<command:10>CmdGetFreq<parameters:0>"};

QList<QByteArray> FeedInPieces(const QByteArray& bytes, const QList<qsizetype>& cuts) {
    RequestFramer framer;
    QList<QByteArray> requests;
    qsizetype from = 0;
    for (qsizetype cut : cuts) {
        EXPECT_EQ(framer.Feed(bytes.sliced(from, cut - from), requests), RequestFramer::kOk);
        from = cut;
    }
    EXPECT_EQ(framer.Feed(bytes.sliced(from), requests), RequestFramer::kOk);
    return requests;
}

TEST(RequestFramerTest, SplitOrJoinedSegmentsGiveTheSameRequests) {
    EXPECT_EQ(FeedInPieces(kSetAndGet, {}), kSetAndGetRequests);
    // Every single cut, and one byte at a time.
    for (qsizetype cut = 1; cut < kSetAndGet.size(); ++cut)
        EXPECT_EQ(FeedInPieces(kSetAndGet, {cut}), kSetAndGetRequests) << cut;
    QList<qsizetype> everyByte;
    for (qsizetype i = 1; i < kSetAndGet.size(); ++i) everyByte << i;
    EXPECT_EQ(FeedInPieces(kSetAndGet, everyByte), kSetAndGetRequests);
}

TEST(RequestFramerTest, WhatIsNotARequestIsDropped) {
    const struct {
        const char* bytes;
        QList<QByteArray> requests;
    } cases[] = {
        {"garbage\r\n<command:9>CmdSendTX<parameters:0>\r\n",
         {"<command:9>CmdSendTX<parameters:0>"}},
        // Other tags, a parameters tag without a command, a "<" that opens nothing.
        {"<x:1>y<parameters:0><<>:<command:9>CmdSendTX<junk:2>ab<parameters:0>",
         {"<command:9>CmdSendTX<parameters:0>"}},
        // The tag names are the protocol's own spelling.
        {"<Command:9>CmdSendTX<parameters:0>", {}},
        // A command without parameters before the next command is a request of its own.
        {"<command:9>CmdSendTX<command:10>CmdGetFreq<parameters:0>",
         {"<command:9>CmdSendTX", "<command:10>CmdGetFreq<parameters:0>"}},
        {"<command:9>CmdSendTX", {}},
    };
    for (const auto& c : cases) {
        RequestFramer framer;
        QList<QByteArray> requests;
        EXPECT_EQ(framer.Feed(c.bytes, requests), RequestFramer::kOk);
        EXPECT_EQ(requests, c.requests) << c.bytes;
    }
}

TEST(RequestFramerTest, ACommandWithoutParametersIsHandedOnAloneOnlyWhenNothingFollows) {
    RequestFramer framer;
    QList<QByteArray> requests;
    framer.Feed("<command:10>CmdGetFreq", requests);
    EXPECT_TRUE(requests.isEmpty());
    EXPECT_TRUE(framer.HasLoneCommand());
    framer.Feed("<param", requests);
    EXPECT_FALSE(framer.HasLoneCommand());  // its parameters are on their way
    framer.Feed("eters:0>", requests);
    EXPECT_EQ(requests, QList<QByteArray>{"<command:10>CmdGetFreq<parameters:0>"});

    requests.clear();
    framer.Feed("<command:10>CmdGetFreq\r\n", requests);
    ASSERT_TRUE(framer.HasLoneCommand());
    EXPECT_EQ(framer.TakeLoneCommand(), "<command:10>CmdGetFreq");
    EXPECT_FALSE(framer.HasLoneCommand());
    EXPECT_EQ(framer.TakeLoneCommand(), "");
    framer.Feed("<parameters:0>", requests);
    EXPECT_TRUE(requests.isEmpty());
}

TEST(RequestFramerTest, OverlongInputEndsTheConnection) {
    auto status = [](const QByteArray& bytes) {
        RequestFramer framer;
        QList<QByteArray> requests;
        return framer.Feed(bytes, requests);
    };
    EXPECT_EQ(status("<command:65537>"), RequestFramer::kOverflow);
    EXPECT_EQ(status("<command:99999999999>"), RequestFramer::kOverflow);
    EXPECT_EQ(status("<command:65536>"), RequestFramer::kOk);  // waits for its value
    EXPECT_EQ(status(QByteArray(64 * 1024, 'x')), RequestFramer::kOk);
    EXPECT_EQ(status(QByteArray(64 * 1024 + 1, 'x')), RequestFramer::kOverflow);

    // A value of 64 KiB is taken; the limit counts what is not a request.
    const QByteArray big = QByteArray(64 * 1024 - 40, 'p');
    EXPECT_EQ(
        status("<command:10>CmdSetFreq<parameters:" + QByteArray::number(big.size()) + ">" + big),
        RequestFramer::kOk);

    // Junk that comes in small doses between requests never adds up.
    RequestFramer framer;
    QList<QByteArray> requests;
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(
            framer.Feed(QByteArray(1000, '-') + "<command:9>CmdSendTX<parameters:0>", requests),
            RequestFramer::kOk);
    EXPECT_EQ(requests.size(), 200);
    EXPECT_LT(framer.Held(), 100);

    // A megabyte of random bytes, fed as a socket would, is cut off after little more than 64 KiB.
    QRandomGenerator random(15);
    RequestFramer flooded;
    qsizetype fed = 0;
    RequestFramer::Status result = RequestFramer::kOk;
    while (result == RequestFramer::kOk && fed < 1024 * 1024) {
        QByteArray chunk(16 * 1024, Qt::Uninitialized);
        random.fillRange(reinterpret_cast<quint32*>(chunk.data()), chunk.size() / 4);
        result = flooded.Feed(chunk, requests);
        fed += chunk.size();
        EXPECT_LE(flooded.Held(), 80 * 1024);
    }
    EXPECT_EQ(result, RequestFramer::kOverflow);
    EXPECT_LE(fed, 96 * 1024);
}

}  // namespace
}  // namespace olvane::lan
