// KXDeviceDisplayWidget: strip taps of Pirrel Pro devices, the show and hide walks over
// layouts, key tooltips from plug-in translation files, rounded pictures.
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/kxdevicedisplaywidget_p.h"
#include "keys/deviceviewkey.h"
#include "deviceview/deviceviewkeys.h"

#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "deviceview/pirreltaprouting.h"
#include "edition/kxcoreconfiguration.h"
#include "pluginmanager/kxpluginmanager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLayout>
#include <QPainter>
#include <QPainterPath>

namespace {

// The plug-in manager while the program has one.
KXPluginManager *pluginManager()
{
    return KXPluginManager::isInstancePointerRelease() ? nullptr : KXPluginManager::instance();
}

QString pluginFolderOf(const QString &actionUUID)
{
    KXPluginManager *manager = pluginManager();
    return manager ? manager->findPluginPathByUUID(actionUUID) : QString();
}

} // namespace

namespace {

// The press of a knob's three actions (press, turn right, turn left).
constexpr int kKnobPress = 0;

} // namespace

void KXDeviceDisplayWidget::sendPirrelProTouchTapEvent(const QPoint &point, bool hold)
{
    if (!Utilities::isTouchClick())
        return;
    const int segment = PirrelTapRouting::segmentOf(point.x());
    const int knobLocation = Utilities::getLocationByCoordinates(d->m_modelKey, segment, 2);
    DeviceViewSceneKey *target = nullptr;
    for (DeviceViewSceneKey *key : DeviceViewKeys::of(allKeyLabels())) {
        if (key && key->getController() == QLatin1String("Knob") && key->getLocation() == knobLocation) {
            target = key;
            break;
        }
    }
    if (!target)
        return;
    const QPoint local = PirrelTapRouting::pointInSegment(point);
    QString folder = target->getPluginFilePath();
    if (folder.isEmpty())
        folder = pluginFolderOf(target->getActionUUID());
    const QString pluginName = QFileInfo(QDir::cleanPath(folder)).fileName();
    KXPluginManager *manager = pluginManager();
    const QJsonObject manifest = manager ? manager->getPrivatePluginData(pluginName) : QJsonObject();
    if (manifest.value(QLatin1String("PrivateAPI")).toBool()) {
        target->performActionKnob(kKnobPress, false, QString());
        return;
    }
    target->TouchTap(local.x(), local.y(), 0, hold);
}

namespace {

void walkLayout(QLayout *layout, bool show)
{
    if (!layout)
        return;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (!item)
            continue;
        if (QWidget *widget = item->widget())
            widget->setVisible(show);
        else if (QLayout *nested = item->layout())
            walkLayout(nested, show);
    }
}

} // namespace

void KXDeviceDisplayWidget::showAllWidgetsForLayout(QLayout *layout) { walkLayout(layout, true); }
void KXDeviceDisplayWidget::hideAllWidgetsForLayout(QLayout *layout) { walkLayout(layout, false); }
void KXDeviceDisplayWidget::showAllWidgetsForWidget(QWidget *widget) { walkLayout(widget ? widget->layout() : nullptr, true); }
void KXDeviceDisplayWidget::hideAllWidgetsForWidget(QWidget *widget) { walkLayout(widget ? widget->layout() : nullptr, false); }

QPixmap KXDeviceDisplayWidget::toRounded(const QPixmap &pixmap, int radius)
{
    QPixmap rounded(pixmap.size());
    rounded.fill(Qt::transparent);
    QPainter painter(&rounded);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(pixmap.rect()), radius, radius);
    painter.setClipPath(clip);
    painter.drawPixmap(0, 0, pixmap);
    return rounded;
}

QString KXDeviceDisplayWidget::findTooltip(const QString &filePath, const QString &actionUUID)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QJsonObject top = QJsonDocument::fromJson(file.readAll()).object();
    return top.value(actionUUID).toObject().value(QLatin1String("Tooltip")).toString();
}

void KXDeviceDisplayWidget::UpDateLabelShowTipToolTitle()
{
    for (DeviceViewSceneKey *key : DeviceViewKeys::of(allKeyLabels())) {
        if (!key)
            continue;
        const QString uuid = key->getActionUUID();
        const QString folder = pluginFolderOf(uuid);
        const QString file = Utilities::getTranslatedFilePath(KXCoreConfiguration::getSoftwareUUID(), folder);
        DeviceViewKeys::widgetOf(key)->setToolTip(findTooltip(file, uuid));
    }
}

void KXDeviceDisplayWidget::setSwitchLeftRightWidgetHidden(bool hidden)
{
    for (QWidget *arrow : std::as_const(d->m_pageArrows)) {
        if (arrow)
            arrow->setHidden(hidden);
    }
}

void KXDeviceDisplayWidget::clearFrameQueue()
{
    if (d->m_frameSender)
        d->m_frameSender->clearQueue();
}
