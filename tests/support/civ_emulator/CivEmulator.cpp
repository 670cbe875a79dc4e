/*
 * Emulates a CI-V radio on a pseudo-terminal: start() makes the pty and a worker thread, run()
 * polls the master side, feed() cuts the byte stream into FE FE .. FD frames, handleFrame() logs
 * and filters each frame, and answer() changes the radio state and builds the reply body that
 * writeAll() sends back. The front-panel setters run on other threads, so state_, the received
 * log, the unanswered prefixes and the lacking modes are shared under mutex_. The echo, silent and
 * power flags are atomics read without the lock. stop() must run before the pty descriptors are
 * reused, and it leaves state_ as it is, so unplug() followed by plug() keeps the radio's
 * settings.
 */
#include "CivEmulator.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <utility>

namespace civemu {
namespace {

constexpr std::uint8_t kPreamble = 0xFE;
constexpr std::uint8_t kEnd = 0xFD;
constexpr std::uint8_t kOk = 0xFB;
constexpr std::uint8_t kNg = 0xFA;
// A pending frame that grows past this many bytes without an FD is dropped in feed().
constexpr std::size_t kMaxFrame = 64;  // anything longer is line noise

struct ModeName {
    const char* name;
    Mode mode;
};
// Lookup goes both ways: modeName() returns the first entry for a mode, so CWR prints as "CW-R",
// while modeFromName() also accepts the spellings without the dash.
constexpr std::array kModeNames = {
    ModeName{"LSB", Mode::LSB},     ModeName{"USB", Mode::USB},   ModeName{"AM", Mode::AM},
    ModeName{"CW", Mode::CW},       ModeName{"RTTY", Mode::RTTY}, ModeName{"FM", Mode::FM},
    ModeName{"CW-R", Mode::CWR},    ModeName{"CWR", Mode::CWR},   ModeName{"RTTY-R", Mode::RTTYR},
    ModeName{"RTTYR", Mode::RTTYR},
};

// Only byte values found in kModeNames count as modes, so 0x06 and anything above 0x08 are
// refused.
bool isMode(std::uint8_t byte) {
    return std::any_of(kModeNames.begin(), kModeNames.end(), [byte](const ModeName& m) {
        return static_cast<std::uint8_t>(m.mode) == byte;
    });
}

bool isFilter(std::uint8_t byte) {
    return byte >= 1 && byte <= 3;
}

// Icom frequencies: 5 bytes, least significant byte first, two BCD digits per byte.
void appendFrequency(Frame& out, std::uint64_t hz) {
    // Only the low ten decimal digits fit, so higher digits are dropped. For 14074000 Hz the bytes
    // are 00 40 07 14 00.
    for (int i = 0; i < 5; ++i) {
        const unsigned lo = hz % 10;
        const unsigned hi = (hz / 10) % 10;
        out.push_back(static_cast<std::uint8_t>(hi << 4 | lo));
        hz /= 100;
    }
}

bool parseFrequency(const std::uint8_t* bcd, std::uint64_t& hz) {
    std::uint64_t value = 0;
    // Reads from the most significant byte (index 4) down. Any nibble above 9 fails without
    // touching hz, so a bad set-frequency command leaves the VFO unchanged.
    for (int i = 4; i >= 0; --i) {
        const unsigned hi = bcd[i] >> 4;
        const unsigned lo = bcd[i] & 0x0F;
        if (hi > 9 || lo > 9) return false;
        value = value * 100 + hi * 10 + lo;
    }
    hz = value;
    return true;
}

// Levels and meters: 0000..0255, most significant digits first.
void appendLevel(Frame& out, int value) {
    // Sends the hundreds as one byte and the tens and units as BCD, so 123 becomes 01 23 and 255
    // becomes 02 55.
    out.push_back(static_cast<std::uint8_t>(value / 100));
    out.push_back(static_cast<std::uint8_t>((value / 10 % 10) << 4 | value % 10));
}

}  // namespace

bool modeFromName(std::string_view name, Mode& mode) {
    std::string upper(name);
    // Upper-cases the name first, so "usb" and "cw-r" match too.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const ModeName& m : kModeNames) {
        if (upper == m.name) {
            mode = m.mode;
            return true;
        }
    }
    return false;
}

std::string modeName(Mode mode) {
    for (const ModeName& m : kModeNames) {
        if (m.mode == mode) return m.name;
    }
    // Only a value outside the table reaches this.
    return "?";
}

CivEmulator::CivEmulator() : CivEmulator(Options{}) {}

// Both VFOs start on the configured frequency. The remaining fields keep the defaults of VfoState
// and RadioState.
CivEmulator::CivEmulator(Options options) : address_(options.address), echo_(options.echo) {
    state_.a.frequencyHz = options.frequencyHz;
    state_.b.frequencyHz = options.frequencyHz;
}

CivEmulator::~CivEmulator() {
    stop();
}

void CivEmulator::start() {
    // A second start() while the thread runs does nothing.
    if (thread_.joinable()) return;
    auto fail = [this](const char* what) {
        // errno is saved before stop(), because closing descriptors in stop() could overwrite it.
        // stop() also undoes whatever part of start() already succeeded.
        const int err = errno;
        stop();
        throw std::system_error(err, std::generic_category(), what);
    };

    masterFd_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (masterFd_ < 0) fail("posix_openpt");
    if (grantpt(masterFd_) != 0 || unlockpt(masterFd_) != 0) fail("grantpt/unlockpt");
    char name[128];
    if (ptsname_r(masterFd_, name, sizeof name) != 0) fail("ptsname_r");
    slavePath_ = name;

    // The emulator keeps the slave open itself, so clients may open and close the path without the
    // master seeing a hang-up.
    slaveFd_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slaveFd_ < 0) fail("open pty slave");
    termios tio{};
    if (tcgetattr(slaveFd_, &tio) != 0) fail("tcgetattr");
    // Raw mode keeps the terminal layer from changing CI-V bytes, such as treating 0x0D or control
    // characters as line editing.
    cfmakeraw(&tio);
    cfsetspeed(&tio, B19200);
    if (tcsetattr(slaveFd_, TCSANOW, &tio) != 0) fail("tcsetattr");

    // A non-blocking master lets writeAll() give up on a full buffer instead of stalling the
    // thread.
    if (fcntl(masterFd_, F_SETFL, fcntl(masterFd_, F_GETFL) | O_NONBLOCK) != 0) fail("fcntl");
    wakeFd_ = eventfd(0, EFD_CLOEXEC);
    if (wakeFd_ < 0) fail("eventfd");

    if (!linkPath_.empty()) {
        ::unlink(linkPath_.c_str());
        if (::symlink(slavePath_.c_str(), linkPath_.c_str()) != 0) fail("symlink");
    }
    thread_ = std::thread([this] { run(); });
}

void CivEmulator::stop() {
    if (thread_.joinable()) {
        const std::uint64_t one = 1;
        // Any write to the eventfd makes it readable, which wakes poll() in run() so the thread
        // returns and can be joined.
        [[maybe_unused]] ssize_t n = ::write(wakeFd_, &one, sizeof one);
        thread_.join();
    }
    // Each descriptor is set to -1 after closing, so a later stop() or the destructor does not
    // close it again.
    for (int* fd : {&wakeFd_, &slaveFd_, &masterFd_}) {
        if (*fd >= 0) ::close(*fd);
        *fd = -1;
    }
    if (!linkPath_.empty()) ::unlink(linkPath_.c_str());
    slavePath_.clear();
    // The frame parser is reset so a new pty starts clean. state_ and the received log are kept.
    pending_.clear();
    preambleRun_ = 0;
}

void CivEmulator::unplug() {
    stop();
}

void CivEmulator::plug() {
    start();
}

void CivEmulator::setLinkPath(std::string path) {
    linkPath_ = std::move(path);
}

void CivEmulator::setUnanswered(std::vector<Frame> prefixes) {
    std::lock_guard lock(mutex_);
    unanswered_ = std::move(prefixes);
}

void CivEmulator::setLackingModes(std::vector<Mode> modes) {
    std::lock_guard lock(mutex_);
    lacking_ = std::move(modes);
}

void CivEmulator::setPower(bool on) {
    // Atomic, so no lock is needed. When switched off, handleFrame() drops everything except a
    // woken power-on.
    powered_ = on;
}

bool CivEmulator::powered() const {
    return powered_;
}

bool CivEmulator::unanswered(const Frame& request) const {
    // FE FE to from cmd [data] FD
    const Frame body(request.begin() + 4, request.end() - 1);
    return std::any_of(unanswered_.begin(), unanswered_.end(), [&](const Frame& prefix) {
        // An empty prefix never matches. A prefix {16 02} matches FE FE 94 E0 16 02 00 FD, whose
        // body is 16 02 00.
        return !prefix.empty() && prefix.size() <= body.size() &&
               std::equal(prefix.begin(), prefix.end(), body.begin());
    });
}

bool CivEmulator::isRunning() const {
    return thread_.joinable();
}

std::string CivEmulator::slavePath() const {
    return slavePath_;
}

void CivEmulator::setEcho(bool on) {
    echo_ = on;
}
bool CivEmulator::echo() const {
    return echo_;
}
void CivEmulator::setSilent(bool on) {
    silent_ = on;
}
bool CivEmulator::silent() const {
    return silent_;
}

void CivEmulator::setFrequency(std::uint64_t hz) {
    std::lock_guard lock(mutex_);
    selected().frequencyHz = hz;
}

void CivEmulator::setFrequency(Vfo vfo, std::uint64_t hz) {
    std::lock_guard lock(mutex_);
    (vfo == Vfo::A ? state_.a : state_.b).frequencyHz = hz;
}

void CivEmulator::setMode(Mode mode, int filter, bool dataMode) {
    std::lock_guard lock(mutex_);
    selected().mode = mode;
    // Out-of-range filters are clamped, so 0 becomes FIL1 and 5 becomes FIL3.
    selected().filter = std::clamp(filter, 1, 3);
    selected().dataMode = dataMode;
}

void CivEmulator::selectVfo(Vfo vfo) {
    std::lock_guard lock(mutex_);
    state_.vfo = vfo;
}

void CivEmulator::setSplit(bool on) {
    std::lock_guard lock(mutex_);
    state_.split = on;
}

void CivEmulator::setPtt(bool on) {
    std::lock_guard lock(mutex_);
    state_.ptt = on;
}

void CivEmulator::setSMeter(int raw) {
    std::lock_guard lock(mutex_);
    // A raw value of 300 is stored as 255.
    state_.sMeter = std::clamp(raw, 0, 255);
}

RadioState CivEmulator::state() const {
    std::lock_guard lock(mutex_);
    return state_;
}

std::size_t CivEmulator::commandCount() const {
    std::lock_guard lock(mutex_);
    return received_.size();
}

std::vector<Frame> CivEmulator::receivedCommands() const {
    std::lock_guard lock(mutex_);
    return received_;
}

void CivEmulator::clearReceivedCommands() {
    std::lock_guard lock(mutex_);
    received_.clear();
}

std::string CivEmulator::toHex(const Frame& frame) {
    std::string text;
    char byte[4];
    for (std::uint8_t b : frame) {
        // Three characters plus the terminator fill the four-byte buffer, so the output looks like
        // "FE FE 94 E0".
        std::snprintf(byte, sizeof byte, "%02X ", b);
        text += byte;
    }
    // Drops the trailing space. An empty frame gives an empty string.
    if (!text.empty()) text.pop_back();
    return text;
}

void CivEmulator::run() {
    std::array<pollfd, 2> fds{pollfd{masterFd_, POLLIN, 0}, pollfd{wakeFd_, POLLIN, 0}};
    std::array<std::uint8_t, 256> buffer;
    for (;;) {
        // The timeout is infinite. The loop ends only on an eventfd wake-up or a poll error other
        // than EINTR.
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // The stop request is checked before reading, so pending serial bytes never delay stop().
        if (fds[1].revents != 0) return;
        if (fds[0].revents & POLLIN) {
            const ssize_t n = ::read(masterFd_, buffer.data(), buffer.size());
            if (n > 0) feed(buffer.data(), static_cast<std::size_t>(n));
        } else if (fds[0].revents != 0) {
            // We hold the slave open, so this should not happen; avoid spinning if it does.
            usleep(10000);
        }
    }
}

// Splits the byte stream into FE FE .. FD frames.
void CivEmulator::feed(const std::uint8_t* data, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t b = data[i];
        if (b == kPreamble) {
            // A long run of preamble bytes wakes a radio that is switched off.
            if (++preambleRun_ == kWakeUpPreamble && !powered_)
                awakeUntil_ =
                    std::chrono::steady_clock::now() + std::chrono::milliseconds(kAwakeMs);
        } else {
            preambleRun_ = 0;
        }
        // Bytes are discarded until two FE bytes have been collected. One FE followed by anything
        // else clears the buffer.
        if (pending_.size() < 2) {
            if (b == kPreamble) {
                pending_.push_back(b);
            } else {
                pending_.clear();
            }
            continue;
        }
        if (b == kPreamble) {
            // Extra preamble bytes are allowed; one inside a frame starts a new one.
            if (pending_.size() > 2) pending_.assign(1, kPreamble);
            continue;
        }
        pending_.push_back(b);
        if (b == kEnd) {
            Frame frame;
            // Swapping empties pending_ before handling, so the next frame starts fresh.
            frame.swap(pending_);
            handleFrame(frame);
        } else if (pending_.size() > kMaxFrame) {
            pending_.clear();
        }
    }
}

void CivEmulator::handleFrame(const Frame& frame) {
    Frame body;
    {
        std::lock_guard lock(mutex_);
        // Every complete frame is logged, including frames for other addresses and frames received
        // while silent or powered off.
        received_.push_back(frame);
        if (silent_) return;
        // FE FE to from cmd FD is the shortest request.
        const bool ours = frame.size() >= 6 && frame[2] == address_;
        if (!powered_) {
            // Switched off: only a woken power-on command gets through.
            const bool powerOn = ours && frame.size() == 7 && frame[4] == 0x18 && frame[5] == 0x01;
            if (!powerOn || std::chrono::steady_clock::now() > awakeUntil_) return;
            powered_ = true;
        }
        // An unanswered command still turns on power if it was 18 01, but it gets no reply and no
        // echo.
        if (ours && unanswered(frame)) return;
        if (ours) body = answer(frame);
    }
    // The echo goes out outside the lock and before the reply, as on the shared bus. It is also
    // sent for frames addressed to other radios.
    if (echo_) writeAll(frame);
    if (!body.empty()) {
        // The reply is addressed back to the sender (frame[3]) and comes from this radio's
        // address.
        Frame reply{kPreamble, kPreamble, frame[3], address_};
        reply.insert(reply.end(), body.begin(), body.end());
        reply.push_back(kEnd);
        writeAll(reply);
    }
}

// Returns the reply body (command byte onward, without the FD), or nothing for no reply.
Frame CivEmulator::answer(const Frame& request) {
    const std::uint8_t cmd = request[4];
    const Frame data(request.begin() + 5, request.end() - 1);
    const std::size_t n = data.size();
    const Frame ok{kOk};
    const Frame ng{kNg};
    auto lacks = [this](std::uint8_t mode) {
        return std::find(lacking_.begin(), lacking_.end(), static_cast<Mode>(mode)) !=
               lacking_.end();
    };

    switch (cmd) {
        case 0x00:  // set frequency, no acknowledgement
            // Frequency sets with 0x00 send no reply, even when the data is malformed.
            if (n == 5) parseFrequency(data.data(), selected().frequencyHz);
            return {};

        case 0x03:  // read frequency
            if (n == 0) {
                Frame out{cmd};
                appendFrequency(out, selected().frequencyHz);
                return out;
            }
            return ng;

        case 0x05:  // set frequency
            return n == 5 && parseFrequency(data.data(), selected().frequencyHz) ? ok : ng;

        case 0x04:  // read mode: mode, filter
            if (n == 0) {
                return {cmd, static_cast<std::uint8_t>(selected().mode),
                        static_cast<std::uint8_t>(selected().filter)};
            }
            return ng;

        case 0x06:  // set mode [filter]
            // A mode that isn't known or is listed in lacking_ gets NG. A filter byte, when given,
            // must be 1..3.
            if ((n == 1 || n == 2) && isMode(data[0]) && !lacks(data[0]) &&
                (n == 1 || isFilter(data[1]))) {
                selected().mode = static_cast<Mode>(data[0]);
                if (n == 2) selected().filter = data[1];
                return ok;
            }
            return ng;

        case 0x07:  // VFO operations; the IC-7300 has no main/sub receivers
            if (n == 0) {
                // VFO mode: memory operation ends
                state_.memoryMode = false;
                return ok;
            }
            if (n != 1) return ng;
            switch (data[0]) {
                case 0x00:
                    state_.vfo = Vfo::A;
                    state_.memoryMode = false;
                    return ok;
                case 0x01:
                    state_.vfo = Vfo::B;
                    state_.memoryMode = false;
                    return ok;
                case 0xA0:
                    // 07 A0 copies the whole selected VFO (frequency, mode, data, filter) onto the
                    // other one. 07 B0 swaps their contents while the selection stays the same.
                    unselected() = selected();
                    return ok;
                case 0xB0:
                    std::swap(state_.a, state_.b);
                    return ok;
                default:
                    return ng;
            }

        case 0x08: {  // memory mode, or a memory channel 1..99 in BCD: one byte, or two (00 nn)
            if (n == 0) {
                state_.memoryMode = true;
                return ok;
            }
            const bool oneByte = n == 1;
            const bool twoBytes = n == 2 && data[0] == 0x00;
            const std::uint8_t bcd = data[n - 1];
            // Takes the last byte as the channel, so both 08 25 and 08 00 25 pick channel 25.
            // Non-BCD bytes and channel 00 get NG.
            if (!(oneByte || twoBytes) || (bcd >> 4) > 9 || (bcd & 0x0F) > 9) return ng;
            const int channel = (bcd >> 4) * 10 + (bcd & 0x0F);
            if (channel < 1) return ng;
            state_.memoryChannel = channel;
            return ok;
        }

        case 0x0F:  // split
            // Reading split returns 00 or 01. Setting it accepts only those two values.
            if (n == 0) return {cmd, static_cast<std::uint8_t>(state_.split ? 0x01 : 0x00)};
            if (n == 1 && data[0] <= 0x01) {
                state_.split = data[0] == 0x01;
                return ok;
            }
            return ng;

        case 0x15:  // meters; only the S-meter is emulated
            if (n == 1 && data[0] == 0x02) {
                Frame out{cmd, 0x02};
                appendLevel(out, state_.sMeter);
                return out;
            }
            return ng;

        case 0x1A:  // 0x1A 0x06: data mode (00 off, 01 on) and its filter (00 with data off)
            if (n >= 1 && data[0] == 0x06) {
                if (n == 1) {
                    const bool on = selected().dataMode;
                    // With data mode off, the reported filter is 00 whatever the stored filter is.
                    return {cmd, 0x06, static_cast<std::uint8_t>(on ? 1 : 0),
                            static_cast<std::uint8_t>(on ? selected().filter : 0)};
                }
                if (n == 3 && data[1] <= 0x01 && data[2] <= 0x03) {
                    selected().dataMode = data[1] == 0x01;
                    // A filter byte of 00 is accepted but leaves the stored filter unchanged.
                    if (isFilter(data[2])) selected().filter = data[2];
                    return ok;
                }
            }
            return ng;

        case 0x18:  // power: 00 off, 01 on (already on)
            if (n == 1 && data[0] <= 0x01) {
                // 18 01 while already on just acknowledges. Any power-on from the off state is
                // handled in handleFrame() before this switch is reached.
                if (data[0] == 0x00) powered_ = false;
                return ok;
            }
            return ng;

        case 0x1C:  // 0x1C 0x00: transmit state
            if (n >= 1 && data[0] == 0x00) {
                if (n == 1) return {cmd, 0x00, static_cast<std::uint8_t>(state_.ptt ? 1 : 0)};
                if (n == 2 && data[1] <= 0x01) {
                    state_.ptt = data[1] == 0x01;
                    return ok;
                }
            }
            return ng;

        case 0x25: {  // frequency of the selected (00) or unselected (01) VFO
            // Sub-command 00 addresses the selected VFO and 01 the unselected one. Any other
            // value, or no data, gets NG.
            if (n == 0 || data[0] > 0x01) return ng;
            VfoState& vfo = data[0] == 0x00 ? selected() : unselected();
            if (n == 1) {
                Frame out{cmd, data[0]};
                appendFrequency(out, vfo.frequencyHz);
                return out;
            }
            // A set carries five BCD bytes after the sub-command byte, so n is 6.
            return n == 6 && parseFrequency(&data[1], vfo.frequencyHz) ? ok : ng;
        }

        case 0x26: {  // mode, data mode and filter of the selected (00) or unselected (01) VFO
            if (n == 0 || data[0] > 0x01) return ng;
            VfoState& vfo = data[0] == 0x00 ? selected() : unselected();
            if (n == 1) {
                return {cmd, data[0], static_cast<std::uint8_t>(vfo.mode),
                        static_cast<std::uint8_t>(vfo.dataMode ? 1 : 0),
                        static_cast<std::uint8_t>(vfo.filter)};
            }
            // sub, mode [, data [, filter]]
            if (!isMode(data[1]) || lacks(data[1]) || (n >= 3 && data[2] > 0x01) ||
                (n == 4 && !isFilter(data[3])) || n > 4) {
                return ng;
            }
            vfo.mode = static_cast<Mode>(data[1]);
            // With n == 2 only the mode changes. Data mode and filter are set only when their
            // bytes are present.
            if (n >= 3) vfo.dataMode = data[2] == 0x01;
            if (n == 4) vfo.filter = data[3];
            return ok;
        }

        default:
            return ng;
    }
}

void CivEmulator::writeAll(const Frame& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // A short write continues from where it stopped. A return of zero or an error other than
        // EINTR, including EAGAIN from the non-blocking master, drops the rest of the frame.
        const ssize_t n = ::write(masterFd_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            // Nobody is draining the slave (buffer full): drop the rest like a radio talking
            // to a disconnected cable.
            return;
        }
    }
}

}  // namespace civemu
