#include "deviceview/striptouchreports.h"

#include <QtEndian>
#include <QtGlobal>

std::optional<StripTouchInput> StripTouchReports::read(const QByteArray &report)
{
    if (report.size() < 14 || !report.startsWith("TP"))
        return std::nullopt;
    const auto *bytes = reinterpret_cast<const uchar *>(report.constData());
    const int kind = bytes[2];
    if (kind > StripTouchInput::Cancelled)
        return std::nullopt;
    const int x = qFromBigEndian<quint16>(bytes + 4);
    const int y = qFromBigEndian<quint16>(bytes + 6);
    const quint32 deviceTime = qFromBigEndian<quint32>(bytes + 8);
    if (x > m_last.width() || y > m_last.height())
        return std::nullopt;
    m_lastIdentifier = qFromBigEndian<quint16>(bytes + 12);

    StripTouchInput input;
    input.kind = StripTouchInput::Kind(kind);
    input.point = QPointF(x, y);
    // The device clock wraps; the unsigned difference stays right across the wrap.
    switch (input.kind) {
    case StripTouchInput::Pressed:
        m_baseTime = deviceTime;
        m_baseValid = true;
        input.timeMs = 0;
        break;
    case StripTouchInput::Moved:
        input.timeMs = qint64(quint32(deviceTime - m_baseTime));
        break;
    case StripTouchInput::Released:
        input.timeMs = qint64(quint32(deviceTime - m_baseTime));
        m_baseValid = false;
        break;
    case StripTouchInput::Cancelled:
        input.timeMs = m_baseValid ? qint64(quint32(deviceTime - m_baseTime)) : 0;
        m_baseValid = false;
        break;
    }
    return input;
}
