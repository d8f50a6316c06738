// The icon preview's picture sources: the file dialog, drops, the primary screen grab, files
// by suffix, animated pictures, and loadPixmap, where every still picture ends.
#include "inputwidgets/kxactionpropertyinspectorlabel.h"
#include "devicecontrol/devicecontroller.h"

#include "appearance/imagecropperdialog.h"
#include "common/languageutilities.h"
#include "common/utilities.h"
#include "devicemodels/devicedatasheet.h"
#include "devicemodels/devicemodelrecord.h"
#include "devicemodels/utilities_devicemodels.h"
#include "keys/kxactioncanvaslabel.h"
#include "keys/keyactionsettings.h"
#include "keys/keymodel.h"
#include "devicecontrol/devicecontroller.h"
#include "scenes/kxprofilemanager.h"

#include <QBuffer>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QMimeData>
#include <QMovie>
#include <QPainter>
#include "common/checkedsavefile.h"
#include <QScreen>
#include <QUrl>
#include <QtMath>

namespace {

// Takes a picture from a file, a drop or the screen, stores it in the Images folder of the key's
// scene and sets it on the key. Dialog and drop meet in takeChosenFile, which sends SVG files to
// loadCustomImage, animated names to loadMotionGraph and other pictures through the cropper to
// loadPixmap. Still pictures are re-encoded by storePixmap, while animated files are copied
// unchanged. Both ways check the limits first, write the file next and call the key's setImage
// last, so a refusal or failed write leaves the key's image alone. The bound key may be null at
// any time and is tested before it is used.
const QString kKnobGroup = QStringLiteral("com.quenby.trevix.system.KnobOperatingGroup");
const QString kToggle = QStringLiteral("com.quenby.trevix.multiactions.toggle");
const QString kTrigger = QStringLiteral("com.quenby.trevix.multiactions.ActionTrigger");
const QString kWheel = QStringLiteral("com.quenby.trevix.multiactions.ActionWheel");
const QString kCarousel = QStringLiteral("com.quenby.trevix.multiactions.LunBo");
const QString kPageChange = QStringLiteral("com.quenby.trevix.page.change");
// Held as UTF-8 bytes, so it has to go through QString::fromUtf8 before it is logged.
const char kEmptyPicture[] = "自定义图标数据不能为空！";

// dragEnterEvent looks up a file's suffix in these lists, which differ by gif and webp.
// selectIconFromFile spells the same suffixes out in its dialog filters, so a new format has to be
// added in both places.
const QString kPatternsWithMotion =
    QStringLiteral("*.jpg *.jpeg *.png *.bmp *.xpm *.ico *.icns *.tiff *.svg *.gif *.webp *.mbg");
const QString kPatternsStill = QStringLiteral("*.jpg *.jpeg *.png *.bmp *.xpm *.ico *.icns *.tiff *.svg *.mbg");

// Empty until setFileChooser fills it; while it is empty, selectIconFromFile opens the ordinary
// QFileDialog.
KXActionPropertyInspectorLabel::FileChooser &fileChooser()
{
    static KXActionPropertyInspectorLabel::FileChooser chooser;
    return chooser;
}

bool isAnimatedName(const QString &path)
{
    // Compared case-sensitively: a ".GIF" is taken as a still picture.
    return path.endsWith(QLatin1String(".gif")) || path.endsWith(QLatin1String(".mbg"))
        || path.endsWith(QLatin1String(".webp"));
}

// The device families whose knobs get a library icon set on a transparent margin in storePixmap.
bool isKnobFamily(int family)
{
    return family == DeviceOriginType::OriginPirrel || family == DeviceOriginType::OriginPirrelPro;
}

// Writes the picture whole or not at all: a failed write leaves no half file behind.
bool savePicture(const QImage &image, const QString &path, const QString &format)
{
    CheckedSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QImageWriter writer(&file, format.toLatin1());
    writer.setQuality(100);
    if (!writer.write(image)) {
        // An encoder can fail after part of the data is written, so the save is cancelled rather
        // than committed.
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// A file no source may take: missing, empty or larger than the picture limit.
bool isPictureFileTooLarge(const QString &path)
{
    const QFileInfo info(path);
    // The limit itself is still allowed: a file of exactly kMaxPictureBytes passes.
    return info.size() > KXActionPropertyInspectorLabel::kMaxPictureBytes;
}

} // namespace

void KXActionPropertyInspectorLabel::setFileChooser(FileChooser chooser) { fileChooser() = std::move(chooser); }

// The device comes from Utilities, the firmware version from the bound key's controller. With no
// key or no controller the version is passed as an empty text.
bool KXActionPropertyInspectorLabel::motionGraphsSupported() const
{
    KXActionCanvasLabel *key = actionCanvasLabel.data();
    DeviceController *controller = key ? static_cast<const DeviceViewSceneKey &>(*key).getCurrentDevice() : nullptr;
    return Utilities::isSupportMotionGraphDevices(Utilities::getCurrentDevice(),
                                                  controller ? controller->firmwareVersion() : QString());
}

// The way in for pictures without a name prefix. Website icons call storePixmap directly with
// "website-", which isWebsiteIconName later looks for in the file name.
void KXActionPropertyInspectorLabel::loadPixmap(const QPixmap &pixmap, const QString &format, bool isIconLibrary)
{
    storePixmap(pixmap, format, isIconLibrary, QString());
}

// The checks run from cheap to costly and each one returns with the key unchanged. Once the file
// is written, the rest decides which part of the key gets the name: the key itself, its selected
// item, or the item a website icon was requested for.
void KXActionPropertyInspectorLabel::storePixmap(const QPixmap &pixmap, const QString &format, bool isIconLibrary,
                                                 const QString &namePrefix)
{
    // Callers pass failed loads straight on and rely on this test; a null pixmap measures 0 by 0
    // and would get past the side limit below.
    if (pixmap.isNull()) {
        qCritical().noquote() << QString::fromUtf8(kEmptyPicture);
        return;
    }
    if (pixmap.width() > kMaxPictureSide || pixmap.height() > kMaxPictureSide) {
        qWarning().noquote() << "Icon picture refused: larger than" << kMaxPictureSide << "pixels a side ("
                             << pixmap.width() << "x" << pixmap.height() << ")";
        return;
    }
    KXActionCanvasLabel *key = actionCanvasLabel.data();
    if (!key)
        return;
    const QString sceneFolder = static_cast<const DeviceViewSceneKey &>(*key).getCurrentProfilePath();
    if (sceneFolder.isEmpty()) {
        qWarning() << "Icon picture refused: the key has no scene folder";
        return;
    }
    const QString imagesFolder = sceneFolder + QStringLiteral("/Images");
    QDir().mkpath(imagesFolder);
    // The prefix goes in front of the generated name, and the format serves both that name and the
    // encoder in savePicture.
    const QString name = namePrefix + KXProfileManager::instance()->getCustomImagesName(sceneFolder, format);
    const QString path = QDir::toNativeSeparators(imagesFolder + QLatin1Char('/') + name);

    const QString model = key->getCurrentDeviceUUID();
    const int family = DeviceDatasheet::getOriginType(model);
    const bool knob = key->getController() == QLatin1String("Knob");
    QImage written = pixmap.toImage();
    if (isIconLibrary && knob && isKnobFamily(family)) {
        // A library icon on a wide knob: centred on a transparent margin of the knob's size.
        const QSize size = Utilities::getDeviceSize(model, key->getController(), this->size(), 0);
        if (size.isValid() && !size.isEmpty()) {
            QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
            canvas.fill(Qt::transparent);
            // On a 400 by 100 knob the side is 100: a 256 by 128 icon becomes 100 by 50 and is
            // drawn at x = (400 - 100) / 2 = 150, y = (100 - 50) / 2 = 25.
            const int side = qMin(size.width(), size.height());
            const QImage fitted = written.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            QPainter painter(&canvas);
            painter.drawImage((size.width() - fitted.width()) / 2, (size.height() - fitted.height()) / 2, fitted);
            // Ended before the canvas is assigned, so the image is no longer being painted on when
            // written shares its data.
            painter.end();
            written = canvas;
        }
    }
    // The key's setImage deletes the picture it replaces: it may only run once the new one
    // is safely on disk.
    if (!savePicture(written, path, format)) {
        qWarning().noquote() << "Icon picture not stored, the key keeps its image: cannot write" << path;
        return;
    }

    const ActionData action = key->getActionData();
    if (action.UUID == kPageChange && knob
        && DeviceModelRecords::of(model).sharesPageChangeKnob()) {
        // A page-change knob shows on every page: each page's scene gets the picture.
        for (const QString &page : KXProfileManager::instance()->getAllPageKXProfilePaths()) {
            // Each page gets the file under the same name, so that name can be found in every
            // page's own Images folder. A page that cannot be written is logged and skipped, and
            // the key still takes the picture.
            const QString pageImages = page + QStringLiteral("/Images");
            if (!QDir(pageImages).exists())
                QDir().mkpath(pageImages);
            const QString pagePath = QDir::toNativeSeparators(pageImages + QLatin1Char('/') + name);
            if (pagePath != path && !savePicture(pixmap.toImage(), pagePath, format))
                qWarning().noquote() << "Icon picture not copied to the page" << page;
        }
    }

    const QString type = key->getThisActionUUID();
    // These actions hold several items with an image each, so the item in question has to be
    // settled before setImage runs.
    const bool perItem = type == kKnobGroup || type == kToggle || type == kTrigger || type == kWheel || type == kCarousel;
    if (perItem) {
        // -1 means that no particular item is waiting for a website icon, and the picture goes to
        // the current selection.
        if (key->webIconItemIndex == -1) {
            key->setImage(name);
            if (key->model().settings().selectedItem() == -1) {
                key->updateThisPixmap();
                setPixmap(key->pixmap());
            } else {
                // With an item selected the preview shows that item's image instead of the pixmap
                // of the key as a whole.
                setPixmap(QPixmap::fromImage(key->getThisImage(false)));
            }
            key->sendThisPixmap();
        } else {
            // The user may have moved on while the website icon was fetched. If it was requested
            // for item 2 and item 0 is now selected, the selection goes to 2, setImage and
            // sendThisPixmap run, and it returns to 0. Clearing webIconItemIndex afterwards keeps
            // the next picture from landing on item 2.
            const int selected = key->model().settings().selectedItem();
            static_cast<DeviceViewSceneKey &>(*key).setSelectedItemIndex(key->webIconItemIndex);
            key->setImage(name);
            key->sendThisPixmap();
            static_cast<DeviceViewSceneKey &>(*key).setSelectedItemIndex(selected);
            key->webIconItemIndex = -1;
        }
        return;
    }
    key->setImage(name);
    key->updateThisPixmap();
    // The preview copies the key's pixmap, so this has to follow updateThisPixmap or it would show
    // the previous picture.
    setPixmap(key->pixmap());
    key->sendThisPixmap();
}

// The file is copied byte for byte under a new name with its own suffix, since re-encoding through
// QImage would keep a single frame.
void KXActionPropertyInspectorLabel::loadMotionGraph(const QString &motionGraphPath)
{
    // A name ending in ".mbg" is accepted without asking QMovie; other files must be readable as a
    // movie.
    const bool scrambled = motionGraphPath.endsWith(QLatin1String(".mbg"));
    bool valid = scrambled;
    if (!valid) {
        QMovie movie(motionGraphPath);
        valid = movie.isValid();
    }
    if (!valid) {
        qCritical().noquote() << QString::fromUtf8(kEmptyPicture);
        return;
    }
    if (isPictureFileTooLarge(motionGraphPath)) {
        qWarning().noquote() << "Animated icon refused: larger than 16 MiB:" << motionGraphPath;
        return;
    }
    KXActionCanvasLabel *key = actionCanvasLabel.data();
    if (!key)
        return;
    const QString sceneFolder = static_cast<const DeviceViewSceneKey &>(*key).getCurrentProfilePath();
    if (sceneFolder.isEmpty())
        return;
    QDir().mkpath(sceneFolder + QStringLiteral("/Images"));
    const QString name = KXProfileManager::instance()->getCustomImagesName(sceneFolder, QFileInfo(motionGraphPath).suffix());
    const QString path = QDir::toNativeSeparators(sceneFolder + QStringLiteral("/Images/") + name);
    // The copy comes before setImage for the same reason as in storePixmap: setImage deletes the
    // picture it replaces.
    if (!Utilities::copyFileToPath(motionGraphPath, path, true)) {
        qWarning().noquote() << "Animated icon not stored, the key keeps its image: cannot copy to" << path;
        return;
    }
    const QString type = key->getThisActionUUID();
    if (type == kKnobGroup || type == kToggle || type == kTrigger || type == kWheel) {
        key->setImage(name);
        // With an item selected the preview takes that item's image; otherwise the key's pixmap is
        // refreshed first and then copied.
        if (key->model().settings().selectedItem() != -1) {
            setPixmap(QPixmap::fromImage(key->getThisImage(false)));
        } else {
            key->updateThisPixmap();
            setPixmap(key->pixmap());
        }
        key->sendThisPixmap();
        return;
    }
    key->setImage(name);
    key->updateThisPixmap();
    setPixmap(key->pixmap());
}

// Picks one of three routes: an SVG is rendered at the size needed, an animated file goes to
// loadMotionGraph if the device supports it, and the rest are loaded as still pictures. An SVG
// without a bound key takes the last route and is dropped in storePixmap.
void KXActionPropertyInspectorLabel::loadCustomImage(const QString &imagePath, bool isIconLibrary)
{
    if (isPictureFileTooLarge(imagePath)) {
        qWarning().noquote() << "Icon file refused: larger than 16 MiB:" << imagePath;
        return;
    }
    KXActionCanvasLabel *key = actionCanvasLabel.data();
    if (imagePath.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive) && key) {
        const QSize device = Utilities::getDeviceSize(key->getCurrentDeviceUUID(), key->getController(), key->size(),
                                                      key->isTolvaneCardKey ? 1 : 0);
        const qreal ratio = devicePixelRatioF();
        // Each side is the larger of the preview in physical pixels and the device's size. A 100
        // by 100 preview at ratio 1.5 with a 126 by 126 device gives 150 by 150, and a 24 by 48
        // SVG is then rendered at 75 by 150.
        const QSize target(qMax(qRound(width() * ratio), device.width()), qMax(qRound(height() * ratio), device.height()));
        QImageReader reader(imagePath);
        // Stays at the full target when the SVG reports no size of its own, and its proportions
        // are then not kept.
        QSize wanted = target;
        const QSize natural = reader.size();
        if (natural.width() >= 0 && natural.height() >= 0 && target.width() >= 0 && target.height() >= 0)
            wanted = natural.scaled(target, Qt::KeepAspectRatio);
        // Set before read(), so the vector drawing is rendered at this size and not enlarged
        // afterwards as pixels.
        if (wanted.width() >= 0 && wanted.height() >= 0)
            reader.setScaledSize(wanted);
        const QImage image = reader.read();
        QPixmap picture;
        if (image.isNull()) {
            qWarning().noquote() << "The SVG icon did not load; reading it the default way:" << imagePath << reader.errorString();
            picture.load(imagePath);
        } else {
            picture = QPixmap::fromImage(image);
        }
        loadPixmap(picture, QStringLiteral("png"), isIconLibrary);
        return;
    }
    // Without motion support a ".gif" carries on below and is stored as a still picture of its
    // first frame.
    if (isAnimatedName(imagePath) && motionGraphsSupported()) {
        loadMotionGraph(imagePath);
        return;
    }
    QImageReader reader(imagePath);
    // Reads the header alone, so a huge picture is refused before it is decoded. A file with no
    // readable size gives -1 by -1, passes, and is stopped as a null pixmap in storePixmap.
    const QSize natural = reader.size();
    if (natural.width() > kMaxPictureSide || natural.height() > kMaxPictureSide) {
        qWarning().noquote() << "Icon file refused: larger than" << kMaxPictureSide << "pixels a side:" << imagePath;
        return;
    }
    loadPixmap(QPixmap(imagePath), QStringLiteral("png"), isIconLibrary);
}

void KXActionPropertyInspectorLabel::selectIconFromFile()
{
    KXActionCanvasLabel *key = actionCanvasLabel.data();
    // Motion formats are offered when a key is bound and the device supports them; a key with
    // isTolvaneCardKey set also needs the current device to be of the OriginTolvane family.
    const bool motion = motionGraphsSupported() && key
        && (!key->isTolvaneCardKey
            || DeviceDatasheet::getOriginType(Utilities::getCurrentDevice()) == DeviceOriginType::OriginTolvane);
    const QString image = LanguageUtilities::text("Image", QStringLiteral("图像"));
    const QString filter = motion ? QStringLiteral("%1 (*.jpg *.jpeg *.png *.bmp *.xpm *.ico *.icns *.tiff *.svg *.gif *.webp *.mbg)").arg(image)
                                  : QStringLiteral("%1 (*.jpg *.jpeg *.png *.bmp *.xpm *.ico *.icns *.tiff *.svg *.mbg)").arg(image);
    const QString title = LanguageUtilities::text("SelectFile", QStringLiteral("选择文件"));
    const QString folder = Utilities::getOpenFilePath();
    const QString file = fileChooser() ? fileChooser()(this, title, folder, filter)
                                       : QFileDialog::getOpenFileName(this, title, folder, filter);
    // A cancelled dialog returns an empty path, and then neither the key nor the remembered folder
    // changes.
    if (!file.isEmpty())
        takeChosenFile(file);
}

// Shared by the file dialog and by drops. The order matters: the byte limit holds for every kind
// of file, and SVG and animated files have to branch off before the cropper, which works on a
// still pixmap.
void KXActionPropertyInspectorLabel::takeChosenFile(const QString &file)
{
    if (isPictureFileTooLarge(file)) {
        qWarning().noquote() << "Icon file refused: larger than 16 MiB:" << file;
    } else if (file.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        loadCustomImage(file, false);
    } else if (isAnimatedName(file)) {
        loadMotionGraph(file);
    } else {
        const QSize natural = QImageReader(file).size();
        if (natural.width() > kMaxPictureSide || natural.height() > kMaxPictureSide) {
            qWarning().noquote() << "Icon file refused: larger than" << kMaxPictureSide << "pixels a side:" << file;
        } else {
            const QPixmap picture(file);
            if (!picture.isNull()) {
                // The crop result goes on untested; if it is null, storePixmap logs it and the key
                // keeps its image.
                const QPixmap cropped = ImageCropperDialog::getCroppedImage(
                    LanguageUtilities::instance(), file, picture.width(), picture.height(), CropperShape::Rect, QSize(-1, -1));
                loadPixmap(cropped, QStringLiteral("png"), false);
            }
        }
    }
    // Runs after every branch, so the next dialog opens in this folder even when the file was
    // refused.
    Utilities::saveOpenFilePath(QFileInfo(file).absolutePath());
}

void KXActionPropertyInspectorLabel::selectIconFromScreenShot()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QPixmap grab = screen->grabWindow(0);
    const qreal ratio = devicePixelRatioF();
    // Brings physical pixels down to logical ones: at ratio 1.25 a grab 1920 pixels wide becomes
    // 1536. Fractions are cut off, so 1366 gives 1092.
    const QPixmap scaled = grab.scaled(int(grab.width() / ratio), int(grab.height() / ratio), Qt::IgnoreAspectRatio,
                                       Qt::SmoothTransformation);
    // The trip through PNG bytes yields a pixmap with a device pixel ratio of 1, so its width and
    // height are plain pixels for the cropper.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    scaled.save(&buffer, "PNG", 100);
    QPixmap picture;
    picture.loadFromData(bytes);
    const QPixmap cropped = ImageCropperDialog::getCroppedImage(LanguageUtilities::instance(), picture, picture.width(),
                                                                picture.height(), CropperShape::Rect, QSize(-1, -1));
    loadPixmap(cropped, QStringLiteral("png"), false);
}

// Returns the local path of the first dragged item, or an empty text when there is none. Further
// files in the same drag are not looked at.
QString KXActionPropertyInspectorLabel::draggedFile(const QMimeData *mime) const
{
    // The file managers' drags carry URLs; a bare text is taken when it is one file URL.
    QUrl url;
    if (mime->hasUrls() && !mime->urls().isEmpty())
        url = mime->urls().constFirst();
    else if (mime->text().startsWith(QLatin1String("file:///")))
        url = QUrl(mime->text().section(QLatin1Char('\n'), 0, 0).trimmed());
    // Web addresses end here, and so does the empty URL left when neither form matched.
    if (!url.isLocalFile())
        return QString();
    // Decoded as a whole URL, so every escape ("%20" too) names its character.
    return url.toLocalFile();
}

void KXActionPropertyInspectorLabel::dragEnterEvent(QDragEnterEvent *event)
{
    // A drag that began on this label is turned away, so the preview cannot be dropped onto
    // itself.
    if (event->source() == this) {
        event->ignore();
        return;
    }
    const QString path = draggedFile(event->mimeData());
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile()) {
        event->ignore();
        return;
    }
    const QString patterns = motionGraphsSupported() ? kPatternsWithMotion : kPatternsStill;
    // Kept for dropEvent, which takes the path from here and does not read the drop's own data.
    dragFilePath = info.absoluteFilePath();
    // The suffix is lowercased first because the lists are in lower case, so "PHOTO.PNG" is
    // accepted like "photo.png".
    if (patterns.contains(info.suffix().toLower()))
        event->acceptProposedAction();
    else
        event->ignore();
}

// Relies on dragEnterEvent having run first and stored the path. From here the file takes the same
// course as one picked in the dialog, cropper and remembered folder included.
void KXActionPropertyInspectorLabel::dropEvent(QDropEvent *event)
{
    if (dragFilePath.isEmpty())
        return;
    event->acceptProposedAction();
    takeChosenFile(dragFilePath);
}
