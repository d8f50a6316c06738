// The key's title on its pictures (state title, the plug-in's display string, page
// numbers), and the decorations that finish a key image: border, rounded corners and the
// level bar of Pirrel knobs. The drawing itself is KeyTitlePainter's and
// KeyImageDecorations'; the key chooses text, style and level.
#include "keys/kxactioncanvaslabel.h"

#include "keys/keyactionsettings.h"
#include "keys/keyimagecomposer.h"
#include "keys/kxactioncanvaslabel_p.h"

#include "common/utilities.h"
#include "devicemodels/devicedatasheet.h"
#include "edition/kxcoreconfiguration.h"
#include "keyimages/keyimagedecorations.h"
#include "keyimages/keyimagemodellists.h"
#include "keyimages/keytitlepainter.h"
#include "devicecontrol/devicecontroller.h"
#include "kxlibrary/volumecontroller.h"
#include "scenes/kxprofilemanager.h"

#include <QPainter>

namespace {

const QString kPageIndicator = QStringLiteral("com.quenby.trevix.page.indicator");
const QString kPageGoto = QStringLiteral("com.quenby.trevix.page.goto");

bool isVolumeKind(const QString &uuid)
{
    return uuid == QLatin1String("com.quenby.trevix.system.volume") || uuid == QLatin1String("com.quenby.trevix.system.multimedia");
}

const QString kBrightness = QStringLiteral("com.quenby.trevix.device.brightness");
const QString kMicrophone = QStringLiteral("com.quenby.trevix.quickcontrol.microphone");

} // namespace

bool KXActionCanvasLabel::isLargeTitleKey() const
{
    return KeyImageModelLists::isLargeTitleKey(getCurrentDeviceUUID(), d->location);
}

namespace {

KeyTitleStyle styleOf(const KXActionCanvasLabel &key, int item, bool doubleSize)
{
    KeyTitleStyle style;
    style.colour = key.getTitleColor(-1, item);
    style.family = key.getTitleFontFramily(-1, item);
    style.pointSize = key.getTitleFontSize(-1, item);
    style.bold = key.getTitleBoldState(-1, item);
    style.italic = key.getTitleItalicState(-1, item);
    style.underline = key.getTitleUnderlineState(-1, item);
    style.alignment = key.getTitleAlignment(-1, item);
    style.doubleSize = doubleSize;
    return style;
}

// The current page's number in the main scene's page list; empty when it is not listed.
QString pageIndicatorText(const QString &mainName, const QString &mainPath)
{
    const QJsonObject pages = KXProfileManager::instance()->getProfilePages(mainName, mainPath);
    const QString current = pages.value(QStringLiteral("Current")).toString();
    if (current.isEmpty())
        return QStringLiteral("1");
    const QJsonArray list = pages.value(QStringLiteral("Pages")).toArray();
    for (int i = 0; i < list.size(); ++i)
        if (list.at(i).toString() == current)
            return QString::number(i + 1);
    return QString();
}

bool targetShowsTitle(int target) { return unsigned(target) <= 1u; }

// The card strip's keys that draw their title themselves carry this dynamic property; asked by
// name, a property is first looked for among every declared property of the key's classes.
bool suppressesImageTitle(const QObject &key)
{
    static const QByteArray name = QByteArrayLiteral("jorskV2SuppressImageTitle");
    return key.dynamicPropertyNames().contains(name) && key.property(name.constData()).toBool();
}

} // namespace

// The text a key's title shows (page keys aside), empty while the title is hidden or the
// plug-in's target keeps it off the picture. The device shows the plug-in's display string only
// in place of a missing user title; the editor shows both, the title above the plug-in's text.
QString KXActionCanvasLabel::titleText(int item, bool forDevice) const
{
    const KeyImageComposer::TemporaryDisplay shown = d->model.image().temporaryDisplay();
    if (!getShowTitleState(-1, item) || !targetShowsTitle(shown.target))
        return QString();
    QString text = d->model.settings().action().UserTitleEnabled ? getTitle(-1, item) : QString();
    if (forDevice)
        return text.isEmpty() ? shown.text : text;
    if (!text.isEmpty() && !shown.text.isEmpty())
        text += QLatin1Char('\n');
    return text + shown.text;
}

void KXActionCanvasLabel::drawTextToImage(QImage &image, bool outline, int item)
{
    drawTitleOnImage(image, outline, item, true);
}

void KXActionCanvasLabel::drawTitleOnImage(QImage &image, bool outline, int item, bool forDevice)
{
    if (image.isNull() || suppressesImageTitle(*this))
        return;
    QString text;
    if (d->model.settings().action().UUID == kPageIndicator) {
        text = pageIndicatorText(d->mainProfileName, d->mainProfilePath);
    } else {
        if (d->model.settings().action().UUID == kPageGoto)
            drawSpecifyTextToImage(image, d->model.settings().pageGotoChecked() ? QString::number(getPageIndex()) : QString(), outline, item);
        text = titleText(item, forDevice);
    }
    if (!text.isEmpty())
        KeyTitlePainter::draw(&image, text, styleOf(*this, item, isLargeTitleKey()), outline,
                              KeyTitlePainter::OutlineKind::Inverse);
}

void KXActionCanvasLabel::drawTextToPixmap(QPixmap &pixmap, bool outline)
{
    if (pixmap.isNull() || property("jorskV2SuppressImageTitle").toBool())
        return;
    QString text;
    if (d->model.settings().action().UUID == kPageIndicator) {
        text = pageIndicatorText(d->mainProfileName, d->mainProfilePath);
    } else if (d->model.settings().action().UUID == kPageGoto) {
        if (d->model.settings().pageGotoChecked())
            text = QString::number(getPageIndex());
    } else {
        text = titleText(-2, false);
    }
    if (!text.isEmpty())
        KeyTitlePainter::draw(&pixmap, text, styleOf(*this, -2, isLargeTitleKey()), outline,
                              KeyTitlePainter::OutlineKind::Editor);
}

void KXActionCanvasLabel::drawSpecifyTextToImage(QImage &image, const QString &text, bool outline, int item)
{
    if (image.isNull() || text.isEmpty())
        return;
    KeyTitlePainter::draw(&image, text, styleOf(*this, item, isLargeTitleKey()), outline,
                          KeyTitlePainter::OutlineKind::Inverse);
}

QPainterPath KXActionCanvasLabel::addPathText(const QRect &rect, QFont font, const QString &text,
                                              const QString &alignment) const
{
    return KeyTitlePainter::textPath(rect, font, text, alignment, isLargeTitleKey());
}

void KXActionCanvasLabel::addRoundedCorners(QPixmap &pixmap, double xRadius, double yRadius)
{
    KeyImageDecorations::addRoundedCorners(pixmap, xRadius, yRadius);
}

void KXActionCanvasLabel::addRoundedCorners(QImage &image, double xRadius, double yRadius)
{
    KeyImageDecorations::addRoundedCorners(image, xRadius, yRadius);
}

QImage KXActionCanvasLabel::addBorderToImage(QImage image, int width, const QColor &color, BorderStyle style)
{
    return KeyImageDecorations::addBorder(image, width, color, style);
}

void KXActionCanvasLabel::progressBar(QImage &image, const QString &uuid, int item)
{
    const QString model = getCurrentDeviceUUID();
    const int family = DeviceDatasheet::getOriginType(model);
    if (image.isNull() || (family != OriginPirrel && family != OriginPirrelPro) || d->controller != QLatin1String("Knob"))
        return;
    const QString own = d->model.settings().action().UUID;
    enum { None, Volume, Brightness, Microphone } kind = None;
    if (item >= 0) {
        kind = isVolumeKind(uuid) ? Volume : uuid == kBrightness ? Brightness : uuid == kMicrophone ? Microphone : None;
    } else if (isVolumeKind(own) || isVolumeKind(uuid)) {
        kind = Volume;
    } else if (own == kBrightness || getActionUUID() == kBrightness || uuid == kBrightness) {
        kind = Brightness;
    } else if (own == kMicrophone || uuid == kMicrophone) {
        kind = Microphone;
    }
    int level = 0;
    switch (kind) {
    case None:
        return;
    case Volume: {
        const QJsonObject settings = item >= 0 ? getMultiActionItemSettingsData(item) : getSettings(-2);
        const int index = settings.value(QStringLiteral("actionIdx")).toInt(0);
        if (index != 0 && index != 18)
            return;
        level = VolumeController().getLoudspeakerVolume();
        break;
    }
    case Brightness:
        level = Utilities::getDeviceBrightness(KXCoreConfiguration::getSoftwareUUID(), model, getSerialNumber());
        break;
    case Microphone: {
        const VolumeController volume;
        if (volume.isMicrophoneMute())
            return;
        level = volume.getMicrophoneVolume();
        break;
    }
    }
    // The level's text and bar take the right part of the segment; the picture, composed in
    // the middle, moves left of them so the text is never drawn over it.
    if (image.width() > image.height()) {
        const int side = qMin(image.height(), 72);
        const QImage picture = image.copy((image.width() - image.height()) / 2, 0, image.height(), image.height())
                                   .scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QImage moved(image.size(), image.format());
        moved.fill(image.pixelColor(0, 0));
        QPainter painter(&moved);
        painter.drawImage(QPoint(2, (image.height() - picture.height()) / 2), picture);
        painter.end();
        image = moved;
    }
    KeyImageDecorations::drawLevelBar(image, level);
}
