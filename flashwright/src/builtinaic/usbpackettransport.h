#pragma once

#include "builtinaic/packettransport.h"
#include "builtinaic/usbupgrader.h"

#include <QList>
#include <QString>

#include <functional>

namespace BuiltinAic::detail {

// The errors of a device leaving the bus or resetting its endpoints between boot stages.
bool usbStageTransitionError(const UsbUpgrader::IoError &error);

// ArtInChip transactions over the bulk endpoints 0x02 and 0x81: exact transfers, an optional
// reconnect deadline during which empty reads repeat, tolerated loss of the status block of
// a departing device, and a record of the last 24 transfers logged on failure.
class UsbPacketTransport : public PacketTransport
{
public:
    using Clock = std::function<qint64()>;

    UsbPacketTransport(UsbUpgrader::Connection &connection, int ioTimeoutMs, bool &writeStarted,
                       const std::function<void(const QString &)> &log, Clock clock);

    void send(const QByteArray &data) override;
    QByteArray receive(int length) override;
    QByteArray receiveRunResponse(bool allowDeviceLeave);
    void sendReset(const QByteArray &data);

    int ioTimeoutMs;
    qint64 reconnectDeadlineMs = 0; // on the transport's clock
    bool reconnectWait = false;
    bool deviceLeft = false;
    QString deviceLeftMessage;

    QList<QString> recentIo() const { return m_recentIo; }
    int lastCommand() const { return m_lastCommand; }

private:
    void start(bool in, int length);
    void writeExact(const QByteArray &data);
    QByteArray readExact(int length);
    void csw(quint32 tag, bool in, quint32 requested);
    int nextIoTimeout();
    void remember(const QString &label, int requested, int actual, qint64 elapsed, const QString &status, const QByteArray &hex);
    void reportRecent(const QString &reason);
    QString context(const QString &detail) const;
    QString commandText() const;

    UsbUpgrader::Connection &m_connection;
    bool &m_writeStarted;
    std::function<void(const QString &)> m_log;
    Clock m_clock;
    int m_lastIoTimeoutMs = 0;
    quint32 m_nextTag = 0;
    quint32 m_tag = 0;
    int m_length = 0;
    bool m_directionIn = false;
    int m_lastCommand = -1;
    QString m_phase = QStringLiteral("CBW");
    QList<QString> m_recentIo;
};

QString hexPairs(const QByteArray &bytes);

}
