// The one way the panes write: the shown target's Settings with one value changed, saved
// by the key, and remembered as the last edited settings for the device view.
#include "inspector/kxpropertyinspectorwidget_p.h"

#include "inputwidgets/kxactionpropertyinspectorlabel.h"
#include "keys/kxactioncanvaslabel.h"
#include "scenes/kxprofilemanager.h"

void KXPropertyInspectorWidget::writeSetting(const QString &key, const QJsonValue &value)
{
    writeSettings(QJsonObject{{key, value}});
}

void KXPropertyInspectorWidget::writeSettings(const QJsonObject &values)
{
    KXActionCanvasLabel *shown = shownActionCanvasLabel();
    if (!shown)
        return;
    // A negative index addresses the sub-action the key holds as selected, else its own action.
    QJsonObject settings = shown->getSettings(-2);
    for (auto it = values.begin(); it != values.end(); ++it)
        settings.insert(it.key(), it.value());
    static_cast<DeviceViewSceneKey &>(*shown).setSettings(settings);
    const ActionData action = shown->getActionData();
    KXProfileManager *store = KXProfileManager::instance();
    const QString position = action.coordinates;
    store->lastEditedSettings() = QMap<QString, QJsonObject>{{position, settings}};
    store->lastEditedOrigins() = QMap<QString, KXProfileManager::LastEditedOrigin>{
        {position, KXProfileManager::LastEditedOrigin{static_cast<const DeviceViewSceneKey &>(*shown).getCurrentProfilePath(), action.ActionID}}};
}

void KXPropertyInspectorWidget::onStateRadioClicked(int state)
{
    KXActionCanvasLabel *key = shownActionCanvasLabel();
    if (!key)
        return;
    key->setState(state);
    writeSetting(QStringLiteral("Index"), state);
    key->updateThisPixmap();
    key->sendThisPixmap();
}
