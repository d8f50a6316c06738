#include "keys/keyactionrunner.h"

#include <QRandomGenerator>
#include <QTimer>

#include "common/guithreadmailbox.h"
#include "capture/mediaplayer.h"
#include "actions/knobcoalescer.h"
#include "actions/multiactionpluginmessages.h"

namespace {

int wrapped(int value, int count)
{
    return ((value % count) + count) % count;
}

bool heldBack(qint64 &last, int intervalMs)
{
    const qint64 now = ActionClock::now();
    if (last >= 0 && now - last < intervalMs)
        return true;
    last = now;
    return false;
}

std::function<int(int)> &randomItemChooser()
{
    static std::function<int(int)> chooser;
    return chooser;
}

} // namespace

int KeyActionRunner::drawRandomItem(int count)
{
    const int drawn = randomItemChooser() ? randomItemChooser()(count) : int(QRandomGenerator::global()->bounded(count));
    return qBound(0, drawn, count - 1);
}

void KeyActionRunner::setRandomItemChooser(std::function<int(int count)> chooser)
{
    randomItemChooser() = std::move(chooser);
}

KeyActionRunner::KeyActionRunner()
    : m_pluginMessages(std::make_shared<MultiActionPluginMessages>())
{
}

KeyActionRunner::~KeyActionRunner() = default;

// ---- Repeats

void KeyActionRunner::makeRepeaters(QObject *owner, std::function<void()> holdStep, std::function<void()> hotkeyStep)
{
    if (m_holdRepeatTimer)
        return;
    m_holdRepeatTimer = new ActionClock::Repeater(owner, std::move(holdStep));
    m_hotkeyRepeatTimer = new ActionClock::Repeater(owner, [this, hotkeyStep = std::move(hotkeyStep)] {
        m_hotkeyRepeatTimer->start(40);
        hotkeyStep();
    });
}

void KeyActionRunner::startHoldRepeat(KXActionCanvasLabel::HoldRepeatAction kind)
{
    if (kind == KXActionCanvasLabel::NoHoldRepeat || !m_holdRepeatTimer || m_holdRepeatActive)
        return;
    m_holdRepeatActive = true;
    m_holdRepeatKind = kind;
    m_holdRepeatTimer->start(250);
}

void KeyActionRunner::stopHoldRepeat()
{
    m_holdRepeatActive = false;
    m_holdRepeatKind = KXActionCanvasLabel::NoHoldRepeat;
    if (m_holdRepeatTimer)
        m_holdRepeatTimer->stop();
}

bool KeyActionRunner::stopHotkeyRepeat()
{
    // The device view calls this when the page changes: no repeat survives that either.
    stopHoldRepeat();
    if (!m_hotkeyRepeatTimer || !m_hotkeyRepeatTimer->isActive())
        return false;
    m_hotkeyRepeatTimer->stop();
    return true;
}

void KeyActionRunner::stopAllRepeats()
{
    stopHoldRepeat();
    stopHotkeyRepeat();
    m_hotkeyLatch = false;
}

bool KeyActionRunner::isHotkeyRepeatActive() const
{
    return m_hotkeyRepeatTimer && m_hotkeyRepeatTimer->isActive();
}

int KeyActionRunner::hotkeyRepeatInterval() const
{
    return m_hotkeyRepeatTimer ? m_hotkeyRepeatTimer->interval() : 0;
}

int KeyActionRunner::holdRepeatInterval() const
{
    return m_holdRepeatTimer ? m_holdRepeatTimer->interval() : 0;
}

bool KeyActionRunner::toggleHotkeyLatch()
{
    m_hotkeyLatch = !m_hotkeyLatch;
    return m_hotkeyLatch;
}

void KeyActionRunner::continueHoldRepeat(int nextMs)
{
    if (m_holdRepeatActive && m_holdRepeatTimer)
        m_holdRepeatTimer->start(nextMs);
}

void KeyActionRunner::startHotkeyRepeat(int firstDelayMs)
{
    if (m_hotkeyRepeatTimer)
        m_hotkeyRepeatTimer->start(firstDelayMs);
}

// ---- Rate limits

bool KeyActionRunner::switchRateLimited()
{
    return heldBack(m_lastSwitchMs, m_switchIntervalMs);
}

bool KeyActionRunner::knobSwitchDebounced()
{
    return heldBack(m_lastKnobSwitchMs, m_knobSwitchIntervalMs);
}

// ---- Carousel

void KeyActionRunner::prepareCarousel(QObject *owner, int intervalMs, std::function<void()> step)
{
    auto *timer = new QTimer(owner);
    timer->setInterval(intervalMs);
    QObject::connect(timer, &QTimer::timeout, owner, step);
    dropCarousel();
    m_carouselTimer = timer;
    m_carouselStep = std::move(step);
}

void KeyActionRunner::stepCarousel()
{
    if (m_carouselStep)
        m_carouselStep();
}

void KeyActionRunner::resumeCarousel()
{
    if (m_carouselTimer)
        m_carouselTimer->start(m_carouselTimer->interval());
}

void KeyActionRunner::pauseCarousel()
{
    if (m_carouselTimer)
        m_carouselTimer->stop();
}

void KeyActionRunner::dropCarousel()
{
    m_carouselStep = nullptr;
    if (!m_carouselTimer)
        return;
    m_carouselTimer->stop();
    delete m_carouselTimer;
    m_carouselTimer = nullptr;
}

void KeyActionRunner::advanceCarousel()
{
    m_carouselPosition = (m_carouselPosition + 1) % 1000;
}

int KeyActionRunner::carouselShownItem(int count) const
{
    if (count < 1 || m_carouselPosition <= 0)
        return -1;
    return (m_carouselPosition - 1) % count;
}

int KeyActionRunner::carouselItemToRun(int count) const
{
    // Before the first step (and after the position wraps) the key shows item 0: that one
    // runs, never the whole list.
    return qMax(0, carouselShownItem(count));
}

// ---- Multi-action runs

void KeyActionRunner::attachRunEffects(QObject *owner)
{
    if (!m_runEffects)
        m_runEffects = new GuiThreadMailbox(owner);
}

void KeyActionRunner::postRunEffect(std::function<void()> effect)
{
    m_runEffects->post(std::move(effect));
}

void KeyActionRunner::startRun(MultiActionTasks::Work work)
{
    m_multiActionTasks.start(std::move(work));
}

bool KeyActionRunner::cancelRuns()
{
    return m_multiActionTasks.cancelAll();
}

void KeyActionRunner::shutdownRuns()
{
    m_multiActionTasks.shutdown();
    m_pluginMessages->flush();
}

void KeyActionRunner::postPluginMessage(const QPointer<QWebSocket> &socket, const QString &text)
{
    m_pluginMessages->post(socket, text);
}

std::unique_lock<std::mutex> KeyActionRunner::lockRun()
{
    return std::unique_lock<std::mutex>(m_runMutex);
}

int KeyActionRunner::toggleIndexToRunFrom(const std::unique_lock<std::mutex> &runLock, int storedIndex) const
{
    Q_ASSERT(runLock.owns_lock() && runLock.mutex() == &m_runMutex);
    Q_UNUSED(runLock);
    const bool writePending = m_toggleWritesLanded.load() != m_toggleWritesPosted;
    return writePending ? m_toggleWrittenTo : storedIndex;
}

void KeyActionRunner::noteToggleWritePosted(const std::unique_lock<std::mutex> &runLock, int writtenIndex)
{
    Q_ASSERT(runLock.owns_lock() && runLock.mutex() == &m_runMutex);
    Q_UNUSED(runLock);
    m_toggleWrittenTo = writtenIndex;
    ++m_toggleWritesPosted;
}

// ---- Knobs

bool KeyActionRunner::gatherKnobDetent(QObject *owner,
                                       std::function<void(bool clockwise, bool pressed, const QString &uuid)> flush,
                                       int direction, bool pressed, const QString &uuid)
{
    if (!m_knobCoalescer)
        m_knobCoalescer = std::make_unique<KnobCoalescer>(owner, std::move(flush));
    if (m_knobCoalescer->flushing())
        return false;
    m_knobCoalescer->addDetent(direction, pressed, uuid);
    return true;
}

int KeyActionRunner::knobStepsInFlight() const
{
    return m_knobCoalescer && m_knobCoalescer->flushing() ? m_knobCoalescer->stepsInFlight() : 0;
}

void KeyActionRunner::flushKnobTurn()
{
    if (m_knobCoalescer)
        m_knobCoalescer->flushNow();
}

void KeyActionRunner::holdKnobBusy(QObject *owner, int ms)
{
    m_knobBusy = true;
    // The owner is the key, which holds this runner: the step never outlives it.
    ActionClock::after(owner, ms, [this] { m_knobBusy = false; });
}

void KeyActionRunner::restartRotationRestore(QObject *owner, std::function<void()> restore, int ms)
{
    if (!m_rotationRestoreTimer)
        m_rotationRestoreTimer = new ActionClock::Repeater(owner, std::move(restore));
    m_rotationRestoreTimer->stop();
    m_rotationRestoreTimer->start(ms);
}

bool KeyActionRunner::isRotationRestorePending() const
{
    return m_rotationRestoreTimer && m_rotationRestoreTimer->isActive();
}

// ---- The wheel's slide

const QImage &KeyActionRunner::WheelView::itemAt(int slot) const
{
    return items.at(wrapped(index + slot - 2, int(items.size())));
}

KeyActionRunner::WheelView KeyActionRunner::wheelView() const
{
    WheelView view;
    view.slide = m_wheelSlideValue;
    view.fade = m_wheelFadeValue;
    view.items = m_wheelItemImages;
    view.index = m_wheelIndex;
    view.neighbourRect = m_wheelNeighbourRect;
    return view;
}

void KeyActionRunner::queueSlide(int direction)
{
    ++m_pendingAnimations;
    m_directionQueue.append(direction);
}

std::optional<int> KeyActionRunner::takeNextSlide()
{
    if (!m_imagesIdle || m_pendingAnimations <= 0)
        return std::nullopt;
    m_imagesIdle = false;
    return m_directionQueue.isEmpty() ? 0 : m_directionQueue.takeFirst();
}

void KeyActionRunner::finishSlide()
{
    m_imagesIdle = true;
    m_wheelItemImages.clear();
    --m_pendingAnimations;
}

void KeyActionRunner::setSlideFrame(const QList<QImage> &images, double slideValue, double fadeValue)
{
    m_wheelItemImages = images;
    m_wheelSlideValue = slideValue;
    m_wheelFadeValue = fadeValue;
}

bool KeyActionRunner::beginWheelPaint(int index)
{
    if (m_wheelPainting)
        return false;
    m_wheelPainting = true;
    m_wheelIndex = index;
    return true;
}

bool KeyActionRunner::settleSlide()
{
    // Right brings the previous item into the centre, left the next.
    if (m_wheelItemImages.isEmpty() || (m_wheelSlideValue != 1.0 && m_wheelSlideValue != -1.0))
        return false;
    m_wheelIndex = wrapped(m_wheelIndex + (m_wheelSlideValue == 1.0 ? -1 : 1), int(m_wheelItemImages.size()));
    m_wheelSlideValue = 0.0;
    return true;
}

void KeyActionRunner::endWheelPaint(const QImage &strip)
{
    if (!strip.isNull())
        m_wheelStrip = strip;
    m_wheelPainting = false;
}

bool KeyActionRunner::isSoundFile(const QString &path)
{
    if (!MediaPlayer::isPlayableFile(path))
        return false;
    MediaPlayer probe;
    return !probe.hasVideoData(path);
}
