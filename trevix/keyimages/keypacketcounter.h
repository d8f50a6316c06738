#pragma once

#include <atomic>

// The device packets the key image output counts, read once a second by the main window
// (packetsNumber and packetsPerSecond of the animation pacing). Atomics, so the count
// written under the device-send lock and the reset on the GUI thread never race.
class KeyPacketCounter
{
public:
    KeyPacketCounter() = delete;

    static void add(int packets) { s_number.fetch_add(packets, std::memory_order_relaxed); }
    static int number() { return s_number.load(std::memory_order_relaxed); }
    static int perSecond() { return s_perSecond.load(std::memory_order_relaxed); }
    // The one-second step: the count becomes the rate and starts again from 0.
    static void rollOverSecond() { s_perSecond.store(s_number.exchange(0), std::memory_order_relaxed); }
    static void reset()
    {
        s_number.store(0);
        s_perSecond.store(0);
    }

private:
    static inline std::atomic<int> s_number{0};
    static inline std::atomic<int> s_perSecond{0};
};
