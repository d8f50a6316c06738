#include "actions/actionclock.h"

#include <QAbstractAnimation>
#include <QElapsedTimer>
#include <QList>
#include <QTimer>

#include <algorithm>

namespace {

struct PendingStep
{
    qint64 due = 0;
    quint64 order = 0;
    QPointer<QObject> context;
    std::function<void()> step;
};

struct ManualClock
{
    bool manual = false;
    qint64 now = 0;
    quint64 nextOrder = 0;
    QList<PendingStep> steps;
    QList<ActionClock::Repeater *> repeaters;
    // Animations held on the manual clock, with the manual time they were last moved to.
    QList<QPair<QPointer<QAbstractAnimation>, qint64>> animations;
};

ManualClock &manualClock()
{
    static ManualClock instance;
    return instance;
}

QElapsedTimer &monotonic()
{
    static QElapsedTimer timer = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return timer;
}

} // namespace

qint64 ActionClock::now()
{
    return manualClock().manual ? manualClock().now : monotonic().elapsed();
}

void ActionClock::after(QObject *context, int delayMs, std::function<void()> step, Qt::TimerType type)
{
    if (!manualClock().manual) {
        QTimer::singleShot(delayMs, type, context, std::move(step));
        return;
    }
    manualClock().steps.append(PendingStep{manualClock().now + qMax(0, delayMs), manualClock().nextOrder++, context, std::move(step)});
}

void ActionClock::startAnimation(QAbstractAnimation *animation)
{
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    if (!manualClock().manual)
        return;
    // Held at its start; advance() sets its time.
    animation->pause();
    manualClock().animations.append({QPointer<QAbstractAnimation>(animation), manualClock().now});
}

int ActionClock::runningAnimations()
{
    int running = 0;
    for (const auto &held : std::as_const(manualClock().animations))
        running += held.first && held.first->state() != QAbstractAnimation::Stopped ? 1 : 0;
    return running;
}

void ActionClock::setManual(bool manual)
{
    manualClock().manual = manual;
    manualClock().now = 0;
    manualClock().steps.clear();
    manualClock().animations.clear();
}

bool ActionClock::isManual()
{
    return manualClock().manual;
}

QList<int> ActionClock::pendingDelays()
{
    QList<PendingStep> steps = manualClock().steps;
    std::stable_sort(steps.begin(), steps.end(), [](const PendingStep &a, const PendingStep &b) { return a.due < b.due; });
    QList<int> delays;
    for (const PendingStep &step : steps)
        delays << int(step.due - manualClock().now);
    return delays;
}

void ActionClock::advance(int ms)
{
    ManualClock &c = manualClock();
    const qint64 target = c.now + ms;
    for (;;) {
        // The earliest step or repeat due by the target time.
        int stepIndex = -1;
        for (int i = 0; i < c.steps.size(); ++i)
            if (c.steps.at(i).due <= target
                && (stepIndex < 0 || c.steps.at(i).due < c.steps.at(stepIndex).due
                    || (c.steps.at(i).due == c.steps.at(stepIndex).due && c.steps.at(i).order < c.steps.at(stepIndex).order)))
                stepIndex = i;
        Repeater *repeater = nullptr;
        for (Repeater *candidate : c.repeaters)
            if (candidate->m_manualActive && candidate->m_manualDue <= target
                && (!repeater || candidate->m_manualDue < repeater->m_manualDue))
                repeater = candidate;
        if (stepIndex < 0 && !repeater)
            break;
        if (repeater && (stepIndex < 0 || repeater->m_manualDue < c.steps.at(stepIndex).due)) {
            c.now = repeater->m_manualDue;
            repeater->m_manualActive = false;
            repeater->fire();
            continue;
        }
        const PendingStep step = c.steps.takeAt(stepIndex);
        c.now = step.due;
        if (step.context)
            step.step();
    }
    c.now = target;
    // Animations move on to the target time from when they started or were last moved; one
    // started when another ends starts from the target time.
    const auto animations = c.animations;
    for (int i = 0; i < animations.size(); ++i) {
        QAbstractAnimation *animation = animations.at(i).first;
        if (animation && animation->state() == QAbstractAnimation::Paused)
            animation->setCurrentTime(animation->currentTime() + int(target - animations.at(i).second));
    }
    c.animations.removeIf([](const QPair<QPointer<QAbstractAnimation>, qint64> &held) {
        return !held.first || held.first->state() == QAbstractAnimation::Stopped;
    });
    for (auto &held : c.animations)
        held.second = qMax(held.second, target);
}

ActionClock::Repeater::Repeater(QObject *parent, std::function<void()> step)
    : QObject(parent)
    , m_step(std::move(step))
{
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(m_timer, &QTimer::timeout, this, [this] { fire(); });
    manualClock().repeaters.append(this);
}

ActionClock::Repeater::~Repeater()
{
    manualClock().repeaters.removeAll(this);
}

void ActionClock::Repeater::start(int ms)
{
    m_interval = ms;
    if (manualClock().manual) {
        m_manualActive = true;
        m_manualDue = manualClock().now + ms;
        return;
    }
    m_timer->start(ms);
}

void ActionClock::Repeater::stop()
{
    m_manualActive = false;
    m_timer->stop();
}

bool ActionClock::Repeater::isActive() const
{
    return m_manualActive || m_timer->isActive();
}

void ActionClock::Repeater::fire()
{
    if (m_step)
        m_step();
}
