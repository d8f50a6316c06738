#pragma once

#include <QHash>
#include <QObject>

#include <functional>

class QTcpSocket;

// How many loopback connections the plug-in server holds at once: in total, and per user
// that owns the client end, both well below the process's descriptor limit, so that a flood
// is refused at the door and Trevix keeps the descriptors it needs for itself. Connections
// are counted from the accept to the end of their socket object, handshakes included.
class PluginConnectionLimits : public QObject
{
    Q_OBJECT
public:
    struct Caps
    {
        int total = 0;
        int perOtherUser = 0; // for each user other than Trevix's own
    };
    // Caps for a soft descriptor limit: half of what is left after a reserve for the rest
    // of Trevix (browser, devices, files), at most 1024 in total.
    static Caps capsForDescriptorLimit(long softLimit);

    explicit PluginConnectionLimits(QObject *parent = nullptr);

    void setCaps(const Caps &caps) { m_caps = caps; }
    Caps caps() const { return m_caps; }
    // Who owns the client end of a connection (peer port -> user id, -1 when unknown).
    void setPeerUidLookup(std::function<int(quint16 peerPort)> lookup) { m_peerUid = std::move(lookup); }
    int peerUid(quint16 peerPort) const;

    // Counts the socket when it fits under the caps (released when the socket object goes).
    bool admit(QTcpSocket *socket);
    int count() const { return int(m_owners.size()); }

private:
    Caps m_caps;
    std::function<int(quint16)> m_peerUid;
    QHash<const QObject *, int> m_owners; // socket -> user id
    QHash<int, int> m_perUser;
    quint64 m_refused = 0;
};
