#include "keyimagesize.h"

#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "devicemodels/devicefirmwareflags.h"
#include "devicemodels/devicemodelrecord.h"

namespace {

QSize square(int side) { return {side, side}; }

} // namespace

QSize KeyImageSize::forKey(const QString &modelKey, const QString &controller, const QSize &widgetSize,
                           int stripFlag, const QString &serialNumber)
{
    const bool onStrip = stripFlag != 0;
    const bool information = controller == QLatin1String("Information");
    switch (DeviceModelRecords::of(modelKey).imageSize) {
    case KeyImageSizeRule::VelkorLargeIcon:
        return Utilities::useLargeIcon() ? square(126) : square(100);
    case KeyImageSizeRule::PirrelKnobsAndStrip:
        if (controller == QLatin1String("Knob"))
            return onStrip ? QSize(200, 112) : QSize(176, 112);
        if (onStrip && controller == QLatin1String("Keypad"))
            return widgetSize * 2;
        return square(112);
    case KeyImageSizeRule::TolvaneScreen:
        return {widgetSize.width() == 186 ? 560 : widgetSize.width() * 3, widgetSize.height() * 3};
    case KeyImageSizeRule::FendolSquare64:
        return square(64);
    case KeyImageSizeRule::Square100:
    case KeyImageSizeRule::ClassicSquare100:
        return square(100);
    case KeyImageSizeRule::DumbreSquare60:
        return square(60);
    case KeyImageSizeRule::VelkorS85:
        return information ? square(80) : square(85);
    case KeyImageSizeRule::Treggo96:
        return information ? square(80) : square(96);
    case KeyImageSizeRule::VelkorSV3Square96:
        return square(96);
    case KeyImageSizeRule::LorvaSquare96:
        return widgetSize == QSize(36, 36) ? square(80) : square(96);
    case KeyImageSizeRule::TebbinSquare60:
        return square(60);
    case KeyImageSizeRule::TebbinV25Square64:
        return square(64);
    case KeyImageSizeRule::KelmotSquare70:
        return square(70);
    case KeyImageSizeRule::TazmerSquare80:
        return square(80);
    case KeyImageSizeRule::BrodvakSquare74:
        return square(74);
    case KeyImageSizeRule::DunvelByFirmware:
        return DeviceFirmwareFlags::instance().isNewFirmware(modelKey, serialNumber) ? square(64) : square(70);
    case KeyImageSizeRule::HadrixKeyPad96:
        return square(96);
    case KeyImageSizeRule::JorskStrip:
        if ((controller == QLatin1String("Keypad") && onStrip) || controller == QLatin1String("Card"))
            return widgetSize * 3;
        return square(96);
    case KeyImageSizeRule::Default96:
        break;
    }
    return square(96);
}
