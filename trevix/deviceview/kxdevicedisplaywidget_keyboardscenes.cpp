// KXDeviceDisplayWidget: keyboard scenes of the Varnok and Tolvane keyboards (their web page
// drives the keyboard instead of the key grid), the Windows/Mac layout, the key-cap skin keys
// and the light-strip colour packet.
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/kxdevicedisplaywidget_p.h"
#include "keys/screendevicewidget.h"
#include "keys/deviceviewkey.h"
#include "deviceview/deviceviewkeys.h"

#include "actions/keyboardlayoutsetting.h"
#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "devicemodels/devicedatasheet.h"
#include "devicemodels/devicemodelrecord.h"
#include "deviceview/deviceviewservices.h"
#include "sceneeditor/kxpages.h"
#include "scenes/kxprofilemanager.h"
#include "model/profiledata.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>

namespace {

const char kLayoutActionType[] = "com.quenby.trevix.device.varnokproWinqMac";
// The hotkey codes of the six keypad keys of a key-cap skin, in key order.
constexpr int kSkinKeyCodes[] = {114, 115, 116, 117, 119, 121};

bool isKeyboardFamily(const QString &modelKey)
{
    const DeviceOriginType family = DeviceDatasheet::getOriginType(modelKey);
    return family == OriginVarnok || family == OriginTolvane;
}

} // namespace

bool KXDeviceDisplayWidget::isKeyboardScene(const QString &folderPath)
{
    if (folderPath.isEmpty())
        return false;
    return KXProfileManager::instance()->hasIsKeyBoardField(folderPath + QStringLiteral("/manifest.json"));
}

int KXDeviceDisplayWidget::tolvaneWebPage(const QString &nameTag)
{
    static const QStringList pages{QStringLiteral("TimeTheme"), QStringLiteral("Typing Effect"),
                                   QStringLiteral("Mini Game"), QStringLiteral("Onboard Macros"),
                                   QStringLiteral("TolvaneKeyboard")};
    const qsizetype index = pages.indexOf(nameTag);
    return index < 0 ? int(pages.size()) : int(index);
}

void KXDeviceDisplayWidget::updateVarnokproWebMode(const ProfileInformation &scene)
{
    const DeviceOriginType family = DeviceDatasheet::getOriginType(d->m_modelKey);
    DeviceViewServices &services = DeviceViewServices::instance();

    if (family == OriginVarnok) {
        if (!scene.Name.isEmpty()) {
            d->m_keyboardWebMode = scene.Name == QLatin1String("Keyboard") && isKeyboardScene(scene.folderPath);
        } else if (d->m_pages && !d->m_pages->getCurrentMainProfilePath().isEmpty()) {
            d->m_keyboardWebMode = isKeyboardScene(d->m_pages->getCurrentMainProfilePath());
        }
        const quint64 generation = ++d->m_webModeGeneration;
        if (d->m_keyboardWebMode) {
            for (DeviceViewSceneKey *key : DeviceViewKeys::of(std::as_const(d->m_labels))) {
                if (key)
                    DeviceViewKeys::setSentByRefresh(key, false);
            }
            // A scene applied in the meantime decides for itself: a stale "WEB" on would
            // leave the keyboard on its web page under a normal scene.
            schedule(kWebOnDelayMs, [this, generation] {
                if (generation != d->m_webModeGeneration || !d->m_keyboardWebMode)
                    return;
                if (!isDeviceOpen())
                    return;
                d->m_controller->setKeyboardWebMode(true);
                d->m_controller->setKeyboardLayer(0);
            });
        } else {
            for (DeviceViewSceneKey *key : DeviceViewKeys::of(std::as_const(d->m_labels))) {
                if (key && key->getController() == QLatin1String("Keypad"))
                    DeviceViewKeys::setSentByRefresh(key, true);
            }
            // The keyboard needs a moment to leave its web mode: the gap sits in the device's
            // send queue, so what is sent next follows it and the GUI thread does not wait.
            if (isDeviceOpen()) {
                d->m_controller->setKeyboardWebMode(false);
                d->m_controller->pauseWrites(kWebOffSettleMs);
            }
        }
        return;
    }

    if (family != OriginTolvane)
        return;
    QString nameTag = scene.NameTag;
    QString folderName = scene.folderName;
    QString folderPath = scene.folderPath;
    if (folderName.isEmpty() && d->m_pages) {
        folderName = d->m_pages->getCurrentMainProfileName();
        folderPath = d->m_pages->getCurrentMainProfilePath();
    }
    const QJsonObject manifest =
        KXProfileManager::instance()->getProfileData(folderName, folderPath).manifest.object();
    if (nameTag.isEmpty())
        nameTag = manifest.value(QLatin1String("NameTag")).toString();
    if (manifest.contains(QLatin1String("IsKeyBoard"))) {
        const int page = tolvaneWebPage(nameTag);
        if (services.changeKeyboardWebPage)
            services.changeKeyboardWebPage(this, page);
        if (services.sendTolvaneChangePage && isDeviceOpen())
            services.sendTolvaneChangePage(d->m_controller, page);
    } else if (isDeviceOpen() && services.sendTolvaneConnect && !d->m_answeringConnectAck) {
        services.sendTolvaneConnect(d->m_controller);
    }
}

void KXDeviceDisplayWidget::updateKeyBoardWeb()
{
    if (!isKeyboardFamily(d->m_modelKey) || !d->m_pages || d->m_pages->getCurrentMainProfilePath().isEmpty())
        return;
    if (!isKeyboardScene(d->m_pages->getCurrentMainProfilePath())) {
        RestoreDefaultKeyBoardWeb();
        return;
    }
    DeviceViewServices &services = DeviceViewServices::instance();
    KXDeviceDisplayWidget *shown = services.shownView ? services.shownView() : nullptr;
    if (shown && isKeyboardFamily(shown->getCurrentDeviceUUID()) && services.setPropertyInspectorVisible)
        services.setPropertyInspectorVisible(false);
    if (d->m_keyboardToggleButton && !d->m_keyboardPictureExpanded)
        d->m_keyboardToggleButton->click();
    if (d->m_keyboardWebWidget)
        d->m_keyboardWebWidget->show();
    d->m_pages->hide();
    if (d->m_keyboardPicture)
        d->m_keyboardPicture->hide();
}

void KXDeviceDisplayWidget::RestoreDefaultKeyBoardWeb()
{
    DeviceViewServices &services = DeviceViewServices::instance();
    if (services.setPropertyInspectorVisible)
        services.setPropertyInspectorVisible(true);
    if (d->m_pages)
        d->m_pages->setVisible(!Utilities::getUnsupportedPagesDevices().contains(d->m_modelKey));
    if (d->m_keyboardPicture)
        d->m_keyboardPicture->show();
    if (d->m_keyboardToggleButton && d->m_keyboardPictureExpanded)
        d->m_keyboardToggleButton->click();
    if (d->m_keyboardWebWidget) {
        // The web page's own hide also stops what it runs; a plain widget just hides.
        if (ScreenDeviceWidget *page = ScreenDeviceWidget::of(d->m_keyboardWebWidget.data()))
            page->hideWidget();
        else
            d->m_keyboardWebWidget->hide();
    }
}

QList<DeviceViewSceneKey *> KXDeviceDisplayWidget::layoutKeys() const
{
    QList<DeviceViewSceneKey *> keys;
    for (DeviceViewSceneKey *key : DeviceViewKeys::of(allKeyLabels())) {
        if (key && key->getThisActionUUID() == QLatin1String(kLayoutActionType))
            keys.append(key);
    }
    return keys;
}

void KXDeviceDisplayWidget::ControlqWincMac(bool windows)
{
    KeyboardLayoutSetting *setting = KeyboardLayoutSetting::instance();
    const QString text = windows ? QStringLiteral("Windows") : QStringLiteral("Mac");
    const QList<DeviceViewSceneKey *> keys = layoutKeys();
    for (DeviceViewSceneKey *key : keys) {
        if (setting)
            setting->setCurrentText(text);
        key->setState(windows ? 0 : 1);
        key->updateThisPixmap();
    }
    if (keys.isEmpty() && setting)
        setting->setCurrentText(text);
}

void KXDeviceDisplayWidget::UpDateWincMac(bool MacUpdate)
{
    KeyboardLayoutSetting *setting = KeyboardLayoutSetting::instance();
    if (!setting)
        return;
    const QString text = setting->currentText();
    const bool windows = text == QLatin1String("Windows");
    if (!windows && text != QLatin1String("Mac"))
        return;
    // The settings window already shows the text; setting it again silently changes nothing.
    const QList<DeviceViewSceneKey *> keys = layoutKeys();
    for (DeviceViewSceneKey *key : keys) {
        key->setState(windows ? 0 : 1);
        key->updateThisPixmap();
        key->SendChangeWincMacMode(windows);
    }
    if (keys.isEmpty() && !MacUpdate && !d->m_labels.isEmpty() && d->m_labels.first())
        DeviceViewKeys::of(d->m_labels.first())->SendChangeWincMacMode(windows);
}

void KXDeviceDisplayWidget::UpDateKeyBoardSkinLabel()
{
    if (!d->m_pages || d->m_pages->getCurrentProfilePath().isEmpty())
        return;
    d->m_skinCapIndex = Utilities::getSkinCap();
    if (!isKeyboardScene(d->m_pages->getCurrentMainProfilePath()))
        return;
    DeviceViewServices &services = DeviceViewServices::instance();
    const QStringList images = services.keycapSkinImagePaths ? services.keycapSkinImagePaths() : QStringList();
    const QString pagePath = d->m_pages->getCurrentProfilePath();
    int n = 0;
    for (DeviceViewSceneKey *key : DeviceViewKeys::of(std::as_const(d->m_labels))) {
        if (n >= int(std::size(kSkinKeyCodes)))
            break; // a skin has six keys; further keypad keys keep what they hold
        if (!key || DeviceViewKeys::widgetOf(key)->objectName() != QLatin1String("VarnokUKnow")
            || key->getController() != QLatin1String("Keypad"))
            continue;
        key->deleteAction();
        key->AddActionFromJson(QString(), pagePath, QString(), images.value(n), kSkinKeyCodes[n], false);
        key->tryToStopMotionGraphMovie();
        ++n;
    }
}

void KXDeviceDisplayWidget::onComboxIdxChanged(int, const QString &, const QString &)
{
    if (DeviceDatasheet::getOriginType(d->m_modelKey) == OriginVarnok)
        UpDateKeyBoardSkinLabel();
}

void KXDeviceDisplayWidget::addLampControlCommand_SETLB(const QList<unsigned char> &bytes)
{
    if (isDeviceOpen())
        d->m_controller->setLightStrip(bytes);
}

void KXDeviceDisplayWidget::onKeyboardToggleClicked()
{
    QWidget *mainWindow = hostWindow();
    KeyboardLayoutSetting *setting = KeyboardLayoutSetting::instance();
    if (!setting || !mainWindow || !d->m_keyboardPicture)
        return;
    if (d->m_keyboardPictureExpanded) {
        d->m_keyboardPictureExpanded = false;
        d->m_keyboardToggleButton->setIcon(QIcon(QStringLiteral(":/images/Telvo_btn1.png")));
        d->m_keyboardPicture->setFixedSize(450, 384);
        d->m_keyboardPicture->setPixmap(QPixmap(QStringLiteral(":/images/Varnokpro/Varnokxxx.png")));
        mainWindow->setMinimumSize(1200, 800);
        mainWindow->setMaximumSize(1200, 800);
        mainWindow->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        d->m_keyboardPictureExpanded = true;
        d->m_keyboardToggleButton->setIcon(QIcon(QStringLiteral(":/images/Telvo_btn2.png")));
        d->m_keyboardPicture->setFixedSize(1024, 384);
        const QString model = d->m_controller ? d->m_controller->modelKey() : d->m_modelKey;
        if (d->m_layoutIndex <= 2) {
            static const QStringList standard = DeviceModelRecords::keysListed(ModelList::StandardLayoutKeyboards);
            if (standard.contains(model))
                d->m_layoutIndex = 0;
            else if (DeviceModelRecords::of(model).hasEuLayout())
                d->m_layoutIndex = 2;
            // The picture the view's OS choice shows (Windows for index 0, Mac otherwise): the
            // settings window's, handed in when the view was made and followed since.
            d->m_keyboardPicture->setPixmap(QPixmap(keyboardPicturePath(d->m_layoutIndex, d->m_osIndex)));
        }
        mainWindow->setMinimumSize(1550, 800);
    }
    if (d->m_keyboardOverlay)
        d->m_keyboardOverlay->move(d->m_keyboardPicture->width() - 198, 40);
}
