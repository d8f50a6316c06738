// Stand-ins for the multi-action task runner's entry points: no run is started here.
#include "keys/kxactioncanvaslabel.h"

bool KXActionCanvasLabel::stopMultiThreadControlList()
{
    return false; // no multi-action runs yet
}

void KXActionCanvasLabel::PlayPerformMultiActionLunBo()
{
    auto *timer = new QTimer(this);
    const QJsonValue step = m_action.Settings.value(QStringLiteral("StepTime"));
    timer->setInterval(step.isDouble() ? step.toInt() : 1500);
    connect(timer, &QTimer::timeout, this, [this] {
        const int count = m_action.Actions.size();
        if (count == 0)
            return;
        m_carouselPosition = ((m_carouselPosition % count) + 1) % 1000;
    });
    if (m_carouselTimer) {
        m_carouselTimer->stop();
        delete m_carouselTimer;
    }
    m_carouselTimer = timer;
}
