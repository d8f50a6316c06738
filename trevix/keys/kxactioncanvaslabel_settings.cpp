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
    return d->model.settings().addressedSettings();
}

QJsonObject KXActionCanvasLabel::getSettings(int item) const
{
    return d->model.settings().addressedSettings(item);
}

void KXActionCanvasLabel::setThisSettings(const QJsonObject &settings)
{
    // The action changes on the GUI thread only; a multi-action worker's write is posted.
    if (!onOwnThread()) {
        QMetaObject::invokeMethod(this, [this, settings] { setThisSettings(settings); }, Qt::QueuedConnection);
        return;
    }
    d->model.settings().setOwnSettings(settings);
    storeAction();
}

void KXActionCanvasLabel::setSettings(const QJsonObject &settings)
{
    if (d->model.settings().addressesOwn()) {
        changeAction([&](ActionData &action) { action.Settings = settings; });
        storeAction();
        return;
    }
    const int index = d->model.settings().selectedItem();
    setMultiActionItemSettingsData(d->model.settings().keepingItemScene(settings, index), index);
}

void KXActionCanvasLabel::setThisSoftwareSettings(const QJsonObject &settings)
{
    changeAction([&](ActionData &action) { action.SoftwareSettings = settings; });
    storeAction();
}

int KXActionCanvasLabel::getTouchbarWidth() const
{
    return d->model.settings().addressedWidth();
}

int KXActionCanvasLabel::getTouchbarHeight() const
{
    return d->model.settings().addressedHeight();
}

void KXActionCanvasLabel::setTouchbarWidth(int width)
{
    if (d->model.settings().addressesOwn()) {
        changeAction([&](ActionData &action) { action.Width = width; });
        return;
    }
    const int index = d->model.settings().selectedItem();
    setMultiActionItemData(d->model.settings().itemWith(index, QStringLiteral("Width"), width), index);
}

void KXActionCanvasLabel::setTouchbarHeight(int height)
{
    if (d->model.settings().addressesOwn()) {
        changeAction([&](ActionData &action) { action.Height = height; });
        return;
    }
    const int index = d->model.settings().selectedItem();
    setMultiActionItemData(d->model.settings().itemWith(index, QStringLiteral("Height"), height), index);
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
    return d->model.settings().pageIndex();
}

void KXActionCanvasLabel::setPageIndex(int page)
{
    QJsonObject settings = d->model.settings().action().Settings;
    settings.insert(QStringLiteral("PageIndex"), page);
    setSettings(settings);
}

void KXActionCanvasLabel::clearPageGotoAtionImages()
{
    if (d->model.settings().action().UUID != QLatin1String("com.quenby.trevix.page.goto"))
        return;
    d->model.image().clearFrameBytes();
}

void KXActionCanvasLabel::updatePageGotoCheckedState()
{
    d->model.settings().setPageGotoChecked(PageNumberSetting::shownForCurrentDevice());
    clearPageGotoAtionImages();
    updateThisPixmap();
    sendThisPixmap();
}

void KXActionCanvasLabel::setYouTubeViewersCounts(const QString &text)
{
    if (d->model.settings().action().UUID != QLatin1String("com.quenby.trevix.youtube.viewers"))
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
// A key's own text is pasted unless it says otherwise; a multi-action step is typed unless it
// says otherwise, as its run does.
bool KXActionCanvasLabel::getTextActionUseCopyAndPaste() const
{
    return settingsBool(QStringLiteral("useCopyAndPaste"), d->model.settings().addressesOwn());
}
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
    return d->model.settings().action();
}

QString KXActionCanvasLabel::getThisActionUUID() const
{
    return d->model.settings().action().UUID;
}

bool KXActionCanvasLabel::haveAction() const
{
    return d->model.settings().hasAction();
}

bool KXActionCanvasLabel::userTitleEnabled() const
{
    return d->model.settings().action().UserTitleEnabled;
}

QJsonObject KXActionCanvasLabel::getThisSettings() const
{
    return d->model.settings().action().Settings;
}

QJsonObject KXActionCanvasLabel::getThisSoftwareSettings() const
{
    return d->model.settings().action().SoftwareSettings;
}

bool KXActionCanvasLabel::disableCaching() const
{
    return d->model.settings().action().DisableCaching;
}

void KXActionCanvasLabel::setPageGotoChecked(bool checked)
{
    d->model.settings().setPageGotoChecked(checked);
}


QJsonArray KXActionCanvasLabel::getMultiActionData() const
{
    return d->model.settings().action().Actions;
}

bool KXActionCanvasLabel::isInMultiAction() const
{
    return d->model.settings().hasItems();
}

void KXActionCanvasLabel::setSelectedItemIndex(int index)
{
    d->model.settings().selectItem(index);
}
