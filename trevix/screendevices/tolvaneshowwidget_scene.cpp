// TolvaneShowWidget: the strip in the current scene. The items are read from and written to
// "Actions" -> "touchbar" -> "Actions"; the scroll position is kept in "Actions" ->
// "widgetCurrX" (and in the strip record's settings).
#include "screendevices/tolvaneshowwidget.h"

#include "devicemodels/utilities_devicemodels.h"
#include "keys/kxactioncanvaslabel.h"
#include "devicecontrol/devicecontroller.h"
#include "model/profiledata.h"
#include "model/utilities_actions.h"
#include "scenes/kxprofilemanager.h"
#include "screendevices/backgroundwidget.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLayout>
#include <QMutexLocker>

namespace {

const QString kEmptyScene = QStringLiteral("the scene has no data (not loaded)");
constexpr int kStripLocation = 100;

QJsonObject manifestOf(const ProfileData &scene) { return scene.manifest.object(); }

bool isEmptyScene(const ProfileData &scene) { return scene.manifest.isNull() || scene.manifest.object().isEmpty(); }

} // namespace

void TolvaneShowWidget::setCurrentMainProfileName(const QString &name)
{
    currentMainProfileName = name;
    currentProfileName = name;
}

void TolvaneShowWidget::setCurrentMainProfilePath(const QString &path)
{
    currentMainProfilePath = path;
    currentProfilePath = path;
}

void TolvaneShowWidget::endGestures()
{
    if (QWidget::mouseGrabber() == backgroundWidget)
        backgroundWidget->releaseMouse();
    if (dragGhost)
        dragGhost->hide();
    if (dragSourceLabel)
        dragSourceLabel->show();
    dragSourceLabel = nullptr;
    dragSourceIndex = -1;
    dragging = false;
    dropTargetLabel = nullptr;
    pressedLabel = nullptr;
    keyDownSent = false;
    holdTapSent = false;
    touchActive = false;
    unsetCursor();
}

void TolvaneShowWidget::updateData()
{
    emit sigShowAddActionTipsWidget();
    endGestures();
    sendPaused = true;
    QMutexLocker lock(&stripLock);

    for (KXActionCanvasLabel *item : std::as_const(labelList)) {
        if (!item)
            continue;
        static_cast<DeviceViewSceneKey &>(*item).willDisappear();
        item->hide();
        item->deleteLater();
    }
    labelList.clear();
    cardLabelList.clear();
    m_cardSettingsSent.clear();
    if (backgroundProxyLabel)
        backgroundProxyLabel->deleteLater();
    backgroundProxyLabel = nullptr;
    qDeleteAll(pageWidgets);
    pageWidgets.clear();
    while (QLayoutItem *entry = contentWidget->layout()->takeAt(0))
        delete entry;
    contentWidget->move(0, 0);

    currentPage = 0;
    widgetCurrX = 0;
    editorBackgroundShown = false;
    isTheme = false;
    backgroundWidget->setSourcePixmap(QPixmap());

    widgetCurrX = getWidgetCurrXFormProfile();
    currentPage = widgetCurrX / -kPageStep;

    const ProfileData scene = KXProfileManager::instance()->getProfileData(currentProfileName, currentProfilePath);
    if (isEmptyScene(scene))
        qCritical().noquote() << "updateData" << kEmptyScene;
    isTheme = manifestOf(scene).value(QStringLiteral("isTheme")).toBool(false);

    ActionData strip;
    for (const ActionData &record : scene.getActionDataList()) {
        if (record.coordinates == QLatin1String("touchbar")) {
            strip = record;
            break;
        }
    }
    for (const QJsonValue &element : std::as_const(strip.Actions))
        labelList.append(createBtn(ActionData(element.toObject()), 0, 0));

    backgroundProxyLabel = createBtn(ActionData(), 0, 0);
    backgroundProxyLabel->hide();

    updateDisplay();
    schedule(kResumeAfterReloadMs, [this] { sendPaused = false; });
}

bool TolvaneShowWidget::saveWidgetCurrXToProfile()
{
    KXProfileManager *store = KXProfileManager::instance();
    const ProfileData scene = store->getProfileData(currentProfileName, currentProfilePath);
    if (isEmptyScene(scene)) {
        qCritical().noquote() << "saveWidgetCurrXToProfile" << kEmptyScene;
        return false;
    }
    QJsonObject actions = manifestOf(scene).value(QStringLiteral("Actions")).toObject();
    actions.insert(QStringLiteral("widgetCurrX"), widgetCurrX);
    return store->onInsertActions(currentProfileName, currentProfilePath, actions);
}

int TolvaneShowWidget::getWidgetCurrXFormProfile()
{
    const ProfileData scene = KXProfileManager::instance()->getProfileData(currentProfileName, currentProfilePath);
    if (isEmptyScene(scene)) {
        qCritical().noquote() << "getWidgetCurrXFormProfile" << kEmptyScene;
        return 0;
    }
    const QJsonValue stored =
        manifestOf(scene).value(QStringLiteral("Actions")).toObject().value(QStringLiteral("widgetCurrX"));
    const double x = stored.toDouble(0);
    return stored.isDouble() && x == double(qint64(x)) ? int(x) : 0;
}

void TolvaneShowWidget::saveAllProfile()
{
    KXProfileManager *store = KXProfileManager::instance();
    ActionData strip;
    strip.coordinates = QStringLiteral("touchbar");
    for (int i = 0; i < labelList.size(); ++i) {
        KXActionCanvasLabel *item = labelList.at(i);
        if (!item)
            continue;
        // The item keeps the coordinates it appeared with (the strip's place, as after a
        // restart): a plug-in knows its action by them. Its order is its own.
        item->setTouchbarItemOrder(i);
        strip.Actions.append(Utilities::getActionDataObject(item->getActionData()));
    }
    strip.UUID = QStringLiteral("touchbar");
    strip.Settings.insert(QStringLiteral("widgetCurrX"), widgetCurrX);

    // The key position of location 100 depends on the device's model; without a device there
    // is no model to look it up with, and nothing is removed.
    if (device) {
        const QPoint place = Utilities::getCoordinatesByLocation(device->modelKey(), kStripLocation);
        store->onRemoveAction(currentProfileName, currentProfilePath, place.x(), place.y());
    }
    store->onInsertAction(currentProfileName, currentProfilePath, strip);

    const ProfileData scene = store->getProfileData(currentProfileName, currentProfilePath);
    if (isEmptyScene(scene)) {
        qCritical().noquote() << "saveAllProfile" << kEmptyScene;
        return;
    }
    QJsonObject actions = manifestOf(scene).value(QStringLiteral("Actions")).toObject();
    actions.insert(QStringLiteral("widgetCurrX"), widgetCurrX);
    QJsonObject stripObject = actions.value(QStringLiteral("touchbar")).toObject();
    QJsonArray items = stripObject.value(QStringLiteral("Actions")).toArray();
    int i = 0;
    for (KXActionCanvasLabel *item : std::as_const(labelList)) {
        if (!item)
            continue;
        item->setTouchbarItemOrder(i);
        const QJsonObject record = Utilities::getActionDataObject(item->getActionData());
        if (i < items.size())
            items.replace(i, record);
        else
            items.append(record);
        ++i;
    }
    stripObject.insert(QStringLiteral("Actions"), items);
    actions.insert(QStringLiteral("touchbar"), stripObject);
    store->onInsertActions(currentProfileName, currentProfilePath, actions);
}
