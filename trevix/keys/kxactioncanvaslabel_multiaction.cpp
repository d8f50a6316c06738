// The items of a multi-action key (ActionData::Actions) and the images plug-ins push for
// single items while they are shown. Every change of the list is stored at once.
#include "keys/kxactioncanvaslabel.h"

#include <QMetaObject>
#include <QSet>

namespace {

QString itemContext(const QString &id)
{
    QString context = id;
    return context.remove(QLatin1Char('-'));
}

} // namespace

void KXActionCanvasLabel::setMultiActionData(const QJsonArray &items)
{
    // A multi-action run stores the ids it assigns from its worker thread: posted here.
    if (!onOwnThread()) {
        QMetaObject::invokeMethod(this, [this, items] { setMultiActionData(items); }, Qt::QueuedConnection);
        return;
    }
    pruneMultiActionTmpDisplayImages(items);
    changeAction([&](ActionData &action) { action.Actions = items; });
    storeAction();
}

QJsonObject KXActionCanvasLabel::getMultiActionItemData(int index) const
{
    if (index < 0 || index >= m_action.Actions.size())
        return QJsonObject();
    return m_action.Actions.at(index).toObject();
}

void KXActionCanvasLabel::setMultiActionItemData(const QJsonObject &item, int index)
{
    if (!onOwnThread()) {
        QMetaObject::invokeMethod(this, [this, item, index] { setMultiActionItemData(item, index); },
                                  Qt::QueuedConnection);
        return;
    }
    if (index < 0)
        return; // no position to put it at
    changeAction([&](ActionData &action) {
        if (index < action.Actions.size())
            action.Actions.replace(index, item);
        else
            action.Actions.append(item);
    });
    storeAction();
}

QJsonObject KXActionCanvasLabel::getMultiActionItemSettingsData(int index) const
{
    return getMultiActionItemData(index).value(QStringLiteral("Settings")).toObject();
}

void KXActionCanvasLabel::setMultiActionItemSettingsData(const QJsonObject &settings, int index)
{
    QJsonObject item = getMultiActionItemData(index);
    item.insert(QStringLiteral("Settings"), settings);
    setMultiActionItemData(item, index);
}

QJsonObject KXActionCanvasLabel::getMultiActionItemDelaysData(int index) const
{
    return getMultiActionItemData(index).value(QStringLiteral("MultiActionDelays")).toObject();
}

void KXActionCanvasLabel::setMultiActionItemDelaysData(const QJsonObject &delays, int index)
{
    QJsonObject item = getMultiActionItemData(index);
    item.insert(QStringLiteral("MultiActionDelays"), delays);
    setMultiActionItemData(item, index);
}

void KXActionCanvasLabel::pruneMultiActionTmpDisplayImages(const QJsonArray &items)
{
    QSet<QString> contexts;
    for (const QJsonValue &value : items) {
        const QString context = itemContext(value.toObject().value(QStringLiteral("ActionID")).toString());
        if (!context.isEmpty())
            contexts.insert(context);
    }
    std::unique_lock<std::shared_mutex> lock(m_tmpDataLock);
    for (auto it = m_itemTmpImages.begin(); it != m_itemTmpImages.end();) {
        if (contexts.contains(it.key()))
            ++it;
        else
            it = m_itemTmpImages.erase(it);
    }
}

void KXActionCanvasLabel::setMultiActionTmpDisplayImageData(const QString &context, const QByteArray &bytes)
{
    std::unique_lock<std::shared_mutex> lock(m_tmpDataLock);
    const QString key = itemContext(context);
    if (key.isEmpty())
        return;
    if (bytes.isEmpty())
        m_itemTmpImages.remove(key);
    else
        m_itemTmpImages.insert(key, bytes);
}

QByteArray KXActionCanvasLabel::getMultiActionTmpDisplayImageData(const QString &context) const
{
    std::shared_lock<std::shared_mutex> lock(m_tmpDataLock);
    return m_itemTmpImages.value(itemContext(context));
}

// ---- Stand-ins for the multi-action task runner, which is not built yet: no run starts,
// none is stopped, and the carousel timer only advances the position it shows.

void KXActionCanvasLabel::startPerformMultiAction(int)
{
    // No multi-action runs yet.
}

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
