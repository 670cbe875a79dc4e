// Checks the IC-7300 emulator twice over: byte for byte on the pty, and through hamlib's own
// IC-7300 backend, which is how the CAT code will talk to it.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <hamlib/rig.h>

#include "CivEmulator.h"

// posix_spawn takes the environment explicitly, so the emulator process gets the test's own
// environment through this.
extern char** environ;

namespace {

using civemu::CivEmulator;
using civemu::Frame;
using civemu::Mode;
using civemu::Vfo;

constexpr int kReadTimeoutMs = 2000;  // only bounds a broken test, never asserted on

// The controller end of the pty, for exchanging raw frames with the emulator.
class RawPort {
public:
    // O_NOCTTY keeps the pty from becoming the test process's controlling terminal. cfmakeraw
    // switches off the line discipline, so bytes such as 0xFD pass unchanged, with no local echo
    // and no newline translation. If the open fails, fd_ stays negative and isOpen() reports it;
    // the termios calls are only reached with a valid descriptor.
    explicit RawPort(const std::string& path) {
        fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY);
        if (fd_ < 0) return;
        termios tio{};
        tcgetattr(fd_, &tio);
        cfmakeraw(&tio);
        tcsetattr(fd_, TCSANOW, &tio);
    }
    ~RawPort() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool isOpen() const { return fd_ >= 0; }

    // Sends FE FE to E0 body FD and returns the frame as sent.
    Frame send(const Frame& body, std::uint8_t to = 0x94) {
        // The header is preamble, preamble, destination, source, with the controller always 0xE0.
        // With the default destination, send({0x03}) puts FE FE 94 E0 03 FD on the line and
        // returns those six bytes.
        Frame frame{0xFE, 0xFE, to, 0xE0};
        frame.insert(frame.end(), body.begin(), body.end());
        frame.push_back(0xFD);
        write(frame);
        return frame;
    }

    void write(const Frame& bytes) {
        // EXPECT rather than ASSERT: a short or failed write marks the test failed but lets the
        // caller go on to its reads.
        EXPECT_EQ(::write(fd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    // Reads one frame up to FD; empty if nothing complete arrives.
    Frame readFrame() {
        Frame frame;
        // Bytes are read one at a time so that nothing past the closing FD is consumed; a second
        // frame already on the line stays there for the next call.
        pollfd pfd{fd_, POLLIN, 0};
        // The time-out applies to each byte in turn, not to the whole frame. When no byte arrives
        // within it, or a read fails, the bytes gathered so far are dropped and an empty frame is
        // returned. Leading bytes before an FE preamble are kept in the frame, not skipped.
        while (poll(&pfd, 1, kReadTimeoutMs) == 1) {
            std::uint8_t b;
            if (::read(fd_, &b, 1) != 1) break;
            frame.push_back(b);
            if (b == 0xFD) return frame;
        }
        return {};
    }

private:
    int fd_ = -1;
};

// Builds what the radio sends back: the addresses are swapped relative to RawPort::send, so
// replyFrame({0xFB}) is FE FE E0 94 FB FD.
Frame replyFrame(const Frame& body, std::uint8_t from = 0x94) {
    Frame frame{0xFE, 0xFE, 0xE0, from};
    frame.insert(frame.end(), body.begin(), body.end());
    frame.push_back(0xFD);
    return frame;
}

// ---------------------------------------------------------------------------------------------
// Raw CI-V: what the emulator answers, byte for byte.

struct Exchange {
    Frame request;  // command onward, without FE FE to from / FD
    Frame reply;    // command onward; empty when the radio must not answer
};

// The name becomes the gtest test name through the lambda passed to INSTANTIATE_TEST_SUITE_P, so
// it may only hold letters, digits and underscores.
struct RawCase {
    const char* name;
    std::vector<Exchange> exchanges;
};

// gtest finds this overload by argument-dependent lookup and prints the case name in failure
// messages instead of dumping the parameter's bytes.
void PrintTo(const RawCase& rawCase, std::ostream* out) {
    *out << rawCase.name;
}

// Every case starts from: VFO A 14.074 MHz USB FIL1 selected, VFO B 7.074 MHz LSB FIL2,
// split off, receive, S-meter 120. Echo is off so each reply is the next frame on the line.
class RawFrames : public ::testing::TestWithParam<RawCase> {
protected:
    // The one-argument setters act on the selected VFO, so B is selected first to give it 7.074
    // MHz LSB filter 2. A is then selected again, so every case starts with A selected.
    void SetUp() override {
        emulator_.start();
        emulator_.selectVfo(Vfo::B);
        emulator_.setFrequency(7074000);
        emulator_.setMode(Mode::LSB, 2);
        emulator_.selectVfo(Vfo::A);
        emulator_.setSMeter(120);
    }
    // Built before SetUp runs. Its address 0x94 matches RawPort::send's default destination, and
    // with echo off the first frame read after a request is the reply.
    CivEmulator emulator_{{.address = 0x94, .echo = false, .frequencyHz = 14074000}};
};

TEST_P(RawFrames, AnswersLikeAnIc7300) {
    RawPort port(emulator_.slavePath());
    ASSERT_TRUE(port.isOpen());
    for (const Exchange& exchange : GetParam().exchanges) {
        const Frame sent = port.send(exchange.request);
        if (exchange.reply.empty()) continue;  // the next exchange shows nothing came back
        // Comparing hex strings makes a failure print readable bytes, and the request that was
        // sent is added to the message.
        EXPECT_EQ(CivEmulator::toHex(port.readFrame()),
                  CivEmulator::toHex(replyFrame(exchange.reply)))
            << "request " << CivEmulator::toHex(sent);
    }
}

// On CI-V, FB is the radio's OK and FA is its NG.
const Frame kOk{0xFB};
const Frame kNg{0xFA};

// Frequencies are five BCD bytes, least significant pair first, two decimal digits per byte. For
// example, 00 40 07 14 00 gives 00 Hz, 4 and 0 hundreds of Hz, 07 tens of kHz, 14 MHz and 00, so
// 14,074,000 Hz. Likewise 56 34 12 50 00 is 50,123,456 Hz. A byte such as 0A has a nibble that is
// not a decimal digit and must draw NG. The S-meter instead is two BCD bytes with the high digits
// first, so 120 is 01 20.
INSTANTIATE_TEST_SUITE_P(
    CivCommands, RawFrames,
    ::testing::Values(
        RawCase{"ReadFrequency", {{{0x03}, {0x03, 0x00, 0x40, 0x07, 0x14, 0x00}}}},
        RawCase{"SetFrequency",
                {{{0x05, 0x56, 0x34, 0x12, 0x50, 0x00}, kOk},
                 {{0x03}, {0x03, 0x56, 0x34, 0x12, 0x50, 0x00}}}},
        RawCase{"TransceiveFrequencyIsNotAcknowledged",
                {{{0x00, 0x00, 0x50, 0x07, 0x07, 0x00}, {}},
                 {{0x03}, {0x03, 0x00, 0x50, 0x07, 0x07, 0x00}}}},
        RawCase{"RejectsFrequencyThatIsNotBcd", {{{0x05, 0x0A, 0x00, 0x00, 0x00, 0x00}, kNg}}},
        RawCase{"ReadMode", {{{0x04}, {0x04, 0x01, 0x01}}}},
        RawCase{"SetModeAndFilter", {{{0x06, 0x03, 0x02}, kOk}, {{0x04}, {0x04, 0x03, 0x02}}}},
        RawCase{"SetModeKeepsFilter", {{{0x06, 0x00}, kOk}, {{0x04}, {0x04, 0x00, 0x01}}}},
        RawCase{"RejectsUnknownModeAndFilter",
                {{{0x06, 0x06}, kNg}, {{0x06, 0x01, 0x04}, kNg}, {{0x04}, {0x04, 0x01, 0x01}}}},
        RawCase{"SelectedAndUnselectedFrequency",
                {{{0x25, 0x00}, {0x25, 0x00, 0x00, 0x40, 0x07, 0x14, 0x00}},
                 {{0x25, 0x01}, {0x25, 0x01, 0x00, 0x40, 0x07, 0x07, 0x00}}}},
        RawCase{"SetUnselectedFrequencyLeavesSelectedAlone",
                {{{0x25, 0x01, 0x00, 0x00, 0x10, 0x03, 0x00}, kOk},
                 {{0x25, 0x01}, {0x25, 0x01, 0x00, 0x00, 0x10, 0x03, 0x00}},
                 {{0x25, 0x00}, {0x25, 0x00, 0x00, 0x40, 0x07, 0x14, 0x00}}}},
        RawCase{"SelectedAndUnselectedMode",
                {{{0x26, 0x00}, {0x26, 0x00, 0x01, 0x00, 0x01}},
                 {{0x26, 0x01}, {0x26, 0x01, 0x00, 0x00, 0x02}}}},
        RawCase{"SetDataModeAndFilter",
                {{{0x26, 0x00, 0x01, 0x01, 0x03}, kOk},
                 {{0x26, 0x00}, {0x26, 0x00, 0x01, 0x01, 0x03}},
                 {{0x04}, {0x04, 0x01, 0x03}}}},
        RawCase{"RejectsBadModeSubCommand", {{{0x26, 0x02}, kNg}, {{0x26, 0x00, 0x01, 0x02}, kNg}}},
        RawCase{"SelectVfoB",
                {{{0x07, 0x01}, kOk},
                 {{0x03}, {0x03, 0x00, 0x40, 0x07, 0x07, 0x00}},
                 {{0x25, 0x01}, {0x25, 0x01, 0x00, 0x40, 0x07, 0x14, 0x00}},
                 {{0x04}, {0x04, 0x00, 0x02}}}},
        RawCase{"EqualizeVfos",
                {{{0x07, 0xA0}, kOk}, {{0x25, 0x01}, {0x25, 0x01, 0x00, 0x40, 0x07, 0x14, 0x00}}}},
        RawCase{"SwapVfos",
                {{{0x07, 0xB0}, kOk},
                 {{0x25, 0x00}, {0x25, 0x00, 0x00, 0x40, 0x07, 0x07, 0x00}},
                 {{0x25, 0x01}, {0x25, 0x01, 0x00, 0x40, 0x07, 0x14, 0x00}}}},
        RawCase{"NoMainAndSubReceivers", {{{0x07, 0xD0}, kNg}, {{0x07, 0xD1}, kNg}}},
        RawCase{"Split",
                {{{0x0F}, {0x0F, 0x00}},
                 {{0x0F, 0x01}, kOk},
                 {{0x0F}, {0x0F, 0x01}},
                 {{0x0F, 0x00}, kOk},
                 {{0x0F}, {0x0F, 0x00}}}},
        RawCase{"SMeterIsBcdHighDigitsFirst", {{{0x15, 0x02}, {0x15, 0x02, 0x01, 0x20}}}},
        RawCase{"Ptt",
                {{{0x1C, 0x00}, {0x1C, 0x00, 0x00}},
                 {{0x1C, 0x00, 0x01}, kOk},
                 {{0x1C, 0x00}, {0x1C, 0x00, 0x01}}}},
        RawCase{"UnknownCommandsAreRejected",
                {{{0x1A, 0x03}, kNg}, {{0x19, 0x00}, kNg}, {{0x15, 0x11}, kNg}}}),
    [](const ::testing::TestParamInfo<RawCase>& info) { return info.param.name; });

// The default-built emulator is expected to echo and to answer at 0x94. Both frames are written
// before anything is read; the pty buffers them, and the three reads then show the order on the
// line.
TEST(CivEmulatorLine, EchoesEveryFrameButAnswersOnlyItsOwnAddress) {
    CivEmulator emulator;
    emulator.start();
    RawPort port(emulator.slavePath());
    ASSERT_TRUE(port.isOpen());

    // 0x70 is an address other than the emulator's, so this frame must be echoed but not answered.
    const Frame toOther = port.send({0x03}, 0x70);
    const Frame toUs = port.send({0x1C, 0x00});
    EXPECT_EQ(port.readFrame(), toOther);
    EXPECT_EQ(port.readFrame(), toUs);
    // The only reply comes after both echoes: 0x1C 0x00 reads PTT, which is off (00).
    EXPECT_EQ(port.readFrame(), replyFrame({0x1C, 0x00, 0x00}));
}

TEST(CivEmulatorLine, SilentRadioLogsFramesButSendsNothing) {
    CivEmulator emulator;
    emulator.start();
    RawPort port(emulator.slavePath());
    ASSERT_TRUE(port.isOpen());

    // Silence is set after start(). A frame sent while silent is still logged but gets neither an
    // echo nor a reply.
    emulator.setSilent(true);
    const Frame ignored = port.send({0x03});
    // Wait until the emulator has taken the frame in before waking it up again.
    for (int i = 0; i < 200 && emulator.commandCount() == 0; ++i) usleep(10000);
    // Without the wait above, silence could be lifted before the emulator read the first frame,
    // and that frame would then be answered. The loop gives up after 200 tries of 10 ms each.
    emulator.setSilent(false);
    const Frame answered = port.send({0x0F});

    EXPECT_EQ(port.readFrame(), answered);  // no echo, no reply for the ignored frame
    EXPECT_EQ(port.readFrame(), replyFrame({0x0F, 0x00}));
    // Both frames are logged in full, preamble and FD included, whether or not they were answered.
    EXPECT_EQ(emulator.receivedCommands(), (std::vector<Frame>{ignored, answered}));
}

TEST(CivEmulatorLine, FramingSkipsNoiseAndCutFrames) {
    CivEmulator emulator({.address = 0x94, .echo = false, .frequencyHz = 14074000});
    emulator.start();
    RawPort port(emulator.slavePath());
    ASSERT_TRUE(port.isOpen());

    // Noise, then a frame cut short by a new one with extra preamble bytes.
    port.write({0x00, 0x12, 0xFD, 0xFE, 0xFE, 0x94, 0xE0, 0x25});
    port.write({0xFE, 0xFE, 0xFE, 0x94, 0xE0, 0x0F, 0xFD});
    // The leading 00 12 FD is noise, and the frame FE FE 94 E0 25 is abandoned when a new FE
    // arrives. The run of three FE counts as one preamble, so the only command taken is 0F (read
    // split), and the reply is split off.
    EXPECT_EQ(port.readFrame(), replyFrame({0x0F, 0x00}));
    // Only the complete frame is logged, in its normalised form with a single FE FE preamble.
    EXPECT_EQ(emulator.receivedCommands(),
              (std::vector<Frame>{{0xFE, 0xFE, 0x94, 0xE0, 0x0F, 0xFD}}));
}

// ---------------------------------------------------------------------------------------------
// Through hamlib's IC-7300 backend, with and without the CI-V echo.

void setConf(RIG* rig, const char* name, const std::string& value) {
    // A failed ASSERT here marks the test failed and returns from this helper only; openIc7300
    // carries on, and rig_open's result then decides what it returns. rig_token_lookup maps the
    // configuration name to hamlib's token.
    ASSERT_EQ(rig_set_conf(rig, rig_token_lookup(rig, name), value.c_str()), RIG_OK) << name;
}

// Opens hamlib's IC-7300 on the pty with short time-outs, no retries and no caching, so every
// call reaches the emulator.
RIG* openIc7300(const std::string& path, const char* civAddress = "0x94") {
    // Keeps hamlib's debug output out of the test log.
    rig_set_debug(RIG_DEBUG_NONE);
    RIG* rig = rig_init(RIG_MODEL_IC7300);
    if (rig == nullptr) return nullptr;
    setConf(rig, "rig_pathname", path);
    setConf(rig, "serial_speed", "19200");
    // A 200 ms time-out keeps the reads that are meant to fail short.
    setConf(rig, "timeout", "200");
    // With no retries, each hamlib call sends its request once, so the emulator's command log
    // shows exactly what one call asked.
    setConf(rig, "retry", "0");
    // This is the address hamlib sends to; it has to match the emulator's address, which is 0x70
    // in the executable test.
    setConf(rig, "civaddr", civAddress);
    // On failure the RIG is freed here, so a null return leaves nothing for the caller to clean
    // up.
    if (rig_open(rig) != RIG_OK) {
        rig_cleanup(rig);
        return nullptr;
    }
    // Done after rig_open, on the open rig. With a cache time-out of zero, every get reaches the
    // emulator, so changes made on the emulator side are seen at once.
    rig_set_cache_timeout_ms(rig, HAMLIB_CACHE_ALL, 0);
    return rig;
}

// The bool parameter is the emulator's echo setting. Each test runs once with echo off and once
// with it on.
class HamlibOnEmulator : public ::testing::TestWithParam<bool> {
protected:
    // The emulator has to be started before hamlib opens its pty path. If the ASSERT fails, the
    // test body is skipped but TearDown still runs, which is why it checks rig_ for null.
    void SetUp() override {
        emulator_.start();
        rig_ = openIc7300(emulator_.slavePath());
        ASSERT_NE(rig_, nullptr);
    }
    void TearDown() override {
        if (rig_ != nullptr) {
            rig_close(rig_);
            rig_cleanup(rig_);
        }
    }

    // Like the other read helpers, it EXPECTs RIG_OK and still returns its default value on
    // failure, so the test can go on to its own comparison.
    freq_t readFrequency(vfo_t vfo = RIG_VFO_CURR) {
        freq_t hz = 0;
        EXPECT_EQ(rig_get_freq(rig_, vfo, &hz), RIG_OK);
        return hz;
    }
    rmode_t readMode() {
        rmode_t mode = RIG_MODE_NONE;
        pbwidth_t width = 0;
        EXPECT_EQ(rig_get_mode(rig_, RIG_VFO_CURR, &mode, &width), RIG_OK);
        return mode;
    }
    int readLevel(setting_t level) {
        value_t value{};
        EXPECT_EQ(rig_get_level(rig_, RIG_VFO_CURR, level, &value), RIG_OK);
        // Both RIG_LEVEL_RAWSTR and RIG_LEVEL_STRENGTH are integer levels, so value.i holds the
        // result.
        return value.i;
    }
    ptt_t readPtt() {
        ptt_t ptt = RIG_PTT_OFF;
        EXPECT_EQ(rig_get_ptt(rig_, RIG_VFO_CURR, &ptt), RIG_OK);
        return ptt;
    }

    // GetParam() may be called while the fixture is being constructed, so the echo setting is
    // fixed before SetUp starts the emulator.
    CivEmulator emulator_{{.address = 0x94, .echo = GetParam(), .frequencyHz = 14074000}};
    RIG* rig_ = nullptr;
};

TEST_P(HamlibOnEmulator, FrequencyRoundTrip) {
    struct Row {
        vfo_t vfo;
        std::uint64_t hz;
    };
    // The values include the 135.7 kHz band and 50 MHz, and one with 10 Hz resolution, to check
    // the BCD digits throughout.
    for (const Row row : {Row{RIG_VFO_CURR, 7074000}, Row{RIG_VFO_A, 135700},
                          Row{RIG_VFO_B, 28074560}, Row{RIG_VFO_A, 50313000}}) {
        SCOPED_TRACE(testing::Message() << rig_strvfo(row.vfo) << " " << row.hz);
        ASSERT_EQ(rig_set_freq(rig_, row.vfo, row.hz), RIG_OK);
        const civemu::RadioState radio = emulator_.state();
        // VFO A stays selected throughout, so both RIG_VFO_CURR and RIG_VFO_A are expected in
        // state().a.
        EXPECT_EQ(row.vfo == RIG_VFO_B ? radio.b.frequencyHz : radio.a.frequencyHz, row.hz);
        EXPECT_EQ(readFrequency(row.vfo), row.hz);
    }

    // Turned on the front panel.
    emulator_.setFrequency(Vfo::A, 3573000);
    emulator_.setFrequency(Vfo::B, 10136000);
    // These reads show the front-panel values only because caching was turned off in openIc7300.
    EXPECT_EQ(readFrequency(RIG_VFO_A), 3573000);
    EXPECT_EQ(readFrequency(RIG_VFO_B), 10136000);
}

TEST_P(HamlibOnEmulator, ModeRoundTrip) {
    struct Row {
        rmode_t hamlib;
        Mode radio;
        bool data;
    };
    for (const Row row :
         {Row{RIG_MODE_LSB, Mode::LSB, false}, Row{RIG_MODE_USB, Mode::USB, false},
          Row{RIG_MODE_AM, Mode::AM, false}, Row{RIG_MODE_CW, Mode::CW, false},
          Row{RIG_MODE_RTTY, Mode::RTTY, false}, Row{RIG_MODE_FM, Mode::FM, false},
          Row{RIG_MODE_CWR, Mode::CWR, false}, Row{RIG_MODE_RTTYR, Mode::RTTYR, false},
          Row{RIG_MODE_PKTUSB, Mode::USB, true}, Row{RIG_MODE_PKTLSB, Mode::LSB, true}}) {
        SCOPED_TRACE(rig_strrmode(row.hamlib));
        ASSERT_EQ(rig_set_mode(rig_, RIG_VFO_CURR, row.hamlib, RIG_PASSBAND_NORMAL), RIG_OK);
        const civemu::VfoState vfo = emulator_.state().a;
        EXPECT_EQ(vfo.mode, row.radio);
        EXPECT_EQ(vfo.dataMode, row.data);
        EXPECT_EQ(readMode(), row.hamlib);
    }

    // With no VFO argument, the mode goes to the selected VFO A, and hamlib must read back the
    // mode set on the emulator side.
    emulator_.setMode(Mode::CWR, 2);
    EXPECT_EQ(readMode(), RIG_MODE_CWR);
}

TEST_P(HamlibOnEmulator, SelectsVfoB) {
    // Both frequencies are set here so that each VFO's value is known and the two can be told
    // apart after switching.
    emulator_.setFrequency(Vfo::A, 14074000);
    emulator_.setFrequency(Vfo::B, 7074000);

    ASSERT_EQ(rig_set_vfo(rig_, RIG_VFO_B), RIG_OK);
    EXPECT_EQ(emulator_.state().vfo, Vfo::B);
    EXPECT_EQ(readFrequency(), 7074000);

    ASSERT_EQ(rig_set_vfo(rig_, RIG_VFO_A), RIG_OK);
    EXPECT_EQ(emulator_.state().vfo, Vfo::A);
    EXPECT_EQ(readFrequency(), 14074000);
}

TEST_P(HamlibOnEmulator, Split) {
    ASSERT_EQ(rig_set_split_vfo(rig_, RIG_VFO_A, RIG_SPLIT_ON, RIG_VFO_B), RIG_OK);
    EXPECT_TRUE(emulator_.state().split);
    split_t split = RIG_SPLIT_OFF;
    vfo_t txVfo = RIG_VFO_NONE;
    ASSERT_EQ(rig_get_split_vfo(rig_, RIG_VFO_A, &split, &txVfo), RIG_OK);
    EXPECT_EQ(split, RIG_SPLIT_ON);

    // Split is changed on the emulator side; hamlib must see it on its next query.
    emulator_.setSplit(false);
    ASSERT_EQ(rig_get_split_vfo(rig_, RIG_VFO_A, &split, &txVfo), RIG_OK);
    EXPECT_EQ(split, RIG_SPLIT_OFF);
}

TEST_P(HamlibOnEmulator, MemoryModeAndChannel) {
    ASSERT_EQ(rig_set_vfo(rig_, RIG_VFO_MEM), RIG_OK);
    EXPECT_TRUE(emulator_.state().memoryMode);
    ASSERT_EQ(rig_set_mem(rig_, RIG_VFO_MEM, 12), RIG_OK);
    EXPECT_EQ(emulator_.state().memoryChannel, 12);
    EXPECT_TRUE(emulator_.state().memoryMode);

    ASSERT_EQ(rig_set_vfo(rig_, RIG_VFO_A), RIG_OK);
    EXPECT_FALSE(emulator_.state().memoryMode);
    // The IC-7300 has no channel 0 and no channel above 99.
    EXPECT_NE(rig_set_mem(rig_, RIG_VFO_CURR, 0), RIG_OK);
    // The rejected channel leaves the channel that was set before unchanged.
    EXPECT_EQ(emulator_.state().memoryChannel, 12);
}

TEST_P(HamlibOnEmulator, SMeter) {
    // The values cover both ends of the raw range as well as the middle.
    for (int raw : {0, 9, 120, 241, 255}) {
        emulator_.setSMeter(raw);
        EXPECT_EQ(readLevel(RIG_LEVEL_RAWSTR), raw);
    }
    // hamlib's IC-7300 calibration puts S9 at raw 120.
    emulator_.setSMeter(120);
    // RIG_LEVEL_STRENGTH is in dB relative to S9, so raw 120 must read as 0.
    EXPECT_EQ(readLevel(RIG_LEVEL_STRENGTH), 0);
}

TEST_P(HamlibOnEmulator, Ptt) {
    ASSERT_EQ(rig_set_ptt(rig_, RIG_VFO_CURR, RIG_PTT_ON), RIG_OK);
    EXPECT_TRUE(emulator_.state().ptt);
    EXPECT_EQ(readPtt(), RIG_PTT_ON);

    ASSERT_EQ(rig_set_ptt(rig_, RIG_VFO_CURR, RIG_PTT_OFF), RIG_OK);
    EXPECT_FALSE(emulator_.state().ptt);
    EXPECT_EQ(readPtt(), RIG_PTT_OFF);

    // A PTT change made on the emulator side must show in hamlib's next read.
    emulator_.setPtt(true);
    EXPECT_EQ(readPtt(), RIG_PTT_ON);
}

TEST_P(HamlibOnEmulator, ReadFailsWhileSilentAndWorksAgainAfter) {
    // Clearing the log makes the first logged frame the request from this call.
    emulator_.clearReceivedCommands();
    emulator_.setSilent(true);
    freq_t hz = 0;
    // Expecting an echo, hamlib reports the missing one as a bus error rather than a time-out.
    EXPECT_EQ(rig_get_freq(rig_, RIG_VFO_CURR, &hz), GetParam() ? -RIG_BUSERROR : -RIG_ETIMEOUT);
    // hamlib did ask; the radio just did not answer.
    const std::vector<Frame> asked = emulator_.receivedCommands();
    ASSERT_FALSE(asked.empty());
    // That first request is 0x25 0x00, reading the selected VFO's frequency.
    EXPECT_EQ(asked.front(), (Frame{0xFE, 0xFE, 0x94, 0xE0, 0x25, 0x00, 0xFD}));

    emulator_.setSilent(false);
    // A and B are given different frequencies so that a read from the wrong VFO shows.
    emulator_.setFrequency(Vfo::A, 21074000);
    emulator_.setFrequency(Vfo::B, 21076000);
    EXPECT_EQ(readFrequency(), 21074000);
    // After a failed 0x25 read hamlib falls back to 0x03 for good, reading VFO B by switching
    // to it and back; the radio must end up where it was.
    EXPECT_EQ(readFrequency(RIG_VFO_B), 21076000);
    // Checks that VFO A is selected again after the switch-and-back read of VFO B.
    EXPECT_EQ(emulator_.state().vfo, Vfo::A);
}

// ::testing::Bool() yields false and then true, named EchoOff and EchoOn.
INSTANTIATE_TEST_SUITE_P(Echo, HamlibOnEmulator, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "EchoOn" : "EchoOff";
                         });

// ---------------------------------------------------------------------------------------------
// The civ-emulator executable, driven through its stdin as an end-to-end test would.

class EmulatorProcess {
public:
    // The child's standard input is the read end of toChild and its standard output the write end
    // of fromChild. The parent's ends are closed in the child, and the child's ends are closed
    // here after spawning. Closing stdin_ then gives the child end-of-file, and reads from stdout_
    // see end-of-file once the child is gone. CIV_EMULATOR_EXE is put in as argv[0]. The argv
    // pointers point into args, which outlives the posix_spawn call.
    explicit EmulatorProcess(std::vector<std::string> args) {
        int toChild[2];
        int fromChild[2];
        if (pipe(toChild) != 0 || pipe(fromChild) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, toChild[1]);
        posix_spawn_file_actions_addclose(&actions, fromChild[0]);
        args.insert(args.begin(), CIV_EMULATOR_EXE);
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, CIV_EMULATOR_EXE, &actions, nullptr, argv.data(), environ) != 0) {
            // If the spawn fails, the descriptors are still set up below, so readLine simply sees
            // end-of-file and returns an empty string.
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        ::close(toChild[0]);
        ::close(fromChild[1]);
        stdin_ = toChild[1];
        // The read end is wrapped in a FILE so replies can be read a line at a time with fgets.
        stdout_ = fdopen(fromChild[0], "r");
    }
    ~EmulatorProcess() {
        // Standard input is closed first. A child still running is then killed and reaped. After a
        // successful wait() pid_ is -1, so this step is skipped.
        closeStdin();
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (stdout_ != nullptr) fclose(stdout_);
    }

    std::string readLine() {
        char line[256];
        // A line longer than 255 bytes arrives over several calls. An empty result means
        // end-of-file or no pipe.
        if (stdout_ == nullptr || fgets(line, sizeof line, stdout_) == nullptr) return {};
        std::string text(line);
        if (!text.empty() && text.back() == '\n') text.pop_back();
        return text;
    }
    // Sends one line and expects exactly one line in reply. A failed or short write returns an
    // empty string without reading.
    std::string command(const std::string& line) {
        const std::string text = line + "\n";
        if (::write(stdin_, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
            return {};
        return readLine();
    }
    void closeStdin() {
        // Safe to call more than once, since stdin_ is reset to -1.
        if (stdin_ >= 0) ::close(stdin_);
        stdin_ = -1;
    }
    // Waits for the process to end and returns its exit status, or -1 if it did not exit.
    int wait() {
        int status = 0;
        if (pid_ <= 0 || waitpid(pid_, &status, 0) != pid_) return -1;
        pid_ = -1;
        // A process ended by a signal also returns -1.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int stdin_ = -1;
    FILE* stdout_ = nullptr;
};

TEST(CivEmulatorExecutable, DrivenFromStdinUntilItCloses) {
    EmulatorProcess process({"--no-echo", "--address", "0x70", "--freq", "7074000"});
    // The first line the executable prints is its pty path.
    const std::string path = process.readLine();
    // rfind with position 0 checks only for a match at the start, so this asserts that the path
    // begins with /dev/.
    ASSERT_EQ(path.rfind("/dev/", 0), 0u) << path;

    // "0x70" matches the --address option passed to the executable.
    RIG* rig = openIc7300(path, "0x70");
    ASSERT_NE(rig, nullptr);
    freq_t hz = 0;
    EXPECT_EQ(rig_get_freq(rig, RIG_VFO_CURR, &hz), RIG_OK);
    EXPECT_EQ(hz, 7074000);

    EXPECT_EQ(process.command("freq 3573000"), "ok");
    EXPECT_EQ(rig_get_freq(rig, RIG_VFO_CURR, &hz), RIG_OK);
    EXPECT_EQ(hz, 3573000);

    EXPECT_EQ(process.command("mode CW-R 2"), "ok");
    rmode_t mode = RIG_MODE_NONE;
    pbwidth_t width = 0;
    EXPECT_EQ(rig_get_mode(rig, RIG_VFO_CURR, &mode, &width), RIG_OK);
    EXPECT_EQ(mode, RIG_MODE_CWR);

    EXPECT_EQ(process.command("smeter 241"), "ok");
    value_t raw{};
    EXPECT_EQ(rig_get_level(rig, RIG_VFO_CURR, RIG_LEVEL_RAWSTR, &raw), RIG_OK);
    EXPECT_EQ(raw.i, 241);

    EXPECT_EQ(rig_set_ptt(rig, RIG_VFO_CURR, RIG_PTT_ON), RIG_OK);
    // ptt=1 was set through hamlib just above, and the mode, filter and S-meter came from the
    // stdin commands.
    EXPECT_EQ(process.command("state"),
              "freqa=3573000 freqb=7074000 mode=CW-R data=0 filter=2 vfo=A split=0 ptt=1 "
              "smeter=241 memory=0 channel=1 power=1");

    EXPECT_EQ(process.command("silent 1"), "ok");
    // With --no-echo, a silent radio gives a time-out, as in the fixture's EchoOff case.
    EXPECT_EQ(rig_get_freq(rig, RIG_VFO_CURR, &hz), -RIG_ETIMEOUT);
    EXPECT_EQ(process.command("silent 0"), "ok");
    EXPECT_EQ(rig_get_freq(rig, RIG_VFO_CURR, &hz), RIG_OK);

    EXPECT_EQ(process.command("mode WFM"), "error unknown mode");
    EXPECT_EQ(process.command("silent 2"), "error expected 0 or 1");
    EXPECT_EQ(process.command("tune"), "error unknown command");

    rig_close(rig);
    rig_cleanup(rig);
    process.closeStdin();
    // Closing standard input is expected to end the executable with status 0.
    EXPECT_EQ(process.wait(), 0);
}

TEST(CivEmulatorExecutable, StopsOnSigterm) {
    EmulatorProcess process({});
    // Waiting for the path line makes sure the emulator is up before the signal is sent.
    ASSERT_EQ(process.readLine().rfind("/dev/", 0), 0u);
    ASSERT_EQ(kill(process.pid(), SIGTERM), 0);
    // Status 0 shows SIGTERM led to a normal exit rather than death by the signal, for which
    // wait() would return -1.
    EXPECT_EQ(process.wait(), 0);
}

TEST(CivEmulatorExecutable, RejectsUnknownOption) {
    EmulatorProcess process({"--baud", "9600"});
    // An unknown option writes nothing to standard output, so readLine gets end-of-file and
    // returns an empty string, and the exit status is 2.
    EXPECT_EQ(process.readLine(), "");
    EXPECT_EQ(process.wait(), 2);
}

}  // namespace
