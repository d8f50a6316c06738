#include "pirrelprotouchreports.h"

#include "devicecontrol/devicecontroller.h"
#include "devicemodels/devicedatasheet.h"
#include "devicemodels/deviceorigintype.h"

#include <QRegularExpression>
#include <QtDebug>

namespace {

quint16 be16(const QByteArray &bytes, int at)
{
    return quint16((quint8(bytes[at]) << 8) | quint8(bytes[at + 1]));
}

quint32 be32(const QByteArray &bytes, int at)
{
    return (quint32(be16(bytes, at)) << 16) | be16(bytes, at + 2);
}

} // namespace

int PirrelProTouchReports::firmwareNumber(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("(\\d+)(?!.*\\d)"),
                                           QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch match = digits.match(text.trimmed());
    bool ok = false;
    const int number = match.hasMatch() ? match.captured(1).toInt(&ok) : -1;
    return ok ? number : -1;
}

bool PirrelProTouchReports::isNewFirmware(const DeviceController *device)
{
    if (!device || DeviceDatasheet::getOriginType(device->modelKey()) != OriginPirrelPro)
        return false;
    int number = firmwareNumber(device->firmwareVersion());
    if (number < 0)
        number = firmwareNumber(device->firmwareVersionDotted());
    return number >= 16;
}

std::optional<TouchGestureRecognizer::InputEvent> PirrelProTouchReports::toInput(const QByteArray &report)
{
    if (report.size() < 14 || !report.startsWith("TP"))
        return std::nullopt;
    const int kind = quint8(report[2]);
    if (kind > 3)
        return std::nullopt;
    const int x = be16(report, 4);
    const int y = be16(report, 6);
    if (x > kMaximumX || y > kMaximumY)
        return std::nullopt;
    const quint32 deviceTime = be32(report, 8);
    m_lastTouchId = be16(report, 12);

    TouchGestureRecognizer::InputEvent input;
    input.type = TouchGestureRecognizer::InputEventType(kind);
    input.position = QPointF(x, y);
    input.touchId = 1;
    switch (input.type) {
    case TouchGestureRecognizer::InputEventType::Pressed:
        input.time = 0;
        m_baseTime = deviceTime;
        m_baseValid = true;
        break;
    case TouchGestureRecognizer::InputEventType::Moved:
        input.time = qint64(deviceTime - m_baseTime);
        break;
    case TouchGestureRecognizer::InputEventType::Released:
        input.time = qint64(deviceTime - m_baseTime);
        m_baseValid = false;
        break;
    case TouchGestureRecognizer::InputEventType::Canceled:
        input.time = m_baseValid ? qint64(deviceTime - m_baseTime) : 0;
        qInfo().noquote() << "[Tolvane Input] Canceled:" << x << y;
        m_baseValid = false;
        break;
    }
    return input;
}
