#include "builtinaic/usbpackettransport.h"

#include "builtinaic/hidframing.h"
#include "builtinaic/upgradeerror.h"

#include <QDateTime>

namespace BuiltinAic::detail {

namespace {
constexpr int kRecordLines = 24;
constexpr int kTimeoutCode = -7;
}

bool usbStageTransitionError(const UsbUpgrader::IoError &error)
{
    return error.code == -1 || error.code == -4 || error.code == -9;
}

QString hexPairs(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' '));
}

UsbPacketTransport::UsbPacketTransport(UsbUpgrader::Connection &connection, int ioTimeoutMs, bool &writeStarted,
                                       const std::function<void(const QString &)> &log, Clock clock)
    : ioTimeoutMs(ioTimeoutMs)
    , m_connection(connection)
    , m_writeStarted(writeStarted)
    , m_log(log)
    , m_clock(std::move(clock))
{
}

QString UsbPacketTransport::commandText() const
{
    return m_lastCommand < 0 ? QStringLiteral("unknown") : QStringLiteral("0x%1").arg(m_lastCommand, 2, 16, QLatin1Char('0'));
}

QString UsbPacketTransport::context(const QString &detail) const
{
    return QStringLiteral("USB %1 tag=%2 length=%3 cmd=%4 phase=%5: %6")
        .arg(m_directionIn ? QStringLiteral("IN") : QStringLiteral("OUT"))
        .arg(m_tag)
        .arg(m_length)
        .arg(commandText(), m_phase, detail);
}

void UsbPacketTransport::remember(const QString &label, int requested, int actual, qint64 elapsed, const QString &status,
                                  const QByteArray &hex)
{
    if (!m_log)
        return;
    QString line = QStringLiteral("%1 %2 tag=%3 cmd=%4 phase=%5 requested=%6 actual=%7 elapsed=%8ms timeout=%9ms %10")
                       .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")), label)
                       .arg(m_tag)
                       .arg(commandText(), m_phase)
                       .arg(requested)
                       .arg(actual)
                       .arg(elapsed)
                       .arg(m_lastIoTimeoutMs)
                       .arg(status);
    if (!hex.isEmpty())
        line += QStringLiteral(" hex=") + hexPairs(hex);
    m_recentIo.append(line);
    while (m_recentIo.size() > kRecordLines)
        m_recentIo.removeFirst();
}

void UsbPacketTransport::reportRecent(const QString &reason)
{
    if (!m_log || m_recentIo.isEmpty())
        return;
    m_log(QStringLiteral("[USB I/O diagnosis] %1; last %2 calls:\n%3").arg(reason).arg(m_recentIo.size()).arg(m_recentIo.join(QLatin1Char('\n'))));
}

int UsbPacketTransport::nextIoTimeout()
{
    if (!reconnectWait)
        return ioTimeoutMs;
    const qint64 remaining = reconnectDeadlineMs - m_clock();
    if (remaining > 0)
        return int(qMin<qint64>(remaining, ioTimeoutMs));
    throw UsbUpgrader::IoError(kTimeoutCode, QStringLiteral("Waiting for the USB device to reconnect on the same port reached its real-time limit."), 0);
}

void UsbPacketTransport::start(bool in, int length)
{
    m_tag = m_nextTag++;
    m_directionIn = in;
    m_length = length;
    m_phase = QStringLiteral("CBW");
}

void UsbPacketTransport::writeExact(const QByteArray &data)
{
    m_writeStarted = true;
    const qint64 begin = m_clock();
    int written = 0;
    try {
        const int timeout = nextIoTimeout();
        m_lastIoTimeoutMs = timeout;
        written = m_connection.write(data, timeout);
    } catch (const UsbUpgrader::IoError &error) {
        remember(QStringLiteral("OUT EP02"), int(data.size()), error.transferred, m_clock() - begin,
                 QStringLiteral("error=%1 %2").arg(error.code).arg(error.text()), {});
        reportRecent(QStringLiteral("write failed"));
        throw UsbUpgrader::IoError(error.code, context(error.text()), -1);
    }
    const bool header = data.size() == 16 && data.startsWith("UPGC");
    remember(QStringLiteral("OUT EP02"), int(data.size()), written, m_clock() - begin, QStringLiteral("ok"),
             header ? data : QByteArray());
    if (written != data.size()) {
        reportRecent(QStringLiteral("unexpected write length"));
        throw UpgradeError(context(QStringLiteral("USB short write: %1/%2.").arg(written).arg(data.size())));
    }
}

QByteArray UsbPacketTransport::readExact(int length)
{
    for (;;) {
        const qint64 begin = m_clock();
        QByteArray data;
        try {
            const int timeout = nextIoTimeout();
            m_lastIoTimeoutMs = timeout;
            data = m_connection.read(length, timeout);
        } catch (const UsbUpgrader::IoError &error) {
            const bool framed = error.partial.startsWith("UPGR") || error.partial.startsWith("USBS");
            remember(QStringLiteral("IN EP81"), length, error.transferred, m_clock() - begin,
                     QStringLiteral("error=%1 %2").arg(error.code).arg(error.text()), framed ? error.partial : QByteArray());
            const qint64 remaining = reconnectDeadlineMs - m_clock();
            if (reconnectWait && error.code == kTimeoutCode && error.transferred == 0 && error.partial.isEmpty()
                && remaining > 0) {
                if (m_log)
                    m_log(QStringLiteral("[USB I/O diagnosis] No data read yet after reconnecting; keeping tag=%1, phase=%2 and the current IN, %3 ms left; not resending the CBW.")
                              .arg(m_tag)
                              .arg(m_phase)
                              .arg(remaining));
                continue;
            }
            reportRecent(QStringLiteral("read failed"));
            throw UsbUpgrader::IoError(error.code, context(error.text()), -1);
        }
        const bool framed = (data.startsWith("UPGR") || data.startsWith("USBS")) && data.size() <= 16;
        remember(QStringLiteral("IN EP81"), length, int(data.size()), m_clock() - begin, QStringLiteral("ok"),
                 framed ? data : QByteArray());
        if (data.size() != length) {
            reportRecent(QStringLiteral("unexpected read length"));
            throw UpgradeError(context(QStringLiteral("USB short read: %1/%2.").arg(data.size()).arg(length)));
        }
        return data;
    }
}

void UsbPacketTransport::csw(quint32 tag, bool in, quint32 requested)
{
    m_phase = QStringLiteral("CSW");
    const QByteArray block = readExact(13);
    try {
        HidFraming::validateCsw(block, tag, in ? Direction::In : Direction::Out, requested);
    } catch (const UpgradeError &error) {
        reportRecent(QStringLiteral("CSW check failed"));
        throw UpgradeError(context(error.text()));
    }
}

void UsbPacketTransport::send(const QByteArray &data)
{
    if (data.size() == 16 && data.startsWith("UPGC"))
        m_lastCommand = uchar(data.at(6));
    start(false, int(data.size()));
    writeExact(HidFraming::cbw(m_tag, quint32(data.size()), Direction::Out));
    m_phase = QStringLiteral("DATA");
    writeExact(data);
    csw(m_tag, false, quint32(data.size()));
}

QByteArray UsbPacketTransport::receive(int length)
{
    if (length < 1 || length > 65536)
        throw UpgradeError(QStringLiteral("Invalid read length for the USB transaction."));
    start(true, length);
    writeExact(HidFraming::cbw(m_tag, quint32(length), Direction::In));
    m_phase = QStringLiteral("DATA");
    const QByteArray data = readExact(length);
    try {
        csw(m_tag, true, quint32(length));
    } catch (const UsbUpgrader::IoError &error) {
        if (m_lastCommand != 0x0A)
            throw;
        throw UsbUpgrader::IoError(error.code,
                                   QStringLiteral("%1; DATA=%2 was read before the CSW (command success not yet confirmed).").arg(error.text(), hexPairs(data)), -1);
    }
    return data;
}

QByteArray UsbPacketTransport::receiveRunResponse(bool allowDeviceLeave)
{
    start(true, 16);
    writeExact(HidFraming::cbw(m_tag, 16, Direction::In));
    m_phase = QStringLiteral("DATA");
    const QByteArray data = readExact(16);
    if (!data.startsWith("UPGR") || uchar(data.at(6)) != 0x12 || data.at(7) != 0)
        throw UpgradeError(QStringLiteral("The final UPGR of the USB run component is invalid."));
    try {
        csw(m_tag, true, 16);
    } catch (const UsbUpgrader::IoError &error) {
        if (!allowDeviceLeave || !usbStageTransitionError(error))
            throw;
        deviceLeft = true;
        deviceLeftMessage = error.text();
    }
    return data;
}

void UsbPacketTransport::sendReset(const QByteArray &data)
{
    start(false, int(data.size()));
    writeExact(HidFraming::cbw(m_tag, quint32(data.size()), Direction::Out));
    m_phase = QStringLiteral("DATA");
    writeExact(data);
    try {
        csw(m_tag, false, quint32(data.size()));
    } catch (const UsbUpgrader::IoError &error) {
        if (!usbStageTransitionError(error))
            throw;
        deviceLeft = true;
        deviceLeftMessage = error.text();
    }
}

}
