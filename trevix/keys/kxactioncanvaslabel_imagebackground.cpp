// Removing a device's background picture or video: the view's decoders are stopped, every
// copy of the background is blanked, the background files and their entries are removed
// (DeviceBackgroundEntries), and after a short delay the device is told to clear it.
#include "keys/kxactioncanvaslabel.h"

#include "common/languageutilities.h"
#include "keys/keydeviceoutput.h"
#include "keys/keyimagecomposer.h"
#include "keys/kxactioncanvaslabel_p.h"
#include "keys/screendevicewidget.h"

#include <QMessageBox>
#include <QTimer>

#include "devicemodels/devicedatasheet.h"
#include "devicemodels/devicemodelrecord.h"
#include "keyimages/devicebackgroundentries.h"
#include "keyimages/keybackgroundhost.h"
#include "keyimages/keyimagemodellists.h"
#include "devicecontrol/devicecontroller.h"


namespace {

bool sceneForm(const QString &model, bool cap)
{
    static const QStringList models = DeviceModelRecords::keysListed(ModelList::SceneFormBackgrounds);
    const int family = DeviceDatasheet::getOriginType(model);
    return models.contains(model) || family == OriginTazmer || family == OriginTolvane || (cap && family == OriginJorsk);
}

} // namespace

void KXActionCanvasLabel::setBackgroundPreviews(const QPixmap &top, const QPixmap &bottom)
{
    d->model.image().setBackgroundPreviews(top, bottom);
    // The previews are what the key paints its shares of the screen and the knob row from.
    d->backgroundPicture = top;
    d->knobBackgroundPicture = bottom;
}

QString KXActionCanvasLabel::getDeviceUUIDAndSerialNumber() const
{
    return d->model.output().deviceGroup(d->thisSerialNumber);
}

void KXActionCanvasLabel::ClearLoactionImage() { clearBackground(false); }

void KXActionCanvasLabel::ClearCapImage() { clearBackground(true); }

void KXActionCanvasLabel::clearBackground(bool cap)
{
    KeyBackgroundHost *host = getCurrentDevice() ? dynamic_cast<KeyBackgroundHost *>(getCurrentDevice()->deviceOwner()) : nullptr;
    if (!host) {
        if (!cap)
            QMessageBox::information(this, LanguageUtilities::text("ErrorTitle", QStringLiteral("ERROR")),
                                     LanguageUtilities::text("CaptureWindowNotMade", QStringLiteral("Cant not Create CapWindow")),
                                     QMessageBox::Ok);
        return;
    }
    const QString model = getCurrentDeviceUUID();
    host->stopBackgroundVideo();
    for (KXActionCanvasLabel *other : host->backgroundKeys()) {
        if (!other)
            continue;
        other->d->model.image().clearBackgroundPreviews();
        other->d->backgroundPicture = QPixmap();
        other->update();
        other->d->knobBackgroundPicture = QPixmap();
        other->update();
    }
    host->clearWidgetBackgrounds(cap);
    // The card strip and the background area widget take their own null picture.
    if (ScreenDeviceWidget *cards = ScreenDeviceWidget::of(d->managementWidget.data()))
        cards->setWidgetBackgroundImage(QImage());
    const bool blankArea = cap ? KeyImageModelLists::isGrelpScreen(model) : !KeyImageModelLists::isTazmerList(model);
    if (ScreenDeviceWidget *area = ScreenDeviceWidget::of(parentWidget()); blankArea && area)
        area->clearBackgroundImage();

    const QString serial = cap ? d->thisSerialNumber : host->viewSerialNumber();
    if (sceneForm(model, cap))
        DeviceBackgroundEntries::clearSceneForm(model, serial);
    else
        DeviceBackgroundEntries::clearSettingsForm(model, serial);
    if (cap && KeyImageModelLists::isGrelpScreen(model))
        host->deleteInteractiveBackground();

    QPointer<DeviceController> device = getCurrentDevice();
    QObject *context = host->backgroundContext();
    QTimer::singleShot(KeyDeviceOutput::backgroundClearDelay(cap), Qt::PreciseTimer, context,
                       [host, device] { host->sendClearBackground(2, device.data()); });
    if (cap && host->viewWidget())
        host->viewWidget()->update();
}
