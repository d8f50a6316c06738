#include "canvas/pluginlookpacer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>

namespace {

QEvent::Type applyOneEvent()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

} // namespace

PluginLookPacer::PluginLookPacer(QObject *parent) : QObject(parent) {}

void PluginLookPacer::post(Kind kind, const QString &context, int state, std::function<void()> apply)
{
    // Only the context's latest waiting change may be replaced: one behind another kind
    // would otherwise move ahead of it.
    for (auto it = m_changes.rbegin(); it != m_changes.rend(); ++it) {
        if (it->context != context)
            continue;
        if (it->kind == kind && kind != Kind::NamedImage && (state != -1 || it->state == -1)) {
            it->state = state;
            it->apply = std::move(apply);
            return;
        }
        break;
    }
    m_changes.push_back({kind, context, state, std::move(apply)});
    schedule();
}

void PluginLookPacer::flush()
{
    while (!m_changes.empty()) {
        const std::function<void()> apply = std::move(m_changes.front().apply);
        m_changes.pop_front();
        apply();
    }
}

void PluginLookPacer::schedule()
{
    if (m_scheduled)
        return;
    m_scheduled = true;
    // Low priority: device reports and socket requests posted meanwhile go first.
    QCoreApplication::postEvent(this, new QEvent(applyOneEvent()), Qt::LowEventPriority);
}

bool PluginLookPacer::event(QEvent *event)
{
    if (event->type() != applyOneEvent())
        return QObject::event(event);
    m_scheduled = false;
    QElapsedTimer turn;
    turn.start();
    do {
        if (m_changes.empty())
            return true;
        const std::function<void()> apply = std::move(m_changes.front().apply);
        m_changes.pop_front();
        apply();
    } while (turn.elapsed() < m_turnBudgetMs);
    if (!m_changes.empty())
        schedule();
    return true;
}
