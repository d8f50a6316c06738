// KXDeviceDisplayWidget: what the view does with the reports of its device besides key events.
#include "deviceview/kxdevicedisplaywidget.h"

#include "common/utilities.h"
#include "devicemodels/devicedatasheet.h"
#include "deviceview/deviceviewmodelgroups.h"
#include "kxlibrary/kxdevice.h"

#include <QRegularExpression>
#include <QTimer>

namespace {

// The last run of decimal digits of a firmware text; -1 when there is none.
int firmwareNumber(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("(\\d+)(?!.*\\d)"),
                                           QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch match = digits.match(text.trimmed());
    bool ok = false;
    const int number = match.hasMatch() ? match.captured(1).toInt(&ok) : -1;
    return ok ? number : -1;
}

// Pirrel Pro pads from firmware 16 on report their strip as touches, like the keyboards.
bool isNewFirmwarePirrelPro(const KXDevice *device)
{
    if (!device || DeviceDatasheet::getOriginType(device->getCurrentDeviceUUID()) != OriginPirrelPro)
        return false;
    int number = firmwareNumber(device->getFirmwareVersion());
    if (number < 0)
        number = firmwareNumber(device->getFirmwareVersionDotted());
    return number >= 16;
}

} // namespace

void KXDeviceDisplayWidget::setTouchBarSchedule(TouchBarKeyCodes::Schedule schedule)
{
    m_touchBarSchedule = std::move(schedule);
    m_touchBarCodes.reset();
}

void KXDeviceDisplayWidget::onDeviceReport(KXDevice *device, const QByteArray &report)
{
    onKeyboardStatusReport(device, report);
    if (!device)
        return;
    const QString model = device->getCurrentDeviceUUID();
    const DeviceOriginType family = DeviceDatasheet::getOriginType(model);
    // Keyboards, the Jorsk card screen and the Grelp calibration read their reports elsewhere.
    if (family == OriginVarnok || family == OriginJorsk || isNewFirmwarePirrelPro(device)
        || model == QLatin1String("Tolvane") || DeviceViewModelGroups::isGrelpFamilyView(model))
        return;
    if (!Utilities::isTouchBarMode(m_modelKey, m_serialNumber))
        return;
    if (!m_touchBarCodes) {
        TouchBarKeyCodes::Schedule schedule = m_touchBarSchedule;
        if (!schedule)
            schedule = [this](int ms, std::function<void()> run) { QTimer::singleShot(ms, this, std::move(run)); };
        m_touchBarCodes = std::make_unique<TouchBarKeyCodes>(
            [this](int event, int code) { emit sigHandleKeyEvents(m_device, event, code); }, schedule);
    }
    m_touchBarCodes->handleReport(report);
}
