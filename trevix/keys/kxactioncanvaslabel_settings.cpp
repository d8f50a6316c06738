// Settings accessors of a key: whole settings objects, touch-strip item size, the scene a
// folder or scene-switch key opens, page keys, and the typed getters the built-in actions
// read.
#include "keys/kxactioncanvaslabel.h"

#include "keys/keyactionsettings.h"
#include "keys/keyimagecomposer.h"
#include "keys/kxactioncanvaslabel_p.h"

#include <QMetaObject>

#include "common/utilities.h"
#include "keys/pagenumbersetting.h"
#include "keys/actionsecrets.h"

QJsonObject KXActionCanvasLabel::addressedSettings() const
{
    if (d->model.settings().selectedItem == -1)
        return d->model.settings().action.Settings;
    return getMultiActionItemSettingsData(d->model.settings().selectedItem);
}

QJsonObject KXActionCanvasLabel::getSettings(int item) const
{
    const int index = item < 0 ? d->model.settings().selectedItem : item;
    if (index == -1)
        return d->model.settings().action.Settings;
    return getMultiActionItemSettingsData(index);
}

void KXActionCanvasLabel::setThisSettings(const QJsonObject &settings)
{
    // The action changes on the GUI thread only; a multi-action worker's write is posted.
    if (!onOwnThread()) {
        QMetaObject::invokeMethod(this, [this, settings] { setThisSettings(settings); }, Qt::QueuedConnection);
        return;
    }
    const int width = settings.value(QStringLiteral("touchbarWidth")).toInt();
    const int height = settings.value(QStringLiteral("touchbarHeight")).toInt();
    changeAction([&](ActionData &action) {
        action.Settings = settings;
        if (width > 0)
            action.Width = width;
        if (height > 0)
            action.Height = height;
    });
    storeAction();
}

void KXActionCanvasLabel::setSettings(const QJsonObject &settings)
{
    if (d->model.settings().selectedItem == -1) {
        changeAction([&](ActionData &action) { action.Settings = settings; });
        storeAction();
        return;
    }
    QJsonObject object = settings;
    const QJsonObject current = getMultiActionItemSettingsData(d->model.settings().selectedItem);
    if (!object.contains(QStringLiteral("ProfileUUID")) && current.contains(QStringLiteral("ProfileUUID")))
        object.insert(QStringLiteral("ProfileUUID"), current.value(QStringLiteral("ProfileUUID")));
    setMultiActionItemSettingsData(object, d->model.settings().selectedItem);
}

void KXActionCanvasLabel::setThisSoftwareSettings(const QJsonObject &settings)
{
    changeAction([&](ActionData &action) { action.SoftwareSettings = settings; });
    storeAction();
}

int KXActionCanvasLabel::getTouchbarWidth() const
{
    if (d->model.settings().selectedItem == -1)
        return d->model.settings().action.Width;
    return getMultiActionItemData(d->model.settings().selectedItem).value(QStringLiteral("Width")).toInt(d->model.settings().action.Width);
}

int KXActionCanvasLabel::getTouchbarHeight() const
{
    if (d->model.settings().selectedItem == -1)
        return d->model.settings().action.Height;
    return getMultiActionItemData(d->model.settings().selectedItem).value(QStringLiteral("Height")).toInt(d->model.settings().action.Height);
}

void KXActionCanvasLabel::setTouchbarWidth(int width)
{
    if (d->model.settings().selectedItem == -1) {
        changeAction([&](ActionData &action) { action.Width = width; });
        return;
    }
    QJsonObject item = getMultiActionItemData(d->model.settings().selectedItem);
    item.insert(QStringLiteral("Width"), width);
    setMultiActionItemData(item, d->model.settings().selectedItem);
}

void KXActionCanvasLabel::setTouchbarHeight(int height)
{
    if (d->model.settings().selectedItem == -1) {
        changeAction([&](ActionData &action) { action.Height = height; });
        return;
    }
    QJsonObject item = getMultiActionItemData(d->model.settings().selectedItem);
    item.insert(QStringLiteral("Height"), height);
    setMultiActionItemData(item, d->model.settings().selectedItem);
}

QString KXActionCanvasLabel::getActionProfileUUID() const
{
    return addressedSettings().value(QStringLiteral("ProfileUUID")).toString();
}

void KXActionCanvasLabel::setActionProfileUUID(const QString &id)
{
    QJsonObject settings = addressedSettings();
    const auto it = settings.constFind(QStringLiteral("ProfileUUID"));
    if (it != settings.constEnd() && it->isString() && it->toString() == id)
        return;
    settings.insert(QStringLiteral("ProfileUUID"), id);
    setSettings(settings);
}

int KXActionCanvasLabel::getPageIndex() const
{
    const auto it = d->model.settings().action.Settings.constFind(QStringLiteral("PageIndex"));
    return it == d->model.settings().action.Settings.constEnd() ? 1 : it->toInt();
}

void KXActionCanvasLabel::setPageIndex(int page)
{
    QJsonObject settings = d->model.settings().action.Settings;
    settings.insert(QStringLiteral("PageIndex"), page);
    setSettings(settings);
}

void KXActionCanvasLabel::clearPageGotoAtionImages()
{
    if (d->model.settings().action.UUID != QLatin1String("com.quenby.trevix.page.goto"))
        return;
    d->model.image().clearFrameBytes();
}

void KXActionCanvasLabel::updatePageGotoCheckedState()
{
    d->model.settings().pageGotoChecked = PageNumberSetting::shownForCurrentDevice();
    clearPageGotoAtionImages();
    updateThisPixmap();
    sendThisPixmap();
}

void KXActionCanvasLabel::setYouTubeViewersCounts(const QString &text)
{
    if (d->model.settings().action.UUID != QLatin1String("com.quenby.trevix.youtube.viewers"))
        return;
    const QString shown = text.isEmpty() ? QStringLiteral("0") : text;
    d->model.image().changeTemporaryDisplay([&](KeyImageComposer::TemporaryDisplay &display) { display.text = shown; });
    tryToStartMotionGraphMovie();
    updateThisPixmap();
    tryToStartMotionGraphMovie();
    sendThisPixmap();
    emit tryToUpdateChoosingLabelPixmap(this);
}

// ---- Typed getters

int KXActionCanvasLabel::settingsInt(const QString &key, int fallback) const
{
    const QJsonValue value = addressedSettings().value(key);
    if (!value.isDouble())
        return fallback;
    const double number = value.toDouble();
    return number == double(qint64(number)) ? int(number) : fallback;
}

bool KXActionCanvasLabel::settingsBool(const QString &key, bool fallback) const
{
    const QJsonValue value = addressedSettings().value(key);
    return value.isBool() ? value.toBool() : fallback;
}

QString KXActionCanvasLabel::settingsString(const QString &key) const
{
    return addressedSettings().value(key).toString();
}

bool KXActionCanvasLabel::getWebActionIsOpenInBrowser() const { return settingsBool(QStringLiteral("openInBrowser"), true); }
QString KXActionCanvasLabel::getWebActionUrl() const { return settingsString(QStringLiteral("path")); }
QString KXActionCanvasLabel::getOpenActionUrl() const { return settingsString(QStringLiteral("path")); }
QString KXActionCanvasLabel::getOpenActionArguments() const { return settingsString(QStringLiteral("appArguments")); }
QString KXActionCanvasLabel::getCloseActionUrl() const { return settingsString(QStringLiteral("path")); }

QString KXActionCanvasLabel::getTextActionText() const
{
    return ActionSecrets::openText(settingsString(QStringLiteral("pastedText")));
}

bool KXActionCanvasLabel::getTextActionIsSendingEnter() const { return settingsBool(QStringLiteral("isSendingEnter"), false); }
bool KXActionCanvasLabel::getTextActionUseCopyAndPaste() const { return settingsBool(QStringLiteral("useCopyAndPaste"), true); }
int KXActionCanvasLabel::getMouseEventActionOpenModifier() const { return settingsInt(QStringLiteral("openModifier"), 0); }
int KXActionCanvasLabel::getSoundboardActionType() const { return settingsInt(QStringLiteral("actionType"), 0); }
int KXActionCanvasLabel::getSoundboardFadeType() const { return settingsInt(QStringLiteral("fadeType"), 0); }

int KXActionCanvasLabel::getSoundboardFadeDuration() const
{
    const int duration = settingsInt(QStringLiteral("fadeDuration"), 1);
    return duration > 5 ? 5 : duration < 2 ? 1 : duration;
}

QString KXActionCanvasLabel::getSoundboardActionOutputType() const { return settingsString(QStringLiteral("outputType")); }
QString KXActionCanvasLabel::getSoundboardActionFileUrl() const { return settingsString(QStringLiteral("path")); }
int KXActionCanvasLabel::getSoundboardActionVolume() const { return settingsInt(QStringLiteral("volume"), 50); }
int KXActionCanvasLabel::getvMixShortcutActionIndex() const { return settingsInt(QStringLiteral("shortcutIdx"), 0); }
QString KXActionCanvasLabel::getYouTubeChatMessage() const { return settingsString(QStringLiteral("chatmessage")); }
QString KXActionCanvasLabel::getNetworkIPAddress() const { return settingsString(QStringLiteral("networkIP")); }
QString KXActionCanvasLabel::getNetworkPort() const { return settingsString(QStringLiteral("networkPort")); }
QString KXActionCanvasLabel::getNetworkPacket() const { return settingsString(QStringLiteral("networkPacket")); }

// ---- Accessors of the key's parts

ActionData KXActionCanvasLabel::getActionData() const
{
    return d->model.settings().action;
}

QString KXActionCanvasLabel::getThisActionUUID() const
{
    return d->model.settings().action.UUID;
}

bool KXActionCanvasLabel::haveAction() const
{
    return !d->model.settings().action.UUID.isEmpty();
}

bool KXActionCanvasLabel::userTitleEnabled() const
{
    return d->model.settings().action.UserTitleEnabled;
}

QJsonObject KXActionCanvasLabel::getThisSettings() const
{
    return d->model.settings().action.Settings;
}

QJsonObject KXActionCanvasLabel::getThisSoftwareSettings() const
{
    return d->model.settings().action.SoftwareSettings;
}

bool KXActionCanvasLabel::disableCaching() const
{
    return d->model.settings().action.DisableCaching;
}

void KXActionCanvasLabel::setPageGotoChecked(bool checked)
{
    d->model.settings().pageGotoChecked = checked;
}

bool KXActionCanvasLabel::isPageGotoChecked() const
{
    return d->model.settings().pageGotoChecked;
}

QJsonArray KXActionCanvasLabel::getMultiActionData() const
{
    return d->model.settings().action.Actions;
}

bool KXActionCanvasLabel::isInMultiAction() const
{
    return !d->model.settings().action.Actions.isEmpty();
}

int KXActionCanvasLabel::getSelectedItemIndex() const
{
    return d->model.settings().selectedItem;
}

void KXActionCanvasLabel::setSelectedItemIndex(int index)
{
    d->model.settings().selectedItem = index;
}
