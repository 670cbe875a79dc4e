#pragma once
// DeviceThread: the one thread that talks to an open audio stream. Recording, it reads the
// device into the ring; playing, it writes the ring to the device. It touches nothing but the
// ring and its own counters, and asks the window thread to come and empty (or refill) the ring
// through the wake function, at most once until the window thread has answered. A device
// without a clock (a null or file device) is held to real time, so it never spins a core.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "AudioDevice.h"
#include "AudioRing.h"
#include "WaveFormat.h"

namespace olvane {

class DeviceThread {
public:
    using Wake = std::function<void()>;
    // How long Stop waits for a device that does not return before leaving it behind.
    static constexpr std::chrono::milliseconds kStopLimit{3000};

    DeviceThread();
    ~DeviceThread();
    DeviceThread(const DeviceThread&) = delete;
    DeviceThread& operator=(const DeviceThread&) = delete;

    // Prepares the ring for ringBytes (whole frames) before the device starts. wake will be
    // called on the device thread once at least wakeBytes can be taken from (recording) or put
    // into (playing) the ring, and when the stream ends by itself.
    void Prepare(bool capture, const WaveFormat& format, qint64 ringBytes, qint64 wakeBytes,
                 Wake wake);
    // Starts the stream and the thread; false when the device does not start.
    bool Begin(std::unique_ptr<AudioStream> stream);
    bool Running() const { return thread_.joinable(); }

    // The window thread's side of the ring.
    AudioRing& Ring();
    // The window thread has answered a wake: the next one may come.
    void WakeAnswered();

    void Pause(bool on);
    // Playing: the ring now holds the last of the audio; the stream ends once it has played.
    void EndOfData();
    // Ends the stream (recording: what was read stays in the ring; playing: what has not
    // played is dropped) and the thread. Afterwards Ring() may still be read until the next
    // Prepare.
    void Stop();

    bool Finished() const;
    bool Failed() const;
    // Frames moved through the device since Start.
    qint64 Frames() const;
    // Recording: bytes the ring had no room for. Playing: times the ring ran dry.
    qint64 DroppedBytes() const;
    qint64 Underruns() const;

private:
    struct Shared;
    static void Run(std::shared_ptr<Shared> shared);
    static void Capture(Shared& s);
    static void Playback(Shared& s);

    std::shared_ptr<Shared> shared_;
    std::thread thread_;
};

}  // namespace olvane
