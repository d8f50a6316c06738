#pragma once

#include <QObject>

// The system functions of the touch-bar actions. Each call triggers one function and returns
// at once; callers make a fresh object per use. On Linux: media and brightness keys are sent as
// XF86 keys (the desktop reacts as to a keyboard's keys), the volume goes through the sound
// server, lock, screen saver and sleep through D-Bus, "show desktop" through the window manager.
// Functions that only macOS has log that they are not available.
class TouchBarControl : public QObject
{
    Q_OBJECT
public:
    explicit TouchBarControl(QObject *parent = nullptr);

    void dispatchCenter();
    void focusOnSearch();
    void siri();
    void notificationCenter();
    void doNotDisturbMode();
    void screenshot();
    void dictation();
    void inputMethod();
    void launchpad();
    void showDesktop();
    void desktopSaver();
    void screenLock();
    void sleep();
    void increaseScreenBrightness();
    void decreaseScreenBrightness();
    void previousTrack();
    void fastRewind();
    void playpause();
    void fastForward();
    void nextTrack();
    void volumeUp();
    void volumeDown();
    void mute();

    // Step of volumeUp and volumeDown in percent (a sixteenth of the range, as on a Mac).
    static int volumeStep();

private:
    void notAvailable(const char *function);
    void tap(quint32 keysym, const char *function);
};
