/*
 * Turns each touch-bar action into one call to a desktop service. Key-like actions go through tap,
 * which sends an X keysym as a keystroke; the volume actions use a short-lived VolumeController;
 * session and window-manager actions go to their helpers; the rest end in notAvailable, which only
 * logs. No action returns a result, so a failed key, show desktop or volume change shows up only
 * as a warning in the log. The objects carry no state of their own; the volume step is shared by
 * the whole process.
 */
#include "kxlibrary/touchbarcontrol.h"

#include "kxlibrary/volumecontroller.h"
#include "os/sessionservices.h"
#include "os/x11windows.h"
#include "os/xtestinjector.h"

#include <QtGlobal>

#include <X11/XF86keysym.h>
#include <X11/keysym.h>

#include <atomic>

namespace {
// Whole percentage points per step: 100 / 16 is 6.25, kept as 6. Atomic, so volumeStep can read it
// on any thread without a lock.
std::atomic<int> g_volumeStep{6};
}

TouchBarControl::TouchBarControl(QObject *parent)
    : QObject(parent)
{
}

int TouchBarControl::volumeStep()
{
    return g_volumeStep.load();
}

void TouchBarControl::notAvailable(const char *function)
{
    qInfo("TouchBarControl: %s is a macOS function and is not available on Linux", function);
}

void TouchBarControl::tap(quint32 keysym, const char *function)
{
    // A failure ends here as a warning; the caller is not told and carries on.
    if (!XTestInjector::shared().tapKey(keysym))
        qWarning("TouchBarControl: %s could not be sent as a key", function);
}

void TouchBarControl::dispatchCenter() { notAvailable("dispatchCenter"); }
void TouchBarControl::focusOnSearch() { notAvailable("focusOnSearch"); }
void TouchBarControl::siri() { notAvailable("siri"); }
void TouchBarControl::notificationCenter() { notAvailable("notificationCenter"); }
void TouchBarControl::doNotDisturbMode() { notAvailable("doNotDisturbMode"); }
void TouchBarControl::dictation() { notAvailable("dictation"); }
void TouchBarControl::inputMethod() { notAvailable("inputMethod"); }
void TouchBarControl::launchpad() { notAvailable("launchpad"); }

// Desktops bind the Print key to their screenshot tool.
void TouchBarControl::screenshot() { tap(XK_Print, "screenshot"); }

void TouchBarControl::showDesktop()
{
    if (!X11Windows::toggleShowingDesktop())
        qWarning("TouchBarControl: showDesktop needs an X11 window manager");
}

void TouchBarControl::desktopSaver() { SessionServices::startScreenSaver(); }
void TouchBarControl::screenLock() { SessionServices::lockScreen(); }
void TouchBarControl::sleep() { SessionServices::suspend(); }

void TouchBarControl::increaseScreenBrightness() { tap(XF86XK_MonBrightnessUp, "increaseScreenBrightness"); }
void TouchBarControl::decreaseScreenBrightness() { tap(XF86XK_MonBrightnessDown, "decreaseScreenBrightness"); }
void TouchBarControl::previousTrack() { tap(XF86XK_AudioPrev, "previousTrack"); }
void TouchBarControl::fastRewind() { tap(XF86XK_AudioRewind, "fastRewind"); }
void TouchBarControl::playpause() { tap(XF86XK_AudioPlay, "playpause"); }
void TouchBarControl::fastForward() { tap(XF86XK_AudioForward, "fastForward"); }
void TouchBarControl::nextTrack() { tap(XF86XK_AudioNext, "nextTrack"); }

// The volume keys of a Mac also unmute.
void TouchBarControl::volumeUp()
{
    VolumeController volume;
    // Unmuting comes first and short-circuits: if it fails, the volume is left alone and a single
    // warning covers both cases. With a step of 6, a volume of 50 becomes 56, while 97 stops at
    // 100 because the controller clamps.
    if (!volume.setLoudspeakerMute(false) || !volume.increaseLoudspeakerVolume(volumeStep()))
        qWarning("TouchBarControl: volumeUp failed: no sound server");
}

void TouchBarControl::volumeDown()
{
    VolumeController volume;
    // Turning down also unmutes, so a muted loudspeaker becomes audible at the lower level: 50
    // becomes 44, and 4 stops at 0.
    if (!volume.setLoudspeakerMute(false) || !volume.decreaseLoudspeakerVolume(volumeStep()))
        qWarning("TouchBarControl: volumeDown failed: no sound server");
}

void TouchBarControl::mute()
{
    if (!VolumeController().toggleLoudspeakerMute())
        qWarning("TouchBarControl: mute failed: no sound server");
}
