#pragma once
// A fake sound system for the audio engine's tests: one input and one output device (more can
// be listed), formats it refuses, devices that will not open or start, and devices that are
// lost while in use. The test paces it: Allow() lets the devices move that many more bytes
// (unlimited until the first call), so a test decides exactly how far a recording or a
// playback has come. What the output devices were given is kept in Played().

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QList>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

#include "audio/AudioDevice.h"

namespace olvane::test {

class FakeAudio : public AudioBackend {
public:
    QList<AudioDeviceInfo> devices = {{0, "Fake Input", true, false},
                                      {1, "Fake Output", false, true}};
    // The formats the devices take (all by default).
    std::function<bool(int device, bool input, const WaveFormat&)> accepts =
        [](int, bool, const WaveFormat&) { return true; };
    bool refuseOpen = false;
    bool refuseStart = false;

    // What an input device delivers, from its start; zeros after its end.
    void SetSource(const QByteArray& bytes) {
        std::lock_guard<std::mutex> guard(state_.lock);
        state_.source = bytes;
        state_.read = 0;
    }
    // The devices may move bytes more bytes (in whole frames).
    void Allow(qint64 bytes) {
        std::lock_guard<std::mutex> guard(state_.lock);
        state_.budget = std::max<qint64>(0, state_.budget) + bytes;
        state_.changed.notify_all();
    }
    // The device in use fails from now on.
    void Lose() {
        std::lock_guard<std::mutex> guard(state_.lock);
        state_.lost = true;
        state_.changed.notify_all();
    }
    QByteArray Played() {
        std::lock_guard<std::mutex> guard(state_.lock);
        return state_.played;
    }
    qint64 SourceRead() {
        std::lock_guard<std::mutex> guard(state_.lock);
        return state_.read;
    }
    int Opens() const { return opens_; }
    // Times a device was stopped (a pause stops it).
    int Stops() const { return state_.stops.load(); }
    const WaveFormat& LastFormat() const { return lastFormat_; }
    int LastDevice() const { return lastDevice_; }

    QList<AudioDeviceInfo> Devices() override { return devices; }
    bool Supports(int device, bool input, const WaveFormat& format) override {
        return accepts(device, input, format);
    }
    std::unique_ptr<AudioStream> Open(int device, bool input, const WaveFormat& format) override {
        if (refuseOpen || !accepts(device, input, format)) return nullptr;
        ++opens_;
        lastFormat_ = format;
        lastDevice_ = device;
        return std::make_unique<Stream>(state_, format.blockAlign, refuseStart);
    }

    // Processes events until the condition holds (false when time ran out); sleeps between
    // looks, never spins.
    static bool WaitFor(const std::function<bool()>& condition, int ms = 10000) {
        QDeadlineTimer deadline(ms);
        while (!condition()) {
            if (deadline.hasExpired()) return false;
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
        return true;
    }

private:
    struct State {
        std::mutex lock;
        std::condition_variable changed;
        QByteArray source;
        qint64 read = 0;
        QByteArray played;
        qint64 budget = -1;  // -1: unlimited
        bool lost = false;
        std::atomic<int> stops{0};
    };

    class Stream : public AudioStream {
    public:
        Stream(State& state, int block, bool refuseStart)
            : s_(state), block_(block), refuseStart_(refuseStart) {}
        bool Start() override { return !refuseStart_; }
        void Stop() override { ++s_.stops; }
        void Abort() override {}
        int Read(char* data, int frames) override {
            const qint64 bytes = qint64(frames) * block_;
            std::unique_lock<std::mutex> guard(s_.lock);
            if (!Take(guard, bytes)) return s_.lost ? -1 : kNotReady;
            for (qint64 i = 0; i < bytes; ++i, ++s_.read)
                data[i] = s_.read < s_.source.size() ? s_.source[s_.read] : '\0';
            return 0;
        }
        int Write(const char* data, int frames) override {
            const qint64 bytes = qint64(frames) * block_;
            std::unique_lock<std::mutex> guard(s_.lock);
            if (!Take(guard, bytes)) return s_.lost ? -1 : kNotReady;
            s_.played.append(data, bytes);
            return 0;
        }

    private:
        bool Take(std::unique_lock<std::mutex>& guard, qint64 bytes) {
            s_.changed.wait_for(guard, std::chrono::milliseconds(20),
                                [&] { return s_.lost || s_.budget < 0 || s_.budget >= bytes; });
            if (s_.lost || (s_.budget >= 0 && s_.budget < bytes)) return false;
            if (s_.budget >= 0) s_.budget -= bytes;
            return true;
        }
        State& s_;
        int block_;
        bool refuseStart_;
    };

    State state_;
    int opens_ = 0;
    WaveFormat lastFormat_;
    int lastDevice_ = -2;
};

}  // namespace olvane::test
