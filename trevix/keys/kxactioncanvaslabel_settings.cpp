// Settings accessors of a key: whole settings objects, touch-strip item size, the scene a
// folder or scene-switch key opens, page keys, and the typed getters the built-in actions
// read.
#include "keys/kxactioncanvaslabel.h"

#include <QMetaObject>

#include "common/utilities.h"
#include "keys/pagenumbersetting.h"
#include "keys/actionsecrets.h"

QJsonObject KXActionCanvasLabel::addressedSettings() const
{
    if (m_selectedItem == -1)
        return m_action.Settings;
    return getMultiActionItemSettingsData(m_selectedItem);
}

QJsonObject KXActionCanvasLabel::getSettings(int item) const
{
    const int index = item < 0 ? m_selectedItem : item;
    if (index == -1)
        return m_action.Settings;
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
    if (m_selectedItem == -1) {
        changeAction([&](ActionData &action) { action.Settings = settings; });
        storeAction();
        return;
    }
    QJsonObject object = settings;
    const QJsonObject current = getMultiActionItemSettingsData(m_selectedItem);
    if (!object.contains(QStringLiteral("ProfileUUID")) && current.contains(QStringLiteral("ProfileUUID")))
        object.insert(QStringLiteral("ProfileUUID"), current.value(QStringLiteral("ProfileUUID")));
    setMultiActionItemSettingsData(object, m_selectedItem);
}

void KXActionCanvasLabel::setThisSoftwareSettings(const QJsonObject &settings)
{
    changeAction([&](ActionData &action) { action.SoftwareSettings = settings; });
    storeAction();
}

int KXActionCanvasLabel::getTouchbarWidth() const
{
    if (m_selectedItem == -1)
        return m_action.Width;
    return getMultiActionItemData(m_selectedItem).value(QStringLiteral("Width")).toInt(m_action.Width);
}

int KXActionCanvasLabel::getTouchbarHeight() const
{
    if (m_selectedItem == -1)
        return m_action.Height;
    return getMultiActionItemData(m_selectedItem).value(QStringLiteral("Height")).toInt(m_action.Height);
}

void KXActionCanvasLabel::setTouchbarWidth(int width)
{
    if (m_selectedItem == -1) {
        changeAction([&](ActionData &action) { action.Width = width; });
        return;
    }
    QJsonObject item = getMultiActionItemData(m_selectedItem);
    item.insert(QStringLiteral("Width"), width);
    setMultiActionItemData(item, m_selectedItem);
}

void KXActionCanvasLabel::setTouchbarHeight(int height)
{
    if (m_selectedItem == -1) {
        changeAction([&](ActionData &action) { action.Height = height; });
        return;
    }
    QJsonObject item = getMultiActionItemData(m_selectedItem);
    item.insert(QStringLiteral("Height"), height);
    setMultiActionItemData(item, m_selectedItem);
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
    const auto it = m_action.Settings.constFind(QStringLiteral("PageIndex"));
    return it == m_action.Settings.constEnd() ? 1 : it->toInt();
}

void KXActionCanvasLabel::setPageIndex(int page)
{
    QJsonObject settings = m_action.Settings;
    settings.insert(QStringLiteral("PageIndex"), page);
    setSettings(settings);
}

void KXActionCanvasLabel::clearPageGotoAtionImages()
{
    if (m_action.UUID != QLatin1String("com.quenby.trevix.page.goto"))
        return;
    QMutexLocker lock(&m_imageMutex);
    for (QByteArray &image : m_frameCache.frameImages)
        image.clear();
}

void KXActionCanvasLabel::updatePageGotoCheckedState()
{
    m_pageGotoChecked = PageNumberSetting::shownForCurrentDevice();
    clearPageGotoAtionImages();
    updateThisPixmap();
    sendThisPixmap();
}

void KXActionCanvasLabel::setYouTubeViewersCounts(const QString &text)
{
    if (m_action.UUID != QLatin1String("com.quenby.trevix.youtube.viewers"))
        return;
    m_tmpDisplayString = text.isEmpty() ? QStringLiteral("0") : text;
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
