#include "pluginserver/pluginconnectionlimits.h"

#include <QTcpSocket>
#include <QtDebug>

#include <unistd.h>

namespace {
constexpr long kReservedDescriptors = 256;
constexpr int kMaxTotal = 1024;
constexpr int kMaxPerOtherUser = 16;
} // namespace

PluginConnectionLimits::Caps PluginConnectionLimits::capsForDescriptorLimit(long softLimit)
{
    Caps caps;
    caps.total = int(qBound(8L, (softLimit - kReservedDescriptors) / 2, long(kMaxTotal)));
    caps.perOtherUser = qMin(kMaxPerOtherUser, qMax(1, caps.total / 8));
    return caps;
}

PluginConnectionLimits::PluginConnectionLimits(QObject *parent) : QObject(parent)
{
}

int PluginConnectionLimits::peerUid(quint16 peerPort) const
{
    return m_peerUid ? m_peerUid(peerPort) : -1;
}

bool PluginConnectionLimits::admit(QTcpSocket *socket)
{
    if (!socket)
        return false;
    const int uid = peerUid(socket->peerPort());
    const bool ownUser = uid == int(::getuid());
    if (count() >= m_caps.total || (!ownUser && m_perUser.value(uid) >= m_caps.perOtherUser)) {
        // A flood would flood the log too: the first refusal and every thousandth.
        if (m_refused++ % 1000 == 0)
            qWarning().noquote() << QStringLiteral("Plug-in server refused a connection of user %1: %2 connections open"
                                                   " (%3 refused so far)")
                                        .arg(uid)
                                        .arg(count())
                                        .arg(m_refused);
        return false;
    }
    m_owners.insert(socket, uid);
    ++m_perUser[uid];
    connect(socket, &QObject::destroyed, this, [this](QObject *gone) {
        const auto it = m_owners.constFind(gone);
        if (it == m_owners.constEnd())
            return;
        if (--m_perUser[it.value()] <= 0)
            m_perUser.remove(it.value());
        m_owners.erase(it);
    });
    return true;
}
