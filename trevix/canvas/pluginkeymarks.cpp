#include "canvas/pluginkeymarks.h"

#include "keys/kxactioncanvaslabel.h"

#include <QTimer>

bool PluginKeyMarks::show(KXActionCanvasLabel *key, Mark mark)
{
    if (!key || mark == Mark::None || m_marks.contains(key))
        return false;
    m_marks.insert(key, mark);
    const QPointer<KXActionCanvasLabel> guarded(key);
    // A key destroyed while marked leaves no entry behind for a later key at that address.
    connect(key, &QObject::destroyed, this, [this, key] { m_marks.remove(key); });
    key->sendThisPixmap();
    emit sigMarkChanged(key, mark);
    auto *timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setInterval(mark == Mark::Warning ? m_warningMs : m_okMs);
    connect(timer, &QTimer::timeout, this, [this, guarded, timer] {
        timer->deleteLater();
        finish(guarded);
    });
    // The key going away ends the wait with it.
    connect(key, &QObject::destroyed, timer, &QObject::deleteLater);
    timer->start();
    return true;
}

void PluginKeyMarks::finish(const QPointer<KXActionCanvasLabel> &key)
{
    if (!key)
        return;
    disconnect(key.data(), &QObject::destroyed, this, nullptr);
    m_marks.remove(key.data());
    key->sendThisPixmap();
    emit sigMarkChanged(key.data(), Mark::None);
}
