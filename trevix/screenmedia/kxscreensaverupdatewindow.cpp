/*
 * Sends a picture to the bound device as one of its screensaver pictures. Showing the window joins
 * the device's upload signals and clears the form; startUpload then reads path and position, finds
 * the device's rule through ruleFor, converts the picture and queues it. The return of startUpload
 * ends only the handover: progress, finish and errors come later through the upload slots, which
 * pass them to the form. Closing undoes the binding, so a device has to be set again before the
 * next show.
 */
#include "screenmedia/kxscreensaverupdatewindow.h"

#include "capture/uploadsignals.h"
#include "common/languageutilities.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "devicemodels/devicedatasheet.h"
#include "devicemodels/devicefirmwareflags.h"
#include "devicemodels/devicemodelrecord.h"
#include "kxlibrary/dataformatconversion.h"
#include "devicecontrol/devicecontroller.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QTransform>

QImage rotateAndSaveImage(const QImage &image, float angle)
{
    if (image.isNull())
        return QImage();
    return image.transformed(QTransform().rotate(angle, Qt::ZAxis), Qt::FastTransformation);
}

// The order of the tests decides. A model in ScreenVideoPads gets the JPEG rule even if a later
// test would match it too. A model that passes none of them gets known = false and an empty size,
// so callers must check known before they use sourceSize.
KXScreensaverUpdateWindow::ModelRule KXScreensaverUpdateWindow::ruleFor(const QString &modelKey)
{
    const DeviceModelRecord &record = DeviceModelRecords::of(modelKey);
    if (record.isListed(ModelList::ScreenVideoPads))
        return {true, QSize(320, 240), true};
    if (DeviceDatasheet::getOriginType(modelKey) == OriginObrech || record.isListed(ModelList::SmallScreensaverPads))
        return {true, QSize(320, 240), false};
    if (record.takesScreensavers())
        return {true, record.screensaverSize(), false};
    return {};
}

KXScreensaverUpdateWindow::KXScreensaverUpdateWindow(QWidget *parent)
    : QWidget(parent), m_form(this, {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")})
{
    connect(m_form.chooseButton, &QPushButton::clicked, this, &KXScreensaverUpdateWindow::selectScreensaver);
    connect(m_form.uploadButton, &QPushButton::clicked, this, &KXScreensaverUpdateWindow::startUpload);
}

void KXScreensaverUpdateWindow::setCurrentDevice(DeviceController *device)
{
    // Binding alone joins no signals; showEvent does that from m_device.
    m_device = device;
}

void KXScreensaverUpdateWindow::setScreensaverPath(const QString &path)
{
    // Set this and the position after the window is shown, since showEvent empties the path and
    // puts the position back to the first entry.
    m_form.pathEdit->setText(path);
}

void KXScreensaverUpdateWindow::setPosition(int index)
{
    m_form.positionBox->setCurrentIndex(index);
}

void KXScreensaverUpdateWindow::selectScreensaver()
{
    m_form.choosePath(this, QStringLiteral("%1 ( *.jpg *.jpeg *.png )").arg(LanguageUtilities::text("Image", "图像")));
}

bool KXScreensaverUpdateWindow::startUpload()
{
    const QString path = m_form.pathEdit->text();
    // The box counts from 0 and the device slots from 1: the entry "3" has index 2 and is sent as
    // keyIndex 3.
    const int position = m_form.positionBox->currentIndex() + 1;
    m_form.clearProgress();
    if (path.isEmpty()) {
        ScreensaverWindowForm::refuseEmptyPath();
        return false;
    }
    DeviceController *device = m_device.data();
    if (!device) {
        ScreensaverWindowForm::refuseDevice();
        return false;
    }
    // The device that receives the picture decides its rules, not the model selected in the
    // main window.
    const QString model = device->modelKey();
    const ModelRule rule = ruleFor(model);
    const bool newFirmware = DeviceFirmwareFlags::instance().isNewFirmware(model, device->serialNumber());
    if (!device->isOpen() || !rule.known) {
        ScreensaverWindowForm::refuseDevice();
        return false;
    }
    QByteArray payload;
    if (rule.jpegWithNewFirmware && newFirmware) {
        // The quarter turn swaps the sides, so a 320 x 240 picture must now measure 240 x 320,
        // hence the transposed comparison. An unreadable file gives a null image, whose size
        // matches no rule, and is refused here as well.
        const QImage turned = rotateAndSaveImage(QImage(path), -90.0f);
        if (turned.size() != rule.sourceSize.transposed()) {
            ScreensaverWindowForm::refuseResolution(rule.sourceSize);
            return false;
        }
        payload = DataFormatConversion::QImageToQByteArray(turned, "JPG", 100, false, 0.0, false, false);
    } else {
        if (QPixmap(path).size() != rule.sourceSize) {
            ScreensaverWindowForm::refuseResolution(rule.sourceSize);
            return false;
        }
        payload = DataFormatConversion::imageToBin(path, QImage::Format_RGB16, true, 90.0, false, false);
    }
    // A conversion that yields no bytes is answered with the resolution message too, and nothing
    // is queued.
    if (payload.isEmpty()) {
        ScreensaverWindowForm::refuseResolution(rule.sourceSize);
        return false;
    }

    ImageStruct picture;
    picture.command = ImageStructCommand::Screensaver;
    picture.flag = false;
    picture.keyIndex = position;
    picture.payload = payload;
    device->uploadMedia({picture});
    return true;
}

void KXScreensaverUpdateWindow::exceededLogoSizeLimit() { m_form.exceededLogoSizeLimit(); }
void KXScreensaverUpdateWindow::setMaxProgressSize(int size) { m_form.setMaxProgressSize(size); }
void KXScreensaverUpdateWindow::updateUploadProgress(int progress) { m_form.updateUploadProgress(progress); }
void KXScreensaverUpdateWindow::uploadFinished() { m_form.uploadFinished(); }
void KXScreensaverUpdateWindow::uploadError(const QString &errorString) { m_form.uploadError(errorString); }

void KXScreensaverUpdateWindow::connectSignals(DeviceController *device)
{
    // A repeated show with the same device must not connect twice, or each progress step would
    // arrive twice.
    if (m_connectedDevice == device)
        return;
    disconnectSignals();
    if (!device)
        return;
    UploadSignals::follow(device, this);
    m_connectedDevice = device;
}

void KXScreensaverUpdateWindow::disconnectSignals()
{
    if (m_connectedDevice)
        UploadSignals::unfollow(m_connectedDevice.data(), this);
    m_connectedDevice = nullptr;
}

// Connected only to a device that is there: a window first shown unbound still follows the
// device it is bound to later.
void KXScreensaverUpdateWindow::showEvent(QShowEvent *event)
{
    connectSignals(m_device.data());
    m_form.resetForShow();
    QWidget::showEvent(event);
}

void KXScreensaverUpdateWindow::closeEvent(QCloseEvent *event)
{
    // The queue is dropped before m_device is cleared, because the pointer is needed for the call.
    if (m_form.transferUnfinished() && m_device)
        m_device->dropQueuedWrites();
    disconnectSignals();
    m_device = nullptr;
    QWidget::closeEvent(event);
}
