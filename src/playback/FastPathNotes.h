#pragma once

#include <array>
#include <atomic>
#include <cstdint>

// The MIDI notes the fast path may start, as 128 bits that the main thread rewrites whole and
// the MIDI input thread tests without a lock. A note outside 0…127 is never in the set.
class FastPathNotes {
public:
    static constexpr int noteCount = 128;

    // A set being built on the main thread.
    class Builder {
    public:
        Builder& allowAll() {
            bits_ = {~uint64_t(0), ~uint64_t(0)};
            return *this;
        }
        Builder& remove(int note) {
            if (note >= 0 && note < noteCount)
                bits_[size_t(note / 64)] &= ~(uint64_t(1) << (note % 64));
            return *this;
        }

    private:
        friend class FastPathNotes;
        std::array<uint64_t, 2> bits_{0, 0};
    };

    // Replaces the set. A reader may see the two halves of different sets for a moment; each
    // note's bit is always one of its two values.
    void store(const Builder& builder) {
        bits_[0].store(builder.bits_[0], std::memory_order_release);
        bits_[1].store(builder.bits_[1], std::memory_order_release);
    }
    bool contains(int note) const {
        if (note < 0 || note >= noteCount)
            return false;
        return (bits_[size_t(note / 64)].load(std::memory_order_acquire) >> (note % 64)) & 1;
    }

private:
    std::array<std::atomic<uint64_t>, 2> bits_{};
};
