/*
 * Runs one audio stream on its own thread. Prepare builds a fresh Shared state, and Begin starts
 * the stream and hands that state to the thread, which loops in Capture or Playback until it is
 * told to stop, fails or runs out of data. The two threads meet only in Shared: request flags
 * behind a mutex and condition variable, and atomic counters read by the accessors. Stop waits a
 * bounded time, then joins or detaches the thread.
 */
#include "DeviceThread.h"

#include <algorithm>
#include <vector>

namespace olvane {

using Clock = std::chrono::steady_clock;

// Both the object and the thread hold this state through shared_ptr. A detached thread therefore
// keeps its own state alive after Prepare replaces shared_.
struct DeviceThread::Shared {
    std::unique_ptr<AudioStream> stream;
    bool capture = true;
    WaveFormat format;
    AudioRing ring;
    qint64 wakeBytes = 0;

    std::mutex lock;  // guards wake and the requests below, and the waits on changed
    std::condition_variable changed;
    Wake wake;
    bool stop = false;
    bool pause = false;
    bool ended = false;  // the thread has returned

    std::atomic<bool> endOfData{false};
    std::atomic<bool> wakePending{false};
    std::atomic<bool> finished{false};
    std::atomic<bool> failed{false};
    std::atomic<qint64> frames{0};
    std::atomic<qint64> dropped{0};
    std::atomic<qint64> underruns{0};

    // Real-time pacing: the position may run ahead of the clock by the device's own buffering,
    // never by seconds, which only a device without a clock does.
    Clock::time_point paceStart;
    qint64 paceFrames = 0;

    // exchange marks a wake as pending and tells whether one already was; a repeat is skipped
    // unless always is set. The call runs under the lock, so once Stop has cleared wake, nothing
    // can reach it.
    void CallWake(bool always) {
        if (wakePending.exchange(true) && !always) return;
        std::lock_guard<std::mutex> guard(lock);
        if (wake) wake();
    }

    // Waits until the request flags change or the time passes; true when the stream is to stop.
    bool WaitFor(std::chrono::microseconds time) {
        std::unique_lock<std::mutex> guard(lock);
        // A pause also ends the wait early, so a Pace wait returns at once and the loop reaches
        // HoldWhilePaused.
        changed.wait_for(guard, time, [this] { return stop || pause; });
        return stop;
    }

    // Holds the thread while the device is ahead of real time. True when the stream is to stop.
    bool Pace(qint64 moved) {
        paceFrames += moved;
        const auto elapsed = Clock::now() - paceStart;
        const auto position =
            std::chrono::microseconds(paceFrames * 1000000 / format.samplesPerSec);
        const auto allowed = std::chrono::duration_cast<std::chrono::microseconds>(
            elapsed + std::chrono::milliseconds(500) + elapsed / 500);
        if (position <= allowed) return false;
        return WaitFor(position - allowed);
    }

    void RestartPace() {
        paceStart = Clock::now();
        paceFrames = 0;
    }

    // Pauses the stream while asked to. True when the stream is to stop.
    bool HoldWhilePaused() {
        std::unique_lock<std::mutex> guard(lock);
        if (!pause || stop) return stop;
        // The device is stopped and restarted outside the lock, so Pause and Stop on the window
        // thread never wait behind a slow device call.
        guard.unlock();
        stream->Stop();
        guard.lock();
        changed.wait(guard, [this] { return !pause || stop; });
        if (stop) return true;
        guard.unlock();
        if (!stream->Start()) {
            failed.store(true);
            return true;
        }
        // Time spent paused must not count as elapsed, or the stream could run that far ahead
        // afterwards.
        RestartPace();
        return false;
    }
};

DeviceThread::DeviceThread() = default;

DeviceThread::~DeviceThread() {
    Stop();
}

void DeviceThread::Prepare(bool capture, const WaveFormat& format, qint64 ringBytes,
                           qint64 wakeBytes, Wake wake) {
    Stop();
    shared_ = std::make_shared<Shared>();
    shared_->capture = capture;
    shared_->format = format;
    // Rounded down to whole frames: 10001 bytes with a 4-byte block gives 10000.
    shared_->ring.Reset(ringBytes - ringBytes % format.blockAlign);
    shared_->wakeBytes = wakeBytes;
    shared_->wake = std::move(wake);
}

bool DeviceThread::Begin(std::unique_ptr<AudioStream> stream) {
    // Without a Prepare, with a null stream, or with a stream that does not start, no thread is
    // created.
    if (!shared_ || !stream || !stream->Start()) return false;
    shared_->stream = std::move(stream);
    shared_->RestartPace();
    thread_ = std::thread(&DeviceThread::Run, shared_);
    return true;
}

AudioRing& DeviceThread::Ring() {
    return shared_->ring;
}

void DeviceThread::WakeAnswered() {
    if (shared_) shared_->wakePending.store(false);
}

bool DeviceThread::Finished() const {
    return shared_ && shared_->finished.load();
}

bool DeviceThread::Failed() const {
    return shared_ && shared_->failed.load();
}

qint64 DeviceThread::Frames() const {
    return shared_ ? shared_->frames.load() : 0;
}

qint64 DeviceThread::DroppedBytes() const {
    return shared_ ? shared_->dropped.load() : 0;
}

qint64 DeviceThread::Underruns() const {
    return shared_ ? shared_->underruns.load() : 0;
}

void DeviceThread::Pause(bool on) {
    if (!shared_) return;
    std::lock_guard<std::mutex> guard(shared_->lock);
    shared_->pause = on;
    shared_->changed.notify_all();
}

void DeviceThread::EndOfData() {
    if (!shared_) return;
    shared_->endOfData.store(true);
    shared_->changed.notify_all();
}

void DeviceThread::Stop() {
    if (!thread_.joinable()) return;
    std::unique_lock<std::mutex> guard(shared_->lock);
    shared_->stop = true;
    shared_->changed.notify_all();
    // The wait returns false only when kStopLimit has passed and the thread still has not ended.
    const bool ended =
        shared_->changed.wait_for(guard, kStopLimit, [this] { return shared_->ended; });
    // A device that hangs is left to its thread; it can no longer wake anybody.
    shared_->wake = nullptr;
    guard.unlock();
    if (ended) {
        thread_.join();
        shared_->stream.reset();  // closes the device
    } else {
        thread_.detach();
    }
}

void DeviceThread::Run(std::shared_ptr<Shared> shared) {
    if (shared->capture)
        Capture(*shared);
    else
        Playback(*shared);
    // An end the window thread did not ask for is reported to it.
    if (!shared->WaitFor(std::chrono::microseconds(0))) shared->CallWake(true);
    std::lock_guard<std::mutex> guard(shared->lock);
    shared->ended = true;
    shared->changed.notify_all();
}

namespace {

int chunkFrames(const WaveFormat& format) {
    // Each chunk is a twentieth of a second, at least 64 frames: 8000 Hz gives 400 frames, 48000
    // Hz gives 2400.
    return static_cast<int>(std::max<uint32_t>(64, format.samplesPerSec / 20));
}

}  // namespace

void DeviceThread::Capture(Shared& s) {
    const int frames = chunkFrames(s.format);
    const qint64 bytes = qint64(frames) * s.format.blockAlign;
    std::vector<char> buffer(static_cast<size_t>(bytes));
    for (;;) {
        if (s.HoldWhilePaused()) break;
        const int result = s.stream->Read(buffer.data(), frames);
        if (result == AudioStream::kNotReady) continue;
        if (result < 0) {
            s.failed.store(true);
            break;
        }
        const qint64 stored = s.ring.Write(buffer.data(), bytes);
        // When the ring is full, the rest of the chunk is dropped, but its frames still count as
        // read.
        if (stored < bytes) s.dropped += bytes - stored;
        s.frames += frames;
        if (s.ring.Available() >= s.wakeBytes) s.CallWake(false);
        if (s.Pace(frames)) break;
    }
    s.stream->Stop();
    s.finished.store(true);
}

void DeviceThread::Playback(Shared& s) {
    const int block = s.format.blockAlign;
    const qint64 bytes = qint64(chunkFrames(s.format)) * block;
    std::vector<char> buffer(static_cast<size_t>(bytes));
    qint64 pending = 0;  // bytes in the buffer the device has not taken yet
    bool starved = false;
    for (;;) {
        if (s.HoldWhilePaused()) {
            // Asked to stop, playback discards what the device still holds and returns without
            // marking the stream finished.
            s.stream->Abort();
            return;
        }
        if (pending == 0) {
            // The flag is read before the ring. An empty ring then proves that everything written
            // before EndOfData has been taken; reading the flag afterwards could end while the
            // last data was still arriving.
            const bool last = s.endOfData.load();
            pending = s.ring.Read(buffer.data(), bytes);
            if (pending == 0) {
                if (last) break;
                // starved counts one underrun per dry spell, not one per 10 ms retry.
                if (!starved) ++s.underruns;
                starved = true;
                s.CallWake(false);
                s.WaitFor(std::chrono::milliseconds(10));
                continue;
            }
            starved = false;
        }
        const int result = s.stream->Write(buffer.data(), static_cast<int>(pending / block));
        if (result == AudioStream::kNotReady) continue;
        if (result < 0) {
            s.failed.store(true);
            s.stream->Abort();
            return;
        }
        s.frames += pending / block;
        if (s.ring.Free() >= s.wakeBytes) s.CallWake(false);
        const qint64 moved = pending / block;
        pending = 0;
        if (s.Pace(moved)) {
            s.stream->Abort();
            return;
        }
    }
    // Only a drained end of data reaches here. Stop lets the device play what it holds, then the
    // stream is marked finished.
    s.stream->Stop();
    s.finished.store(true);
}

}  // namespace olvane
