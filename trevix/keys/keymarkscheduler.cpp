/*
 * Shows a warning or OK mark on a key for m_durationMs. Both kinds go through show, which sets the
 * mark, sends and updates the key, and leaves a one-shot timer to undo it the same way.
 */
#include "keys/keymarkscheduler.h"

#include "keys/keyimagecomposer.h"
#include "keys/keymodel.h"
#include "keys/kxactioncanvaslabel.h"

#include <QPainter>
#include <QTimer>

QImage KeyMarkScheduler::markedImage(const QImage &key, const QImage &mark)
{
    if (key.isNull())
        return key;
    QImage canvas(key.size(), key.format());
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.drawImage(QPoint(0, 0), key);
    // Stretches the mark over the whole key: 144x144 on a 72x72 key is halved each way.
    painter.drawImage(QRect(QPoint(0, 0), key.size()), mark, mark.rect());
    painter.end();
    return canvas;
}

KeyMarkScheduler::KeyMarkScheduler(QObject *parent)
    : QObject(parent)
{
}

bool KeyMarkScheduler::sendWarning(KXActionCanvasLabel *key) { return show(key, true); }

bool KeyMarkScheduler::sendOk(KXActionCanvasLabel *key) { return show(key, false); }

bool KeyMarkScheduler::show(KXActionCanvasLabel *key, bool warning)
{
    // A refused mark starts no timer, so the running one keeps its end time.
    if (!key || !key->model().image().beginMark(warning))
        return false;
    key->sendThisPixmap();
    key->updateThisPixmap();
    // The key may be deleted before the timeout; the timer is freed either way.
    QPointer<KXActionCanvasLabel> guarded(key);
    auto *timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    connect(timer, &QTimer::timeout, this, [guarded, warning, timer] {
        timer->deleteLater();
        if (!guarded)
            return;
        guarded->model().image().endMark(warning);
        guarded->sendThisPixmap();
        guarded->updateThisPixmap();
    });
    timer->start(m_durationMs);
    return true;
}
