// KXDeviceDisplayWidget: recognising the reports a device sends besides key events
// (configuration reports, replies for the keyboard's web page, DunvelV3 touch reports).
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/kxdevicedisplaywidget_p.h"

#include "common/utilities.h"
#include "devicemodels/drivers/devicereports.h"

namespace {

// Tells which kind of report a block of bytes is, mostly by asking DeviceReports. isSendWeb keeps
// a count between calls, so it must see each report once and in order of arrival. The DunvelV3
// checks depend on the stored "Direction" setting as well as on the bytes.
quint16 bigEndianAt(const QByteArray &data, int offset)
{
    // The quint8 casts keep bytes from 0x80 up from turning negative. Bytes 0x01 0x2C give 256 +
    // 44 = 300. The caller must make sure that offset + 1 is inside the data.
    return quint16((quint8(data.at(offset)) << 8) | quint8(data.at(offset + 1)));
}

} // namespace

bool KXDeviceDisplayWidget::hasHeader(QByteArray data, int maxBytes)
{
    return DeviceReports::isConfigurationReport(data, maxBytes);
}

bool KXDeviceDisplayWidget::isSendWeb(const QByteArray &data)
{
    if (d->m_webContinuation > 0) {
        --d->m_webContinuation;
        return true;
    }
    const std::optional<int> following = DeviceReports::webReply(data);
    // The value is how many further reports belong to this reply. With 2, the next two calls
    // return true without looking at their data.
    d->m_webContinuation = following.value_or(0);
    return following.has_value();
}

QMap<QString, QString> KXDeviceDisplayWidget::parseSingleLineDevCfg(const QString &line)
{
    return DeviceReports::configurationLine(line);
}

bool KXDeviceDisplayWidget::hasHeader_DunvelV3(QByteArray data, int maxBytes)
{
    return DeviceReports::hasScreenClickSignature(data, maxBytes);
}

bool KXDeviceDisplayWidget::isInside_DunvelV3(QByteArray data)
{
    // The last byte read below is number 15, the low half of y.
    if (data.size() < 16)
        return false;
    const int x = bigEndianAt(data, 12);
    const int y = bigEndianAt(data, 14);
    const QString key = QStringLiteral("Direction");
    const bool stored = Utilities::containsSettingsValue(key);
    const int direction = stored ? Utilities::settingsValue(key).toInt() : 0;
    // Direction 1 takes the corner with x from 173 and y up to 67. Direction 0 or no setting takes
    // x up to 67 and y from 253, and another stored value matches nowhere.
    if (stored && direction == 1)
        return x >= 173 && y <= 67;
    if (stored && direction != 0)
        return false;
    return x <= 67 && y >= 253;
}

bool KXDeviceDisplayWidget::isDunvelV3_left()
{
    const QString key = QStringLiteral("Direction");
    return !(Utilities::containsSettingsValue(key) && Utilities::settingsValue(key).toInt() == 1);
}
