// KXDeviceDisplayWidget: construction and teardown.
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/kxdevicedisplaywidget_p.h"

#include "common/utilities.h"
#include "devicemodels/devicemodelrecord.h"
#include "deviceview/deviceviewkeys.h"
#include "keys/deviceviewkey.h"
#include "sceneeditor/kxpages.h"
#include "scenes/kxprofilemanager.h"
#include "deviceview/deviceviewmodelgroups.h"
#include "deviceview/deviceviewservices.h"
#include "deviceview/framedecoderthread.h"
#include "deviceview/presseffectcomposer.h"
#include "devicemodels/devicedatasheet.h"

#include "os/screenfit.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QScreen>
#include <QDir>

DeviceViewServices &DeviceViewServices::instance()
{
    static DeviceViewServices services;
    return services;
}

KXDeviceDisplayWidget::KXDeviceDisplayWidget(const QString &modelKey, const QString &serialNumber,
                                             QWidget *parent)
    : QWidget(parent), d(std::make_unique<KXDeviceDisplayWidgetPrivate>(this))
{
    d->m_modelKey = modelKey;
    d->m_serialNumber = serialNumber;
    // Relays carry guarded controllers, also across threads.
    qRegisterMetaType<QPointer<DeviceController>>();
    qRegisterMetaType<QPointer<KXDeviceDisplayWidget>>();
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(45, 45, 45));
    setPalette(colours);
    // The view is the device as it lies on the desk: its keys, knobs and strips keep their
    // places in a right-to-left interface too, so that each key on the screen is the key
    // under the user's finger (and the scene's coordinates stay the device's).
    setLayoutDirection(Qt::LeftToRight);

    const QSharedPointer<DeviceController> controller = makeController();
    d->m_controllers.append(controller);
    d->m_controller = controller.data();
    d->m_frameController = controller.data();

    if (DeviceModelRecords::of(modelKey).isKeyboard())
        controller->setReservedReportBytes(2);

    // Decoder frames: the Grelp family queues them for its sender thread, the others write
    // them at once. Both connections are direct, so the work runs on the decoder's thread.
    if (DeviceViewModelGroups::isGrelpFamilyView(modelKey)) {
        d->m_frameSender = std::make_unique<BackgroundFrameSender>(
            [this](const sendVedio_IMAGEInfo &frame) { writeQueuedFrame(frame); });
        connect(this, &KXDeviceDisplayWidget::sigSendData2Dev_Vedio, this,
                &KXDeviceDisplayWidget::onGrelpBackgroundFrame, Qt::DirectConnection);
    } else if (const int origin = DeviceDatasheet::getOriginType(modelKey);
               origin == OriginTolvane || origin == OriginJorsk) {
        connect(this, &KXDeviceDisplayWidget::sigSendData2Dev_Vedio, this,
                &KXDeviceDisplayWidget::onShowWidgetBackgroundFrame, Qt::DirectConnection);
    } else {
        connect(this, &KXDeviceDisplayWidget::sigSendData2Dev_Vedio, this,
                &KXDeviceDisplayWidget::onSendData2Dev_Vedio, Qt::DirectConnection);
    }

    connectDeviceSignals(controller.data(), false);

    // The transfer key, hidden, outside the grid and never written to the device: it runs actions handed in
    // from outside. Its page and folder requests turn this view like those of the grid keys.
    const DeviceViewKeyRef key = DeviceViewKeys::create(d->m_controller.data(), this);
    key.widget()->setObjectName(QStringLiteral("TransferActionLabel"));
    key.widget()->hide();
    key->setFallbackDeviceIdentity(d->m_modelKey, d->m_serialNumber);
    key->setThisSerialNumber(d->m_serialNumber);
    key->setLocation(-1);
    DeviceViewKeys::setSentByRefresh(key.key(), false);
    DeviceViewKeys::connectNavigation(key.key(), this, [this] {
        if (d->m_pages)
            d->m_pages->gotoPage(1);
    });
    setTransferActionLabel(key.key());

    applyFirstUseBackground();
    // The sender takes the scene's picture with the first re-apply of the background (when
    // the device connects), so a view without its device writes nothing.
    backgroundThreadRun();
}

KXDeviceDisplayWidget::~KXDeviceDisplayWidget()
{
    // The frame loop reads the keys on its own thread until it stops; they leave its list
    // before the widget tree deletes them.
    const QList<PressEffectKey *> effectKeys = d->m_pressEffectKeys;
    for (PressEffectKey *key : effectKeys)
        forgetPressEffectKey(key);
    if (DeviceViewServices::instance().shutdownMultiActions)
        DeviceViewServices::instance().shutdownMultiActions(this);
    // Decoders and the sender write to the devices from their own threads: they are
    // joined before any device object can go.
    StopVideoDecoderThreadAndDelete(true);
    StopVideoDecoderThreadAndDelete(false);
    StopVideoDecoderThreadAndDeleteFull();
    stopBackgroundThread();
    leaveKeyStylePanelToTransfers();
    d->m_frameController = nullptr;
    for (const QSharedPointer<DeviceController> &controller : std::as_const(d->m_controllers)) {
        controller->disconnect(this);
        controller->releaseDeviceParent();
    }
    d->m_controllers.clear();
}

void KXDeviceDisplayWidget::applyFirstUseBackground()
{
    if (DeviceDatasheet::getOriginType(d->m_modelKey) != OriginPirrelPro)
        return;
    const auto &apply = DeviceViewServices::instance().applyDefaultBackground;
    if (!apply)
        return;
    const bool used = !Utilities::settingsKeysIn(d->m_modelKey + d->m_serialNumber).isEmpty();
    if (used)
        return;
    // The video ships with the program's own data, in the folder the default-scene map gives
    // the model (several models share one).
    const QString model = d->m_modelKey.isEmpty() ? Utilities::getCurrentDevice() : d->m_modelKey;
    const QString video = Utilities::installedDataPath(QStringLiteral("defaultData/defaultProfiles/")
                                                       + KXProfileManager::DeviceNameToDevicePathName(model)
                                                       + QStringLiteral("/default.mp4"));
    apply(d->m_modelKey, d->m_serialNumber, video);
}

void KXDeviceDisplayWidget::setKeyImageModeButton(QAbstractButton *button)
{
    d->m_keyImageModeButton = button;
}

void KXDeviceDisplayWidget::setLightKnobLabels(const QList<QObject *> &labels)
{
    d->m_lightKnobLabels.clear();
    for (QObject *label : labels)
        d->m_lightKnobLabels.append(label);
}

bool KXDeviceDisplayWidget::toggleVirtualTrevix()
{
    if (!DeviceModelRecords::of(d->m_modelKey).isVirtualDevice() || !d->m_virtualDeviceWindow)
        return false;
    if (d->m_virtualDeviceWindow->isVisible()) {
        d->m_virtualDeviceWindow->hide();
        return true;
    }
    refreshDisplay();
    QWidget *floating = d->m_virtualDeviceWindow;
    const bool first = !floating->property("trevixPlaced").toBool();
    floating->show();
    if (first) {
        // The first show opens it beside the main window, where it covers none of it; later
        // shows keep where the user dragged it.
        floating->setProperty("trevixPlaced", true);
        placeBesideHostWindow(floating);
    }
    floating->raise();
    floating->activateWindow();
    return true;
}

void KXDeviceDisplayWidget::placeBesideHostWindow(QWidget *floating) const
{
    QWidget *host = hostWindow();
    QScreen *screen = host && host->screen() ? host->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QSize size = floating->frameGeometry().size();
    QPoint at = available.topLeft();
    if (host && host->isVisible()) {
        constexpr int kGap = 8;
        const QRect beside = host->frameGeometry();
        if (beside.right() + kGap + size.width() <= available.right())
            at = QPoint(beside.right() + 1 + kGap, beside.top());
        else if (beside.left() - kGap - size.width() >= available.left())
            at = QPoint(beside.left() - kGap - size.width(), beside.top());
        else // no room beside it: over its right column, away from the scene list
            at = QPoint(beside.right() - size.width(), beside.top() + beside.height() / 3);
    }
    floating->move(ScreenFit::insidePosition(QRect(at, size), available));
}
