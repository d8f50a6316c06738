#pragma once

#include <QImage>
#include <QList>
#include <QRectF>
#include <QTimer>

#include <atomic>
#include <memory>
#include <mutex>

#include "actions/actionclock.h"
#include "actions/guithreadmailbox.h"
#include "actions/knobcoalescer.h"
#include "actions/multiactionpluginmessages.h"
#include "actions/multiactiontasks.h"
#include "keys/kxactioncanvaslabel.h"

// What runs the key's action: the hold-to-repeat and held-hotkey timers, the rate limits of
// page and scene changes, the carousel, the multi-action runs with their run lock and
// plug-in message queue, and the knob state (coalescing, debounce, the wheel's slide).
class KeyActionRunner
{
public:
    // The hold-to-repeat of brightness and volume keys: the first step after 250 ms (the
    // timer is made by the key with the step it runs).
    void startHoldRepeat(KXActionCanvasLabel::HoldRepeatAction kind);
    void stopHoldRepeat();
    // Stops the held-hotkey repeat and a hold-to-repeat; true when the hotkey repeat ran.
    bool stopHotkeyRepeat();
    // Every repeat ends (release, device gone, page change, window closed).
    void stopAllRepeats();
    bool isHotkeyRepeatActive() const;
    int hotkeyRepeatInterval() const;
    int holdRepeatInterval() const;
    // True while a page or scene change of the one-shot path is held back by its rate limit;
    // false starts a new interval.
    bool switchRateLimited();
    // The same for page and scene knobs.
    bool knobSwitchDebounced();

    // Press, release and hold-to-repeat.
    bool holdRepeatActive = false;
    KXActionCanvasLabel::HoldRepeatAction holdRepeatKind = KXActionCanvasLabel::NoHoldRepeat;
    ActionClock::Repeater *holdRepeatTimer = nullptr;
    ActionClock::Repeater *hotkeyRepeatTimer = nullptr;
    bool hotkeyLatch = false;
    qint64 lastSwitchMs = -1; // rate limit of scene and page changes; -1 not started
    int switchIntervalMs = 100;

    // Multi-action carousel.
    QTimer *carouselTimer = nullptr;
    int carouselPosition = 0;

    // Multi-action runs: the runner, the plug-in message queue and the run lock (held by a
    // run between its waits).
    MultiActionTasks multiActionTasks;
    std::shared_ptr<MultiActionPluginMessages> pluginMessages = std::make_shared<MultiActionPluginMessages>();
    std::mutex runMutex;
    GuiThreadMailbox *runEffects = nullptr; // a child of the key: what runs post to it
    // The toggle "Index" runs wrote (posted to the GUI thread): while a write has not landed
    // the next run goes on from the value written last, not the old one.
    int toggleWrittenTo = 0;      // under the run lock
    int toggleWritesPosted = 0;   // under the run lock
    std::atomic<int> toggleWritesLanded{0};

    // Knobs.
    std::unique_ptr<KnobCoalescer> knobCoalescer;
    qint64 lastKnobSwitchMs = -1; // switch debounce; -1 not started
    int knobSwitchIntervalMs = 100;
    bool knobBusy = false;
    ActionClock::Repeater *rotationRestoreTimer = nullptr;
    // The wheel's slide: idle, pending slides and their directions, and what the strip's
    // painting reads (the slide and fade values, the item images of the slide in progress,
    // the index shown in the centre, the rectangle of the item moving into the centre).
    bool imagesIdle = true;
    int pendingAnimations = 0;
    QList<int> directionQueue;
    double wheelSlideValue = 0.0;
    double wheelFadeValue = 1.0;
    QList<QImage> wheelItemImages;
    int wheelIndex = 0;
    bool wheelPainting = false;
    QRectF wheelNeighbourRect;
    QImage wheelStrip; // the last strip drawn
};
