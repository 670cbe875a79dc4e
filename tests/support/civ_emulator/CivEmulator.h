// CivEmulator pretends to be an Icom IC-7300 speaking CI-V on a pseudo-terminal, so that tests
// can point hamlib (model 3073) at slavePath() and exchange real CI-V frames without a radio.
// Used by the CAT tests and, through the civ-emulator executable, by end-to-end tests.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace civemu {

// Operating modes as the IC-7300 encodes them in commands 0x04/0x06/0x26.
enum class Mode : std::uint8_t {
    LSB = 0x00,
    USB = 0x01,
    AM = 0x02,
    CW = 0x03,
    RTTY = 0x04,
    FM = 0x05,
    CWR = 0x07,
    RTTYR = 0x08,
};

// "USB", "CW-R" (or "CWR"), ...; returns false for a name the IC-7300 does not know.
bool modeFromName(std::string_view name, Mode& mode);
std::string modeName(Mode mode);

enum class Vfo { A, B };

struct VfoState {
    std::uint64_t frequencyHz = 14074000;
    Mode mode = Mode::USB;
    bool dataMode = false;
    int filter = 1;  // FIL1..FIL3
};

struct RadioState {
    VfoState a;
    VfoState b;
    Vfo vfo = Vfo::A;  // the selected (receive) VFO
    // Memory operation (0x08) instead of the VFO (0x07), and the memory channel 1..99.
    bool memoryMode = false;
    int memoryChannel = 1;
    bool split = false;
    bool ptt = false;
    int sMeter = 0;  // raw 0..255 as reported by 0x15 0x02
};

using Frame = std::vector<std::uint8_t>;

class CivEmulator {
public:
    struct Options {
        std::uint8_t address = 0x94;  // IC-7300 default CI-V address
        bool echo = true;             // echo every received frame, like the one-wire CI-V bus
        std::uint64_t frequencyHz = 14074000;
    };

    CivEmulator();
    explicit CivEmulator(Options options);
    ~CivEmulator();
    CivEmulator(const CivEmulator&) = delete;
    CivEmulator& operator=(const CivEmulator&) = delete;

    // Opens the pty and starts answering; throws std::system_error if the pty cannot be made.
    void start();
    // Stops the thread and closes the pty. Called by the destructor.
    void stop();
    bool isRunning() const;
    // Path of the pty slave (e.g. /dev/pts/7) to hand to hamlib; empty before start().
    std::string slavePath() const;
    std::uint8_t address() const { return address_; }

    void setEcho(bool on);
    bool echo() const;
    // While silent, every received byte is read and discarded (frames are still logged).
    void setSilent(bool on);
    bool silent() const;

    // Front panel: change the radio as an operator would, from any thread.
    void setFrequency(std::uint64_t hz);  // selected VFO
    void setFrequency(Vfo vfo, std::uint64_t hz);
    void setMode(Mode mode, int filter = 1, bool dataMode = false);  // selected VFO
    void selectVfo(Vfo vfo);
    void setSplit(bool on);
    void setPtt(bool on);
    void setSMeter(int raw);  // clamped to 0..255

    // Faults of real radios.
    // Commands left without any answer (a read the radio does not know, as some radios do for
    // ATT or AGC): each prefix is a command byte, or a command and its first data bytes.
    void setUnanswered(std::vector<Frame> prefixes);
    // Modes the radio refuses with NG when asked to set them (a mode it lacks).
    void setLackingModes(std::vector<Mode> modes);
    // The power switch. Off, the radio answers nothing at all; a wake-up preamble (a run of at
    // least kWakeUpPreamble FE bytes) wakes its CI-V for kAwakeMs, during which a power-on
    // command (18 01) switches it on, as an IC-7300 does; 18 00 switches it off.
    static constexpr int kWakeUpPreamble = 7;
    static constexpr int kAwakeMs = 10000;
    void setPower(bool on);
    bool powered() const;
    // The port vanishes as a pulled USB cable's does (the pty closes, the link goes away) and
    // comes back as a new pty; the radio keeps its state (a held PTT stays keyed).
    void unplug();
    void plug();
    // A link (as udev's /dev/serial/by-id/...) that points at the current pty while plugged.
    void setLinkPath(std::string path);

    RadioState state() const;

    // Every complete frame (FE FE .. FD) received from the controller, in order, whoever it was
    // addressed to and whether or not the emulator was silent.
    std::size_t commandCount() const;
    std::vector<Frame> receivedCommands() const;
    void clearReceivedCommands();

    static std::string toHex(const Frame& frame);

private:
    void run();
    void feed(const std::uint8_t* data, std::size_t size);
    void handleFrame(const Frame& frame);
    bool unanswered(const Frame& request) const;  // called with mutex_ held
    Frame answer(const Frame& request);           // called with mutex_ held
    void writeAll(const Frame& bytes);

    VfoState& selected() { return state_.vfo == Vfo::A ? state_.a : state_.b; }
    VfoState& unselected() { return state_.vfo == Vfo::A ? state_.b : state_.a; }

    const std::uint8_t address_;
    std::atomic<bool> echo_;
    std::atomic<bool> silent_{false};
    std::atomic<bool> powered_{true};
    std::string linkPath_;

    int masterFd_ = -1;
    int slaveFd_ = -1;  // kept open so the master never sees a hang-up between clients
    int wakeFd_ = -1;   // eventfd that tells the thread to stop
    std::string slavePath_;
    std::thread thread_;

    mutable std::mutex mutex_;
    RadioState state_;
    std::vector<Frame> received_;
    std::vector<Frame> unanswered_;
    std::vector<Mode> lacking_;
    Frame pending_;        // bytes of the frame being received (thread only)
    int preambleRun_ = 0;  // FE bytes in a row so far (thread only)
    std::chrono::steady_clock::time_point awakeUntil_{};  // switched off: woken until then
};

}  // namespace civemu
