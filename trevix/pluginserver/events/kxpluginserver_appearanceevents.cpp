// Key appearance events: a key with the action shows, hides, loses it or changes its title.
#include "pluginserver/kxpluginserver.h"

#include "pluginmanager/kxpluginmanager.h"
#include "pluginserver/plugincontextlookup.h"

namespace {
// Tells a plug-in that one of its keys appeared, went away or changed its title, and holds that
// news back while the key's device is still unannounced. willAppear and titleParametersDidChange
// go through sendAppearance, which either sends the frame or parks it in m_heldAppearances.
// releaseHeldAppearances later takes out the entries of one device, and sendDisappearEvent removes
// the entries of a key that goes first. All three work on the list under m_sendLock.
QString fontStyle(bool italic, bool bold)
{
    // Both flags are tested together first, since the plain bold test would also match and lose
    // the italic: bold and italic give "Bold Italic", italic alone falls through to "Italic".
    if (bold && italic)
        return QStringLiteral("Bold Italic");
    if (bold)
        return QStringLiteral("Bold");
    return italic ? QStringLiteral("Italic") : QStringLiteral("Regular");
}
} // namespace

// build runs only once a usable socket is known, so no frame is composed for a plug-in that cannot
// receive it. A held frame is composed at once as well, so it carries the key's state as of this
// call and not as of the release.
void KXPluginServer::sendAppearance(const QString &event, const PluginEventContext &key,
                                    const std::function<QJsonObject()> &build)
{
    Locker locker(&m_sendLock);
    if (KXPluginManager::isInstancePointerRelease())
        return;
    const PluginCode record = pluginCodeOfAction(key.actionUUID);
    if (!isUsable(record.webSocket))
        return;
    // Without a lookup nothing can say that a device is pending, so the frame goes out directly.
    if (!m_contextLookup || !m_contextLookup->awaitsDeviceAnnouncement(key.modelKey, key.serialNumber)) {
        sendFrame(record.webSocket.data(), build());
        return;
    }
    // The latest of each event for a key is what the plug-in needs to hear.
    m_heldAppearances.removeIf([&](const HeldAppearance &held) {
        return !held.socket || (held.socket == record.webSocket && held.event == event && held.context == key.context);
    });
    // The new entry joins at the end once its older twin is gone. A willAppear followed by two
    // title changes for one context leaves two entries: the willAppear and the second title.
    m_heldAppearances.append({record.webSocket, key.modelKey, key.serialNumber, event, key.context, build()});
}

// A null only releases the device's entries for every socket; otherwise the entries of other
// sockets stay held.
void KXPluginServer::releaseHeldAppearances(const QString &modelKey, const QString &serialNumber,
                                            const QWebSocket *only)
{
    Locker locker(&m_sendLock);
    // Matches are copied out here and sent after removeIf has finished, so no frame is sent while
    // the list is being rewritten.
    QList<HeldAppearance> ready;
    m_heldAppearances.removeIf([&](const HeldAppearance &held) {
        if (!held.socket)
            return true;
        if (held.modelKey != modelKey || held.serialNumber != serialNumber || (only && held.socket != only))
            return false;
        ready.append(held);
        return true;
    });
    for (const HeldAppearance &held : ready) {
        // A key that lost the action meanwhile (not every clearing says so) stays unseen.
        const bool stillPlaced = !m_contextLookup || !m_contextLookup->actionUUIDOfContext(held.context).isEmpty();
        if (stillPlaced && isUsable(held.socket))
            sendFrame(held.socket.data(), held.frame);
    }
}

void KXPluginServer::willAppear(const PluginEventContext &key)
{
    sendAppearance(QStringLiteral("willAppear"), key, [&] {
        QJsonObject payload = settingsPayload(key);
        payload.insert(QStringLiteral("controller"), controllerName(key));
        payload.insert(QStringLiteral("state"), key.state);
        payload.insert(QStringLiteral("isInMultiAction"), key.isInMultiAction);
        return actionFrame(QStringLiteral("willAppear"), key, payload);
    });
}

void KXPluginServer::sendDisappearEvent(const QString &event, const PluginEventContext &key)
{
    Locker locker(&m_sendLock);
    // A key that goes before its device was announced never appeared to the plug-in.
    const qsizetype held = m_heldAppearances.size();
    // The event name is not compared, so a held willAppear and a held title change of this key go
    // together.
    m_heldAppearances.removeIf([&](const HeldAppearance &entry) {
        return !entry.socket || (entry.context == key.context && entry.modelKey == key.modelKey
                                 && entry.serialNumber == key.serialNumber);
    });
    if (m_heldAppearances.size() != held && !key.context.isEmpty())
        return;
    sendToActionPlugin(key.actionUUID, [&] {
        QJsonObject payload = settingsPayload(key);
        payload.insert(QStringLiteral("state"), key.state);
        payload.insert(QStringLiteral("isInMultiAction"), key.isInMultiAction);
        payload.insert(QStringLiteral("controller"), controllerName(key));
        return actionFrame(event, key, payload);
    });
}

void KXPluginServer::willDisappear(const PluginEventContext &key)
{
    sendDisappearEvent(QStringLiteral("willDisappear"), key);
}

void KXPluginServer::deleteAction(const PluginEventContext &key)
{
    sendDisappearEvent(QStringLiteral("deleteAction"), key);
}

void KXPluginServer::titleParametersDidChange(const PluginEventContext &key, const PluginTitleParameters &title)
{
    sendAppearance(QStringLiteral("titleParametersDidChange"), key, [&] {
        QJsonObject payload = settingsPayload(key);
        payload.insert(QStringLiteral("state"), key.state);
        payload.insert(QStringLiteral("title"), title.title);
        payload.insert(QStringLiteral("controller"), controllerName(key));
        payload.insert(QStringLiteral("titleParameters"),
                       QJsonObject{{QStringLiteral("fontFamily"), title.fontFamily},
                                   {QStringLiteral("fontSize"), title.fontSize},
                                   {QStringLiteral("fontStyle"), fontStyle(title.italic, title.bold)},
                                   {QStringLiteral("fontUnderline"), title.underline},
                                   {QStringLiteral("showTitle"), title.showTitle},
                                   {QStringLiteral("titleAlignment"), title.alignment},
                                   {QStringLiteral("titleColor"), title.color}});
        return actionFrame(QStringLiteral("titleParametersDidChange"), key, payload);
    });
}
