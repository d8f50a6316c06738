// Boot logos: the Device page's button (its size group, caption and the Lorva pads' firmware
// gate), the general upload of a still picture or an animated GIF, and the second stage of the
// Mollun keyboard's logo. The rules per model and the records are the device layer's
// (BootLogoModels, BootLogoEncoding); this file asks the user, checks, and hands the records over.
#include "settings/kxsetting_p.h"

#include "capture/kxuploaddialog.h"
#include "common/languageutilities.h"
#include "common/utilities.h"
#include "devicemodels/bootlogoencoding.h"
#include "devicemodels/bootlogomodels.h"
#include "devicemodels/utilities_devicemodels.h"
#include "kxlibrary/custommessagebox.h"
#include "devicecontrol/devicecontroller.h"
#include "kxlibrary/kxgiftool.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QPushButton>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const char kTooLargeLog[] = "数据过大 不能处理 ";
const char kLogoFileName[] = "MollunDev.jpg";
const char kLogoFolderName[] = "MollunDevLogo";

KXSetting::FileChooser &fileChooser()
{
    static KXSetting::FileChooser chooser;
    return chooser;
}

BootLogoEncoder &encoder()
{
    static BootLogoEncoder current = BootLogoEncoder::standard();
    return current;
}

QString &mollunSource()
{
    static QString path;
    return path;
}

QString text(const char *key, const char *defaultText) { return LanguageUtilities::text(key, QString::fromUtf8(defaultText)); }

QString tips() { return text("Tips", "提示"); }

void showInformation(QWidget *parent, const QString &title, const QString &message)
{
    CustomMessageBox::showInformation(LanguageUtilities::instance(), parent, title, message, QMessageBox::Ok,
                                      QMessageBox::NoButton);
}

// The working folder must be a folder of this user, reached without a link, that no one else
// can write into: the picture in it is what goes to the device.
bool isPrivateFolder(const QString &folder)
{
    struct stat status {};
    const QByteArray native = QFile::encodeName(folder);
    if (::lstat(native.constData(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::geteuid())
        return false;
    if ((status.st_mode & 0077) != 0 && ::chmod(native.constData(), 0700) != 0)
        return false;
    return true;
}

} // namespace

void KXSetting::setFileChooser(FileChooser chooser) { fileChooser() = std::move(chooser); }

void KXSetting::setBootLogoEncoder(const BootLogoEncoder &replacement)
{
    BootLogoEncoder merged = BootLogoEncoder::standard();
    if (replacement.pixmapJpeg)
        merged.pixmapJpeg = replacement.pixmapJpeg;
    if (replacement.imageJpeg)
        merged.imageJpeg = replacement.imageJpeg;
    if (replacement.fileRaw)
        merged.fileRaw = replacement.fileRaw;
    if (replacement.gifRaw)
        merged.gifRaw = replacement.gifRaw;
    encoder() = merged;
}

void KXSetting::resetBootLogoEncoder() { encoder() = BootLogoEncoder::standard(); }

QString KXSetting::mollunLogoSource()
{
    return mollunSource().isEmpty() ? QStringLiteral(":/settings/images/MollunDev.jpg") : mollunSource();
}

void KXSetting::setMollunLogoSource(const QString &path) { mollunSource() = path; }

QString KXSetting::mollunLogoFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QLatin1Char('/')
         + QLatin1String(kLogoFolderName);
}

QString KXSetting::mollunLogoCopy() { return mollunLogoFolder() + QLatin1Char('/') + QLatin1String(kLogoFileName); }

void KXSetting::installLogoFollowUp()
{
    KXUploadDialog::setFollowUpStage({[] { return KXSetting::GetInstance() != nullptr; },
                                      [] {
                                          if (KXSetting *window = KXSetting::GetInstance())
                                              window->changedLogoMollun();
                                      }});
}

// ---- The button ----

void KXSetting::refreshBootLogoButton(const QString &modelKey)
{
    const BootLogoButton button = BootLogoModels::button(modelKey);
    d->m_bootLogoHasSize = button.found;
    if (!button.found)
        return;
    const bool keyLogo = QLatin1String(button.captionKey) == QLatin1String("ReplaceBtnBootLogo");
    const QString caption = keyLogo ? text("ReplaceBtnBootLogo", "更换按键logo") : text("ReplaceBootLogo", "更换开机logo");
    d->m_bootLogoButton->setText(caption
                              + text("Resolution", "（分辨率%1*%2）")
                                    .arg(button.size.width())
                                    .arg(button.size.height()));
    d->m_bootLogoButton->setVisible(button.shown);
}

void KXSetting::applyBootLogoFirmwareGate(const QString &modelKey)
{
    if (!BootLogoModels::hasFirmwareGate(modelKey))
        return;
    d->m_bootLogoButton->hide();
    // A button without a size would name none and lead to an upload every picture fails.
    if (!d->m_bootLogoHasSize || !isCurrentDeviceOpen())
        return;
    d->m_bootLogoButton->setVisible(BootLogoModels::firmwareGateOpens(d->m_currentDevice->firmwareVersion()));
}

// ---- Shared steps of both uploads ----
// An upload runs on the GUI thread from the conversion to the hand-over to the device; no
// other thread takes part in these steps, so they take no lock.

namespace {

// Whether the device is there to take a logo; tells the user when it is not.
bool deviceConnectedOrSaid(const QPointer<DeviceController> &device)
{
    if (device && device->isOpen())
        return true;
    CustomMessageBox::showError(LanguageUtilities::instance(), nullptr, tips(),
                                text("MakeSureDeviceConnedted", "请确保设备已连接！"), QMessageBox::Ok,
                                QMessageBox::NoButton);
    return false;
}

void showResolutionMessage(const char *key, const char *defaultText, const QSize &size)
{
    showInformation(nullptr, tips(), text(key, defaultText).arg(size.width()).arg(size.height()));
}

// A conversion that gave nothing: writing an empty record would leave the device without a
// logo while the dialog reports success.
void refuseEmptyPayload(KXSetting *window)
{
    emit window->sigCloseUploadProgressDialog();
    CustomMessageBox::showError(LanguageUtilities::instance(), nullptr, tips(),
                                text("LogoConversionFailed", "图片无法转换为设备所需的格式！"), QMessageBox::Ok,
                                QMessageBox::NoButton);
}

// Refuses a payload the conversion cannot carry; true when it was refused.
bool refusePayload(KXSetting *window, const BootLogoConversion &conversion, const QByteArray &payload)
{
    if (payload.isEmpty()) {
        refuseEmptyPayload(window);
        return true;
    }
    if (conversion.sizeLimit && payload.size() > BootLogoModels::kStillPayloadLimit) {
        emit window->sigPrintLog(QString::fromUtf8(kTooLargeLog));
        emit window->sigCloseUploadProgressDialog();
        CustomMessageBox::showWarning(LanguageUtilities::instance(), nullptr,
                                      LanguageUtilities::text("FileTooLargeTitle", QStringLiteral("File Too Large")),
                                      text("LogoFileSizeWarning", "所选文件处理后数据大小大于 512kb"), QMessageBox::Ok,
                                      QMessageBox::NoButton);
        return true;
    }
    return false;
}

// The still at path converted by its rule; empty when there is no rule or the payload was
// refused (the user told).
QByteArray convertStillOrRefuse(KXSetting *window, const std::optional<BootLogoConversion> &conversion,
                                const QString &path)
{
    const QByteArray payload = conversion ? BootLogoEncoding::convertStill(*conversion, path, encoder()) : QByteArray();
    return refusePayload(window, conversion.value_or(BootLogoConversion()), payload) ? QByteArray() : payload;
}

bool prepareLogoFolder(KXSetting *window)
{
    const QString folder = KXSetting::mollunLogoFolder();
    if (!QDir().mkpath(folder) || !isPrivateFolder(folder)) {
        showInformation(window, KXSetting::tr("Error"), KXSetting::tr("create file error.!"));
        return false;
    }
    return true;
}

// Puts the picture in the working folder in place of what is there; a link in its place is
// removed, never followed.
bool writeLogoCopy(KXSetting *window, const QString &source)
{
    const QString target = KXSetting::mollunLogoCopy();
    const QFileInfo existing(target);
    const bool cleared = !(existing.exists() || existing.isSymLink()) || QFile::remove(target);
    if (!cleared || !QFile::copy(source, target)) {
        showInformation(window, KXSetting::tr("Error"), KXSetting::tr("Failed to copy %1 to\n%2").arg(source, target));
        return false;
    }
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

// The records, then the device's trailing record, as one upload batch.
void sendLogoBatch(DeviceController *device, const QList<ImageStruct> &records, bool wakeFirst)
{
    device->uploadBootLogo(records, wakeFirst);
}

} // namespace

// ---- The general upload ----

void KXSetting::changedLogo()
{
    emit sigSetIsMollunUpLoad(false);
    const QPointer<DeviceController> device = d->m_currentDevice;
    if (!deviceConnectedOrSaid(device))
        return;
    const QString caption = text("SelectFile", "选择文件");
    const QString folder = Utilities::getOpenFilePath();
    const QString model = Utilities::getCurrentDevice();
    const QString serial = Utilities::getCurrentSerialNumber();
    const QString firmware = device->firmwareVersion();
    const QString filter = QString::fromLatin1(BootLogoModels::canUploadGif(model, firmware)
                                                   ? "%1 ( *.jpg *.jpeg *.png *.gif )"
                                                   : "%1 ( *.jpg *.jpeg *.png )")
                               .arg(text("Image", "图像"));
    const QString path = fileChooser() ? fileChooser()(this, caption, folder, filter)
                                       : QFileDialog::getOpenFileName(this, caption, folder, filter);
    // The dialog ran the event loop: the device may have gone meanwhile.
    if (path.isEmpty() || !device)
        return;
    Utilities::saveOpenFilePath(QFileInfo(path).absolutePath());
    if (Utilities::isSupportDisplayLogoAfterUpload(model))
        device->setUploadingLogo(true, true);
    device->resetDisplay();

    const QSize target = BootLogoModels::uploadSize(model);
    // Read afresh (not through the pixmap cache, which may still hold an earlier file of that name).
    const QImage picture(path);
    const bool animated = QFileInfo(path).suffix() == QLatin1String("gif")
                       && BootLogoModels::canUploadGif(model, device->firmwareVersion());
    if (animated)
        uploadAnimatedLogo(device, path, picture.size(), target, model, serial);
    else
        uploadStillLogo(device, path, picture.size(), model, serial);
}

void KXSetting::uploadStillLogo(DeviceController *device, const QString &path, const QSize &pictureSize,
                                const QString &model, const QString &serial)
{
    // The logo faces the way the key images do on this device.
    const int rotation = BootLogoModels::deviceRotation(model, serial);
    const QSize target = BootLogoModels::uploadSize(model, rotation);
    if (pictureSize != target) {
        showResolutionMessage("MakeSureImageResolutionIs", "请确保图像分辨率为%1*%2！", target);
        if (d->m_currentDevice == device)
            device->setUploadingLogo(false, false);
        return;
    }
    emit sigShowUploadProgressDialog(model, serial);
    const std::optional<BootLogoConversion> conversion = BootLogoModels::uploadConversion(model, rotation);
    const QByteArray payload = convertStillOrRefuse(this, conversion, path);
    if (payload.isEmpty())
        return;
    if (conversion->keepsCopy && BootLogoModels::keepsLogoCopy(device->modelKey())
        && !(prepareLogoFolder(this) && writeLogoCopy(this, path))) {
        emit sigCloseUploadProgressDialog();
        return;
    }
    sendLogoBatch(device, {BootLogoEncoding::stillRecord(*conversion, payload)}, false);
}

void KXSetting::uploadAnimatedLogo(DeviceController *device, const QString &path, const QSize &pictureSize,
                                   const QSize &target, const QString &model, const QString &serial)
{
    const QPointer<DeviceController> guard = device;
    const auto refuse = [&](const QString &message) {
        showInformation(nullptr, tips(), message);
        if (guard)
            guard->setUploadingLogo(false, false);
    };
    if (pictureSize.width() > target.width() || pictureSize.height() > target.height()) {
        refuse(text("MakeSureImageResolutionLessThanOrEqualTo", "请确保动图分辨率小于等于%1*%2！")
                   .arg(target.width())
                   .arg(target.height()));
        return;
    }
    const bool perFrame = BootLogoModels::takesFramesOneByOne(device->firmwareVersion());
    if (perFrame && QFileInfo(path).size() > BootLogoModels::kFrameGifFileLimit) {
        // The size named is the one checked.
        refuse(text("FileSizeExceededLimitSize", "文件大小已超过限制大小！") + QStringLiteral("3MB"));
        return;
    }
    int frames = KXGIFTool::frameCount(path);
    const bool pad = pictureSize.width() < target.width() || pictureSize.height() < target.height();
    if (!perFrame && frames > BootLogoModels::kAnimationFrameLimit) {
        frames = BootLogoModels::kAnimationFrameLimit;
        showInformation(nullptr, tips(),
                        text("GifFrameNumberToolTips", "动图帧数大于%1帧，可能无法达到预期的显示效果")
                            .arg(BootLogoModels::kAnimationFrameLimit));
        if (!guard)
            return;
    }
    emit sigShowUploadProgressDialog(model, serial);
    const auto shown = [&](const QImage &frame) { return pad ? BootLogoEncoding::padFrame(frame, target) : frame; };

    QList<ImageStruct> records;
    bool empty = frames == 0;
    if (perFrame) {
        // Each frame is encoded as it is decoded: a long animation never sits in memory whole.
        const qint64 budget = frames > 0 ? BootLogoModels::kFrameGifFileLimit / frames : 0;
        qint32 total = 0;
        KXGIFTool::forEachFrame(path, frames, [&](const QImage &frame, int index) {
            const QByteArray payload = BootLogoEncoding::encodeFrame(shown(frame), budget, encoder());
            empty = empty || payload.isEmpty();
            records.append(BootLogoEncoding::frameRecord(index + 1, frames, payload));
            total += qint32(payload.size());
            return !empty;
        });
        if (!records.isEmpty())
            records.last().flag = true; // the last frame read, should the file hold fewer
        if (!empty)
            emit device->sigUploadSteps(total);
    } else {
        QList<QImage> decoded;
        KXGIFTool::forEachFrame(path, frames, [&](const QImage &frame, int) {
            decoded.append(shown(frame));
            return true;
        });
        int count = frames;
        const QByteArray payload = BootLogoEncoding::animationPayload(decoded, count, encoder());
        empty = empty || payload.isEmpty();
        records.append(BootLogoEncoding::animationRecord(payload));
        if (!empty && BootLogoModels::keepsLogoCopy(device->modelKey()))
            emit sigSetIsMollunUpLoad(true);
    }
    if (empty) {
        refuseEmptyPayload(this);
        return;
    }
    sendLogoBatch(device, records, false);
}

// ---- The Mollun keyboard's second stage ----

void KXSetting::changedLogoMollun()
{
    emit sigSetIsMollunUpLoad(false);
    const QPointer<DeviceController> device = d->m_currentDevice;
    if (!deviceConnectedOrSaid(device))
        return;
    // The shipped picture is copied afresh each time: an earlier still upload may have left
    // the user's own picture in the working copy.
    if (!prepareLogoFolder(this) || !writeLogoCopy(this, mollunLogoSource()) || !device)
        return;
    const QString copy = mollunLogoCopy();
    const QString model = Utilities::getCurrentDevice();
    const QString serial = Utilities::getCurrentSerialNumber();
    Utilities::saveOpenFilePath(mollunLogoFolder());
    if (Utilities::isSupportDisplayLogoAfterUpload(model))
        device->setUploadingLogo(true, true);
    device->resetDisplay();

    const QSize target = BootLogoModels::secondStageSize(model);
    if (QImage(copy).size() != target) {
        showResolutionMessage("MakeSureImageResolutionIs", "请确保图像分辨率为%1*%2！", target);
        if (device)
            device->setUploadingLogo(false, false);
        return;
    }
    emit sigShowUploadProgressDialog(model, serial);
    const std::optional<BootLogoConversion> conversion = BootLogoModels::secondStageConversion(model);
    const QByteArray payload = convertStillOrRefuse(this, conversion, copy);
    if (payload.isEmpty())
        return;
    sendLogoBatch(device, {BootLogoEncoding::stillRecord(*conversion, payload)}, true);
}
