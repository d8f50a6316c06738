#pragma once

#include <atomic>
#include <functional>

// The key-style pack transfers into Lorva pads, on a thread pool of their own. A transfer's
// work holds what it uses itself and reaches the GUI only by posting to it. When the
// application quits, the running transfers are told to stop at their next picture and are
// waited for, before any window, view, panel or device goes; what they posted for the GUI
// thread runs then as well.
class LorvaSkinTransfers
{
public:
    // The work runs on a pool thread; `stopping` turns true when the program ends.
    using Work = std::function<void(const std::atomic<bool> &stopping)>;
    static void start(Work work);
    // Stops the running transfers, waits until their work has ended and runs what it posted
    // to the application object (GUI thread).
    static void stopAndWait();
    // Whether the transfers are being stopped (any thread).
    static bool isStopping();
};
