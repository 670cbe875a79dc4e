#pragma once
// AudioRing: a preallocated ring of bytes between exactly one producer thread and one consumer
// thread, without locks. The device thread fills it while recording and empties it while playing;
// the window thread does the other side.

#include <QtGlobal>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

namespace olvane {

class AudioRing {
public:
    // Only while neither side runs.
    void Reset(qint64 capacity) {
        data_.assign(static_cast<size_t>(capacity), 0);
        head_.store(0);
        tail_.store(0);
    }
    qint64 Capacity() const { return static_cast<qint64>(data_.size()); }
    qint64 Available() const { return static_cast<qint64>(head_.load() - tail_.load()); }
    qint64 Free() const { return Capacity() - Available(); }

    // Producer: the bytes that fit, up to size.
    qint64 Write(const char* source, qint64 size) {
        const quint64 head = head_.load(std::memory_order_relaxed);
        const quint64 tail = tail_.load(std::memory_order_acquire);
        const qint64 count = std::min<qint64>(size, Capacity() - static_cast<qint64>(head - tail));
        Copy(head, count, [&](size_t at, size_t n, qint64 done) {
            std::memcpy(data_.data() + at, source + done, n);
        });
        head_.store(head + count, std::memory_order_release);
        return count;
    }

    // Consumer: up to size bytes.
    qint64 Read(char* target, qint64 size) {
        const quint64 tail = tail_.load(std::memory_order_relaxed);
        const quint64 head = head_.load(std::memory_order_acquire);
        const qint64 count = std::min<qint64>(size, static_cast<qint64>(head - tail));
        Copy(tail, count, [&](size_t at, size_t n, qint64 done) {
            std::memcpy(target + done, data_.data() + at, n);
        });
        tail_.store(tail + count, std::memory_order_release);
        return count;
    }

private:
    // Calls move for the one or two pieces of [position, position + count) in the buffer.
    template <class Move>
    void Copy(quint64 position, qint64 count, Move move) {
        if (count <= 0) return;
        const size_t at = static_cast<size_t>(position % data_.size());
        const size_t first = std::min(static_cast<size_t>(count), data_.size() - at);
        move(at, first, 0);
        if (first < static_cast<size_t>(count))
            move(0, static_cast<size_t>(count) - first, static_cast<qint64>(first));
    }

    std::vector<char> data_;
    std::atomic<quint64> head_{0};  // bytes written so far
    std::atomic<quint64> tail_{0};  // bytes read so far
};

}  // namespace olvane
