// Device backgrounds painted by plug-ins: which socket owns the background of which device,
// what a takeover by another plug-in and a stop do, and the host's own stops and lock events.
#include "pluginserver/kxpluginserver.h"

#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "pluginmanager/kxpluginmanager.h"
#include "pluginserver/plugincontextlookup.h"

#include <QJsonArray>
#include <QDebug>
#include <QTimer>

// Only a started plug-in (not an inspector page, not an unregistered socket) whose action
// is on that device may paint it; it then also hears where that device is touched.
bool KXPluginServer::mayOwnBackground(const QPointer<QWebSocket> &sender, const QString &device) const
{
    if (!sender || device.isEmpty() || !m_contextLookup)
        return false;
    KXPluginManager *manager = KXPluginManager::instance();
    const PluginCode record = manager->getPluginCode(sender);
    if (record.pluginUUID.isEmpty() || record.isPropertyInspector || record.pluginName.isEmpty())
        return false;
    // The plug-in's own data lists its actions; when it has none, the device lookup is skipped and
    // the answer is no.
    QStringList actions;
    for (const QJsonValue &action :
         manager->getThirdPartyPluginData(record.pluginName).value(QStringLiteral("Actions")).toArray())
        actions << action.toObject().value(QStringLiteral("UUID")).toString();
    return !actions.isEmpty() && m_contextLookup->deviceHoldsAnyAction(device, actions);
}

QPointer<QWebSocket> KXPluginServer::backgroundOwner(const QString &device) const
{
    Locker locker(&m_sendLock);
    // An unknown device and a freed one both give a null pointer.
    return m_backgroundOwners.value(device);
}

void KXPluginServer::handleSetBackground(const QPointer<QWebSocket> &sender, const QString &device,
                                         const QString &image, bool clearIcon)
{
    // Stays held while stopWebSocketBackGround takes m_sendLock again below, so the lock has to
    // allow a second take by the same thread.
    Locker locker(&m_sendLock);
    if (KXPluginManager::isInstancePointerRelease() || !mayOwnBackground(sender, device))
        return;
    // Done before the checks below, so a plug-in whose image is refused there still hears lock
    // events.
    appendLockScreenListener(sender);
    // Both blocks concern the socket and not the device. The displaced one ends with a timer; the
    // stopped one lasts until the plug-in sends its own stop, when handleStopBackground takes it
    // off the list.
    if (sender == m_displacedBackgroundOwner || m_stoppedBackgroundOwners.contains(sender))
        return;
    const QPointer<QWebSocket> owner = m_backgroundOwners.value(device);
    // The pointer turns null when its socket is deleted, so the background of a vanished plug-in
    // counts as free.
    if (!owner || owner == sender) {
        m_backgroundOwners.insert(device, sender);
        emit sigSetBackGround(device, image, clearIcon);
        return;
    }
    // Another plug-in takes the background over: the old owner is told to stop and cannot
    // paint again within the takeover window; the new owner's next request shows its image.
    if (m_backgroundTakeover)
        return;
    // One flag serves all devices: until the timer fires, no other takeover starts. Say A owns the
    // device and B sends an image: B becomes owner, A gets stopBackground and is blocked, and B's
    // image is painted only when B sends again.
    m_backgroundTakeover = true;
    m_backgroundOwners.insert(device, sender);
    // A request without an image moves the ownership, but the old owner is neither told nor
    // blocked.
    if (!image.isEmpty()) {
        stopWebSocketBackGround(device, owner);
        m_displacedBackgroundOwner = owner;
    }
    QTimer::singleShot(m_takeoverWindowMs, this, [this] {
        Locker inner(&m_sendLock);
        m_displacedBackgroundOwner.clear();
        m_backgroundTakeover = false;
    });
}

void KXPluginServer::handleStopBackground(const QPointer<QWebSocket> &sender, const QString &device, bool clearIcon)
{
    Locker locker(&m_sendLock);
    if (KXPluginManager::isInstancePointerRelease() || !sender)
        return;
    KXPluginManager *manager = KXPluginManager::instance();
    const PluginCode record = manager->getPluginCode(sender);
    // Missing data or a missing key counts as not interactive, so the signal at the end then
    // carries true as its last argument.
    const bool interactive = manager->getThirdPartyPluginData(record.pluginName)
                                 .value(QStringLiteral("InteractiveBackground"))
                                 .toBool(false);
    // Lifts the block that stopBackGround sets. It comes before the ownership test, so it works
    // even when the background has another owner by now. The host may have listed the socket more
    // than once, hence removeAll.
    m_stoppedBackgroundOwners.removeAll(sender);
    const QPointer<QWebSocket> owner = m_backgroundOwners.value(device);
    // Another plug-in's background is not this socket's to stop. With no owner (the host
    // stopped it on a scene change) the stop still ends what the device shows.
    if (owner && owner != sender)
        return;
    // The entry stays with a null pointer, which handleSetBackground reads as free.
    m_backgroundOwners.insert(device, QPointer<QWebSocket>());
    // Keeps an image that this plug-in sends right after its stop from taking the background back
    // before the timer fires.
    m_displacedBackgroundOwner = sender;
    QTimer::singleShot(m_stopWindowMs, this, [this, sender] {
        Locker inner(&m_sendLock);
        // A takeover may have put another socket here meanwhile, and this timer must not end that
        // block early.
        if (m_displacedBackgroundOwner == sender)
            m_displacedBackgroundOwner.clear();
    });
    emit sigStopBackGround(device, clearIcon, !interactive);
}

void KXPluginServer::stopWebSocketBackGround(const QString &device, const QPointer<QWebSocket> &socket)
{
    Locker locker(&m_sendLock);
    if (KXPluginManager::isInstancePointerRelease() || !socket || isClosed(socket.data()))
        return;
    // Only the message goes out; the owner map is left alone, since the takeover has already
    // entered the new owner.
    sendFrame(socket.data(), {{QStringLiteral("event"), QStringLiteral("stopBackground")},
                              {QStringLiteral("device"), device}});
}

void KXPluginServer::stopBackGround(const QString &modelKey, const QString &serialNumber, const QString &source)
{
    Locker locker(&m_sendLock);
    if (KXPluginManager::isInstancePointerRelease())
        return;
    // Two names for one device: the key finds the owner in the map, while the message carries the
    // device's id, or the model key when it has none.
    const QString key = backgroundDeviceKey(modelKey, serialNumber);
    const QString id = Utilities::getDeviceInfo(modelKey, serialNumber).value(QStringLiteral("id")).toString();
    const QString shown = id.isEmpty() ? modelKey : id;
    // The message goes to the live owners of all devices in the map, and its device field says
    // which device is meant.
    for (auto it = m_backgroundOwners.cbegin(); it != m_backgroundOwners.cend(); ++it) {
        if (!it.value() || isClosed(it.value().data()))
            continue;
        sendFrame(it.value().data(), {{QStringLiteral("event"), QStringLiteral("stopBackground")},
                                      {QStringLiteral("device"), shown},
                                      {QStringLiteral("source"), source}});
        qInfo() << "stopBackGround" << modelKey << key << it.value().data();
    }
    const QPointer<QWebSocket> owner = m_backgroundOwners.value(key);
    // Unlike a displaced owner, this one is not let back by a timer: its images are refused until
    // it sends a stop itself.
    if (owner)
        m_stoppedBackgroundOwners.append(owner);
    m_backgroundOwners.insert(key, QPointer<QWebSocket>());
}

void KXPluginServer::sendLockEvent(const QString &event, const QString &modelKey, const QString &serialNumber)
{
    Locker locker(&m_sendLock);
    if (KXPluginManager::isInstancePointerRelease())
        return;
    const QString device = backgroundDeviceKey(modelKey, serialNumber);
    int index = 0;
    // Dead entries are dropped along the way, and the index moves on only past kept ones: in [A,
    // null, B] the removal at 1 brings B to 1, where the next round finds it. A closed socket that
    // still exists stays listed but gets nothing.
    while (index < m_lockScreenListeners.size()) {
        const QPointer<QWebSocket> listener = m_lockScreenListeners.at(index);
        if (!listener) {
            m_lockScreenListeners.removeAt(index);
            continue;
        }
        ++index;
        if (!isClosed(listener.data()))
            sendFrame(listener.data(), {{QStringLiteral("event"), event}, {QStringLiteral("device"), device}});
    }
}

void KXPluginServer::lockScreen(const QString &modelKey, const QString &serialNumber)
{
    sendLockEvent(QStringLiteral("lockScreen"), modelKey, serialNumber);
}

void KXPluginServer::unLockScreen(const QString &modelKey, const QString &serialNumber)
{
    sendLockEvent(QStringLiteral("unLockScreen"), modelKey, serialNumber);
}

KXPluginServer::ScreenSaverRegistration KXPluginServer::screenSaverRegistration(const QString &device) const
{
    Locker locker(&m_sendLock);
    return m_screenSaverRegistrations.value(device);
}

void KXPluginServer::handleRegistrationScreenSaver(const QPointer<QWebSocket> &sender, const QString &device,
                                                   const QString &action, const QString &context)
{
    Locker locker(&m_sendLock);
    if (KXPluginManager::isInstancePointerRelease() || device.isEmpty())
        return;
    // The context decides, not the socket: registering again with the same context sends no
    // notice. The notice has to go out before the insert, because it is addressed from the entry
    // that the insert replaces.
    const auto previous = m_screenSaverRegistrations.constFind(device);
    // The plug-in that held the screensaver before is told it lost it.
    if (previous != m_screenSaverRegistrations.constEnd() && previous->context != context)
        unRegistrationScreenSaverEvent(device);
    m_screenSaverRegistrations.insert(device, ScreenSaverRegistration{sender, action, context});
}

void KXPluginServer::unRegistrationScreenSaverEvent(const QString &device)
{
    Locker locker(&m_sendLock);
    if (KXPluginManager::isInstancePointerRelease())
        return;
    // Only tells the holder; the entry itself stays in the map here.
    const ScreenSaverRegistration registration = m_screenSaverRegistrations.value(device);
    if (!registration.socket || isClosed(registration.socket.data()))
        return;
    sendFrame(registration.socket.data(), {{QStringLiteral("event"), QStringLiteral("unRegistrationScreenSaverEvent")},
                                           {QStringLiteral("device"), device},
                                           {QStringLiteral("context"), registration.context},
                                           {QStringLiteral("action"), registration.action}});
}

void KXPluginServer::unRegistrationScreenSaverEvent(const QString &modelKey, const QString &serialNumber)
{
    unRegistrationScreenSaverEvent(backgroundDeviceKey(modelKey, serialNumber));
}

void KXPluginServer::stopBackGroundScreenSaver(const QString &modelKey, const QString &serialNumber,
                                               const QString &source)
{
    Locker locker(&m_sendLock);
    if (KXPluginManager::isInstancePointerRelease())
        return;
    // Found by the device key, but named to the plug-in by id or model key, as in stopBackGround.
    // The registration and the background owner stay unchanged.
    const ScreenSaverRegistration registration =
        m_screenSaverRegistrations.value(backgroundDeviceKey(modelKey, serialNumber));
    if (!registration.socket || isClosed(registration.socket.data()))
        return;
    const QString id = Utilities::getDeviceInfo(modelKey, serialNumber).value(QStringLiteral("id")).toString();
    sendFrame(registration.socket.data(), {{QStringLiteral("event"), QStringLiteral("stopBackground")},
                                           {QStringLiteral("device"), id.isEmpty() ? modelKey : id},
                                           {QStringLiteral("source"), source}});
}
