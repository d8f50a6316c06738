#pragma once

#include <QImage>
#include <QList>
#include <QPointer>
#include <QRectF>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "actions/actionclock.h"
#include "actions/multiactiontasks.h"
#include "keys/kxactioncanvaslabel.h"

class GuiThreadMailbox;
class KnobCoalescer;
class MultiActionPluginMessages;
class QTimer;
class QWebSocket;

// What runs the key's action: the hold-to-repeat and held-hotkey timers, the rate limits of
// page and scene changes, the carousel, the multi-action runs with their run lock and
// plug-in message queue, and the knob state (coalescing, debounce, the wheel's slide).
// Timers belong to the key (their owner) and run on ActionClock, so tests need not wait.
class KeyActionRunner
{
public:
    KeyActionRunner();
    ~KeyActionRunner();
    KeyActionRunner(const KeyActionRunner &) = delete;
    KeyActionRunner &operator=(const KeyActionRunner &) = delete;

    // ---- Repeats
    // Makes the key's two repeat timers once: holdStep runs each hold-to-repeat step,
    // hotkeyStep each step of a held hotkey (which repeats every 40 ms).
    void makeRepeaters(QObject *owner, std::function<void()> holdStep, std::function<void()> hotkeyStep);
    // The hold-to-repeat of brightness and volume keys: the first step after 250 ms.
    void startHoldRepeat(KXActionCanvasLabel::HoldRepeatAction kind);
    // Arms the next hold-to-repeat step unless the repeat stopped meanwhile.
    void continueHoldRepeat(int nextMs);
    void stopHoldRepeat();
    bool isHoldRepeatActive() const { return m_holdRepeatActive; }
    KXActionCanvasLabel::HoldRepeatAction holdRepeatKind() const { return m_holdRepeatKind; }
    // A held hotkey starts repeating after the first delay.
    void startHotkeyRepeat(int firstDelayMs);
    // Stops the held-hotkey repeat and a hold-to-repeat; true when the hotkey repeat ran.
    bool stopHotkeyRepeat();
    // Every repeat ends (release, device gone, page change, window closed).
    void stopAllRepeats();
    bool isHotkeyRepeatActive() const;
    int hotkeyRepeatInterval() const;
    int holdRepeatInterval() const;
    // The latch of a hotkey that a press holds down and the next press lets go: true when
    // this press latches it, false when it lets it go.
    bool toggleHotkeyLatch();

    // ---- Rate limits
    // True while a page or scene change of the one-shot path is held back by its rate limit;
    // false starts a new interval.
    bool switchRateLimited();
    // The same for page and scene knobs.
    bool knobSwitchDebounced();

    // ---- Carousel
    // Makes the carousel's timer afresh (stopped): step runs at each interval.
    void prepareCarousel(QObject *owner, int intervalMs, std::function<void()> step);
    // Runs one step now, as the timer does at its interval (nothing before a prepare).
    void stepCarousel();
    // Starts the carousel again at its interval, if there is one.
    void resumeCarousel();
    void pauseCarousel();
    // The carousel goes away.
    void dropCarousel();
    QTimer *carouselTimer() const { return m_carouselTimer; }
    // The position of the item the next step shows.
    int carouselPosition() const { return m_carouselPosition; }
    void setCarouselPosition(int position) { m_carouselPosition = position; }
    // After a step: the next item, the position kept small.
    void advanceCarousel();
    // The item the key shows of count items, -1 before the first step.
    int carouselShownItem(int count) const;
    // The item a press runs: the one shown, item 0 before the first step.
    int carouselItemToRun(int count) const;

    // ---- Sound runs
    // A file a sound action can play: one of the player's file names and no video in it. The
    // video probe runs a nested event loop for up to about a second: callers keep guarded
    // pointers across it.
    static bool isSoundFile(const QString &path);

    // ---- Multi-action runs
    // The item a random multi-action runs of count items (0 .. count-1): drawn evenly, or by
    // the chooser while one is set (tests fix the draw; an empty chooser draws again).
    static int drawRandomItem(int count);
    static void setRandomItemChooser(std::function<int(int count)> chooser);
    // What runs post to the key's GUI thread goes through a mailbox of the key's.
    void attachRunEffects(QObject *owner);
    void postRunEffect(std::function<void()> effect);
    void startRun(MultiActionTasks::Work work);
    // Cancels every run; true when one still running was stopped.
    bool cancelRuns();
    // Every run cancelled and joined, and what they told plug-ins sent.
    void shutdownRuns();
    int runCount() const { return m_multiActionTasks.runCount(); }
    std::shared_ptr<MultiActionPluginMessages> pluginMessages() const { return m_pluginMessages; }
    void postPluginMessage(const QPointer<QWebSocket> &socket, const QString &text);
    // The run lock, held by a run between its waits.
    std::unique_lock<std::mutex> lockRun();
    // The toggle's "Index" runs write is posted to the GUI thread: while a write has not
    // landed the next run goes on from the value written last, not the stored one. Both
    // are called by a run holding the run lock.
    int toggleIndexToRunFrom(const std::unique_lock<std::mutex> &runLock, int storedIndex) const;
    void noteToggleWritePosted(const std::unique_lock<std::mutex> &runLock, int writtenIndex);
    // On the GUI thread, once the posted write is in the action.
    void noteToggleWriteLanded() { ++m_toggleWritesLanded; }

    // ---- Knobs
    // A turn's detent joins the knob's gathering window (true: it waits there; flush runs
    // the gathered turn later). False while the gathered turn itself runs.
    bool gatherKnobDetent(QObject *owner, std::function<void(bool clockwise, bool pressed, const QString &uuid)> flush,
                          int direction, bool pressed, const QString &uuid);
    // The signed steps of the gathered turn that runs now; 0 outside one.
    int knobStepsInFlight() const;
    // The knob is down from a press whose lift the device reports until that lift: its
    // turns meanwhile are turns while pressed.
    void setKnobHeld(bool held) { m_knobHeld = held; }
    bool isKnobHeld() const { return m_knobHeld; }
    // The gathered turn runs now (before the knob's lift, which must not overtake it).
    void flushKnobTurn();
    // A knob switch of a keyboard holds further switches back for a while.
    bool isKnobBusy() const { return m_knobBusy; }
    void holdKnobBusy(QObject *owner, int ms);
    // The knob's overlay shows until restore runs, ms after the last turn.
    void restartRotationRestore(QObject *owner, std::function<void()> restore, int ms);
    bool isRotationRestorePending() const;

    // ---- The wheel's slide
    // What the strip's painting reads: the slide and fade values, the item images of the
    // slide in progress, the index shown in the centre, the rectangle of the item moving
    // into the centre.
    struct WheelView
    {
        double slide = 0.0;
        double fade = 1.0;
        QList<QImage> items;
        int index = 0;
        QRectF neighbourRect;
        // The item image in a slot (2 is the centre), wrapping round the list.
        const QImage &itemAt(int slot) const;
    };
    WheelView wheelView() const;
    // A turn asks for a slide in its direction.
    void queueSlide(int direction);
    // The direction of the slide to start now; none while one runs or none is queued.
    std::optional<int> takeNextSlide();
    // A slide ended: the wheel is idle again.
    void finishSlide();
    bool isSlideIdle() const { return m_imagesIdle; }
    int pendingSlides() const { return m_pendingAnimations; }
    void setSlideItems(const QList<QImage> &images) { m_wheelItemImages = images; }
    void setSlideValue(double value) { m_wheelSlideValue = value; }
    void setFadeValue(double value) { m_wheelFadeValue = value; }
    void setSlideFrame(const QList<QImage> &images, double slideValue, double fadeValue);
    // Begins painting the strip with the index in the centre; false while a painting runs.
    bool beginWheelPaint(int index);
    // At the end of a slide the neighbour takes the centre: true when the index moved.
    bool settleSlide();
    void noteNeighbourRect(const QRectF &rect) { m_wheelNeighbourRect = rect; }
    // Ends the painting; a drawn strip is kept.
    void endWheelPaint(const QImage &strip = QImage());
    QImage wheelStrip() const { return m_wheelStrip; }

private:
    // Press, release and hold-to-repeat.
    bool m_holdRepeatActive = false;
    KXActionCanvasLabel::HoldRepeatAction m_holdRepeatKind = KXActionCanvasLabel::NoHoldRepeat;
    ActionClock::Repeater *m_holdRepeatTimer = nullptr;
    ActionClock::Repeater *m_hotkeyRepeatTimer = nullptr;
    bool m_hotkeyLatch = false;
    qint64 m_lastSwitchMs = -1; // rate limit of scene and page changes; -1 not started
    int m_switchIntervalMs = 100;

    // Multi-action carousel.
    std::function<void()> m_carouselStep;
    QTimer *m_carouselTimer = nullptr;
    int m_carouselPosition = 0;

    // Multi-action runs.
    MultiActionTasks m_multiActionTasks;
    std::shared_ptr<MultiActionPluginMessages> m_pluginMessages;
    std::mutex m_runMutex;
    GuiThreadMailbox *m_runEffects = nullptr; // a child of the key
    int m_toggleWrittenTo = 0;    // under the run lock
    int m_toggleWritesPosted = 0; // under the run lock
    std::atomic<int> m_toggleWritesLanded{0};

    // Knobs.
    std::unique_ptr<KnobCoalescer> m_knobCoalescer;
    qint64 m_lastKnobSwitchMs = -1; // switch debounce; -1 not started
    int m_knobSwitchIntervalMs = 100;
    bool m_knobBusy = false;
    bool m_knobHeld = false;
    ActionClock::Repeater *m_rotationRestoreTimer = nullptr;

    // The wheel's slide.
    bool m_imagesIdle = true;
    int m_pendingAnimations = 0;
    QList<int> m_directionQueue;
    double m_wheelSlideValue = 0.0;
    double m_wheelFadeValue = 1.0;
    QList<QImage> m_wheelItemImages;
    int m_wheelIndex = 0;
    bool m_wheelPainting = false;
    QRectF m_wheelNeighbourRect;
    QImage m_wheelStrip; // the last strip drawn
};
