/*
 * Asks the X server for its DPMS state over a short-lived connection and reduces the three
 * timeouts to one answer in milliseconds.
 */
#include "os/displaysleep.h"

#include <X11/Xlib.h>
#include <X11/extensions/dpms.h>

#include <algorithm>

namespace DisplaySleep {

qint64 timeoutMs()
{
    // A connection of its own: asked rarely, and never from a thread that holds the shared one.
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return kNoDisplay;
    // Stays the answer when a check below fails, so those paths still reach XCloseDisplay.
    qint64 result = kNoSleep;
    int eventBase = 0;
    int errorBase = 0;
    if (DPMSQueryExtension(display, &eventBase, &errorBase) && DPMSCapable(display)) {
        CARD16 level = 0;
        BOOL enabled = False;
        CARD16 standby = 0;
        CARD16 suspend = 0;
        CARD16 off = 0;
        if (DPMSInfo(display, &level, &enabled) && enabled && DPMSGetTimeouts(display, &standby, &suspend, &off)) {
            qint64 seconds = 0;
            for (CARD16 value : {standby, suspend, off}) {
                // Zero means the stage is disabled and must not win the minimum: 0, 600 and 900
                // seconds give 600000.
                if (value != 0)
                    seconds = seconds == 0 ? value : std::min<qint64>(seconds, value);
            }
            if (seconds > 0)
                result = seconds * 1000;
        }
    }
    XCloseDisplay(display);
    return result;
}

} // namespace DisplaySleep
