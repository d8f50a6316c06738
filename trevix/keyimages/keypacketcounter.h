#pragma once

#include <atomic>

// The device packets the key image output counts, read once a second by the main window
// (packetsNumber and packetsPerSecond of the animation pacing). Atomics, so the count
// written under the device-send lock and the reset on the GUI thread never race.
//
// The once-a-second step runs only while packets come: the first packet after a quiet second
// calls the wake handler (from whichever thread sends), and a step that finds a second
// without packets says the count may rest.
class KeyPacketCounter
{
public:
    KeyPacketCounter() = delete;

    static void add(int packets)
    {
        s_number.fetch_add(packets);
        if (!s_counting.load(std::memory_order_relaxed) && !s_counting.exchange(true)) {
            if (void (*wake)() = s_wake.load())
                wake();
        }
    }
    // Called once per resting period, on the thread that sent the first packet.
    static void setWakeHandler(void (*wake)()) { s_wake.store(wake); }
    static bool isCounting() { return s_counting.load(); }
    static int number() { return s_number.load(std::memory_order_relaxed); }
    static int perSecond() { return s_perSecond.load(std::memory_order_relaxed); }
    // The one-second step: the count becomes the rate and starts again from 0. False when
    // the second had no packets and none came since: the steps may stop until the next wake.
    static bool rollOverSecond()
    {
        const int packets = s_number.exchange(0);
        s_perSecond.store(packets, std::memory_order_relaxed);
        if (packets != 0)
            return true;
        s_counting.store(false);
        // A packet added meanwhile either saw the rest and woke the steps, or is seen here.
        return s_number.load() != 0 && !s_counting.exchange(true);
    }
    static void reset()
    {
        s_number.store(0);
        s_perSecond.store(0);
        s_counting.store(false);
    }

private:
    static inline std::atomic<int> s_number{0};
    static inline std::atomic<int> s_perSecond{0};
    static inline std::atomic<bool> s_counting{false};
    static inline std::atomic<void (*)()> s_wake{nullptr};
};
