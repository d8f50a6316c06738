// KXDeviceDisplayWidget: keyboard scenes of the Varnok and Tolvane keyboards (their web page
// drives the keyboard instead of the key grid), the Windows/Mac layout, the key-cap skin keys
// and the light-strip colour packet.
#include "deviceview/kxdevicedisplaywidget.h"

#include "actions/keyboardlayoutsetting.h"
#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "devicemodels/devicedatasheet.h"
#include "devicemodels/devicemodelrecord.h"
#include "devicemodels/modelkeys.h"
#include "kxlibrary/protocol/deviceprotocol.h"
#include "deviceview/deviceviewservices.h"
#include "keys/kxactioncanvaslabel.h"
#include "kxlibrary/kxdevice.h"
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

void KXDeviceDisplayWidget::submitKeyboardPacket(const QByteArray &packet)
{
    if (!isDeviceOpen())
        return;
    // Held so that the packet does not interleave with the module's other command writers.
    QMutexLocker locker(&deviceWriteMutex());
    m_device->submitRecord(DeviceProtocol::commandRecord(packet), false);
}

void KXDeviceDisplayWidget::updateVarnokproWebMode(const ProfileInformation &scene)
{
    const DeviceOriginType family = DeviceDatasheet::getOriginType(m_modelKey);
    DeviceViewServices &services = DeviceViewServices::instance();

    if (family == OriginVarnok) {
        if (!scene.Name.isEmpty()) {
            m_keyboardWebMode = scene.Name == QLatin1String("Keyboard") && isKeyboardScene(scene.folderPath);
        } else if (m_pages && !m_pages->getCurrentMainProfilePath().isEmpty()) {
            m_keyboardWebMode = isKeyboardScene(m_pages->getCurrentMainProfilePath());
        }
        const quint64 generation = ++m_webModeGeneration;
        if (m_keyboardWebMode) {
            for (KXActionCanvasLabel *key : std::as_const(m_labels)) {
                if (key)
                    key->setSendImageState(KXActionCanvasLabel::DoNotSendImage);
            }
            // A scene applied in the meantime decides for itself: a stale "WEB" on would
            // leave the keyboard on its web page under a normal scene.
            schedule(kWebOnDelayMs, [this, generation] {
                if (generation != m_webModeGeneration || !m_keyboardWebMode)
                    return;
                submitKeyboardPacket(DeviceProtocol::keyboardWebMode(true));
                submitKeyboardPacket(DeviceProtocol::keyboardLayer(0));
            });
        } else {
            for (KXActionCanvasLabel *key : std::as_const(m_labels)) {
                if (key && key->getController() == QLatin1String("Keypad"))
                    key->setSendImageState(KXActionCanvasLabel::SendImage);
            }
            submitKeyboardPacket(DeviceProtocol::keyboardWebMode(false));
            // The keyboard needs a moment to leave its web mode: the gap sits in the device's
            // send queue, so what is sent next follows it and the GUI thread does not wait.
            if (isDeviceOpen())
                m_device->queuePause(kWebOffSettleMs);
        }
        return;
    }

    if (family != OriginTolvane)
        return;
    QString nameTag = scene.NameTag;
    QString folderName = scene.folderName;
    QString folderPath = scene.folderPath;
    if (folderName.isEmpty() && m_pages) {
        folderName = m_pages->getCurrentMainProfileName();
        folderPath = m_pages->getCurrentMainProfilePath();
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
            services.sendTolvaneChangePage(m_device, page);
    } else if (isDeviceOpen() && services.sendTolvaneConnect) {
        services.sendTolvaneConnect(m_device);
    }
}

void KXDeviceDisplayWidget::updateKeyBoardWeb()
{
    if (!isKeyboardFamily(m_modelKey) || !m_pages || m_pages->getCurrentMainProfilePath().isEmpty())
        return;
    if (!isKeyboardScene(m_pages->getCurrentMainProfilePath())) {
        RestoreDefaultKeyBoardWeb();
        return;
    }
    DeviceViewServices &services = DeviceViewServices::instance();
    KXDeviceDisplayWidget *shown = services.shownView ? services.shownView() : nullptr;
    if (shown && isKeyboardFamily(shown->getCurrentDeviceUUID()) && services.setPropertyInspectorVisible)
        services.setPropertyInspectorVisible(false);
    if (m_keyboardToggleButton && !m_keyboardPictureExpanded)
        m_keyboardToggleButton->click();
    if (m_keyboardWebWidget)
        m_keyboardWebWidget->show();
    m_pages->hide();
    if (m_keyboardPicture)
        m_keyboardPicture->hide();
}

void KXDeviceDisplayWidget::RestoreDefaultKeyBoardWeb()
{
    DeviceViewServices &services = DeviceViewServices::instance();
    if (services.setPropertyInspectorVisible)
        services.setPropertyInspectorVisible(true);
    if (m_pages)
        m_pages->setVisible(!Utilities::getUnsupportedPagesDevices().contains(m_modelKey));
    if (m_keyboardPicture)
        m_keyboardPicture->show();
    if (m_keyboardToggleButton && m_keyboardPictureExpanded)
        m_keyboardToggleButton->click();
    if (m_keyboardWebWidget) {
        // The web page's own hide also stops what it runs; a plain widget just hides.
        if (m_keyboardWebWidget->metaObject()->indexOfMethod("hideWidget()") >= 0)
            QMetaObject::invokeMethod(m_keyboardWebWidget, "hideWidget");
        else
            m_keyboardWebWidget->hide();
    }
}

QList<KXActionCanvasLabel *> KXDeviceDisplayWidget::layoutKeys() const
{
    QList<KXActionCanvasLabel *> keys;
    for (KXActionCanvasLabel *key : allKeyLabels()) {
        if (key && key->getThisActionUUID() == QLatin1String(kLayoutActionType))
            keys.append(key);
    }
    return keys;
}

void KXDeviceDisplayWidget::ControlqWincMac(bool windows)
{
    KeyboardLayoutSetting *setting = KeyboardLayoutSetting::instance();
    const QString text = windows ? QStringLiteral("Windows") : QStringLiteral("Mac");
    const QList<KXActionCanvasLabel *> keys = layoutKeys();
    for (KXActionCanvasLabel *key : keys) {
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
    const QList<KXActionCanvasLabel *> keys = layoutKeys();
    for (KXActionCanvasLabel *key : keys) {
        key->setState(windows ? 0 : 1);
        key->updateThisPixmap();
        key->SendChangeWincMacMode(windows);
    }
    if (keys.isEmpty() && !MacUpdate && !m_labels.isEmpty() && m_labels.first())
        m_labels.first()->SendChangeWincMacMode(windows);
}

void KXDeviceDisplayWidget::UpDateKeyBoardSkinLabel()
{
    if (!m_pages || m_pages->getCurrentProfilePath().isEmpty())
        return;
    m_skinCapIndex = Utilities::getSkinCap();
    if (!isKeyboardScene(m_pages->getCurrentMainProfilePath()))
        return;
    DeviceViewServices &services = DeviceViewServices::instance();
    const QStringList images = services.keycapSkinImagePaths ? services.keycapSkinImagePaths() : QStringList();
    const QString pagePath = m_pages->getCurrentProfilePath();
    int n = 0;
    for (KXActionCanvasLabel *key : std::as_const(m_labels)) {
        if (n >= int(std::size(kSkinKeyCodes)))
            break; // a skin has six keys; further keypad keys keep what they hold
        if (!key || key->objectName() != QLatin1String("VarnokUKnow")
            || key->getController() != QLatin1String("Keypad"))
            continue;
        key->deleteAction();
        key->AddActionFromJson(QString(), pagePath, QString(), images.value(n), kSkinKeyCodes[n], false);
        key->tryToStopMotionGraphMovie();
        ++n;
    }
}

void KXDeviceDisplayWidget::addLampControlCommand_SETLB(const QList<unsigned char> &bytes)
{
    if (!isDeviceOpen())
        return;
    const QList<quint8> fitted = bytes.mid(0, DeviceProtocol::kLightStripPayload);
    m_device->submitRecord(DeviceProtocol::commandRecord(DeviceProtocol::lightStrip(fitted)), false);
}

void KXDeviceDisplayWidget::onKeyboardToggleClicked()
{
    QWidget *mainWindow = hostWindow();
    KeyboardLayoutSetting *setting = KeyboardLayoutSetting::instance();
    if (!setting || !mainWindow || !m_keyboardPicture)
        return;
    if (m_keyboardPictureExpanded) {
        m_keyboardPictureExpanded = false;
        m_keyboardToggleButton->setIcon(QIcon(QStringLiteral(":/images/Telvo_btn1.png")));
        m_keyboardPicture->setFixedSize(450, 384);
        m_keyboardPicture->setPixmap(QPixmap(QStringLiteral(":/images/Varnokpro/Varnokxxx.png")));
        mainWindow->setMinimumSize(1200, 800);
        mainWindow->setMaximumSize(1200, 800);
        mainWindow->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        m_keyboardPictureExpanded = true;
        m_keyboardToggleButton->setIcon(QIcon(QStringLiteral(":/images/Telvo_btn2.png")));
        m_keyboardPicture->setFixedSize(1024, 384);
        const QString model = m_device ? m_device->getCurrentDeviceUUID() : m_modelKey;
        if (m_layoutIndex <= 2) {
            static const QStringList standard = DeviceModelRecords::keysListed(ModelList::StandardLayoutKeyboards);
            if (standard.contains(model))
                m_layoutIndex = 0;
            else if (model == QLatin1String(ModelKeys::VarnokProEU))
                m_layoutIndex = 2;
            // The same picture the view's own OS choice shows: Windows for "Windows" (or,
            // with neither text, OS index 0), Mac otherwise.
            const QString os = setting->currentText();
            const bool windows = os == QLatin1String("Windows") || (os != QLatin1String("Mac") && m_osIndex == 0);
            m_keyboardPicture->setPixmap(QPixmap(keyboardPicturePath(m_layoutIndex, windows ? 0 : 1)));
        }
        mainWindow->setMinimumSize(1550, 800);
    }
    if (m_keyboardOverlay)
        m_keyboardOverlay->move(m_keyboardPicture->width() - 198, 40);
}
