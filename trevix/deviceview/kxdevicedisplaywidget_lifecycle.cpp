// KXDeviceDisplayWidget: construction and teardown.
#include "deviceview/kxdevicedisplaywidget.h"

#include "common/utilities.h"
#include "devicemodels/modelkeys.h"
#include "deviceview/deviceviewmodelgroups.h"
#include "deviceview/deviceviewservices.h"
#include "deviceview/framedecoderthread.h"
#include "deviceview/presseffectcomposer.h"
#include "devicemodels/devicedatasheet.h"
#include "kxlibrary/kxdevice.h"

#include <QAbstractButton>
#include <QDir>

DeviceViewServices &DeviceViewServices::instance()
{
    static DeviceViewServices services;
    return services;
}

QRecursiveMutex &KXDeviceDisplayWidget::deviceWriteMutex()
{
    static QRecursiveMutex mutex;
    return mutex;
}

KXDeviceDisplayWidget::KXDeviceDisplayWidget(const QString &modelKey, const QString &serialNumber,
                                             QWidget *parent)
    : QWidget(parent), m_modelKey(modelKey), m_serialNumber(serialNumber)
{
    // Relays carry guarded devices, also across threads.
    qRegisterMetaType<QPointer<KXDevice>>();
    qRegisterMetaType<QPointer<KXDeviceDisplayWidget>>();
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(45, 45, 45));
    setPalette(colours);

    const QSharedPointer<KXDevice> device = makeDevice();
    m_devices.append(device);
    m_device = device.data();
    m_frameDevice = device.data();

    if (DeviceDatasheet::getOriginType(modelKey) == OriginVarnok || modelKey == QLatin1String(ModelKeys::Tolvane))
        device->setMaxPacketSubtractLenght(2);

    // Decoder frames: the Grelp family queues them for its sender thread, the others write
    // them at once. Both connections are direct, so the work runs on the decoder's thread.
    if (DeviceViewModelGroups::isGrelpFamilyView(modelKey)) {
        m_frameSender = std::make_unique<BackgroundFrameSender>(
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

    connectDeviceSignals(device.data(), false);
    applyFirstUseBackground();
    if (m_frameSender)
        m_frameSender->backgroundThreadRun();
}

KXDeviceDisplayWidget::~KXDeviceDisplayWidget()
{
    if (DeviceViewServices::instance().shutdownMultiActions)
        DeviceViewServices::instance().shutdownMultiActions(this);
    // Decoders and the sender write to the devices from their own threads: they are
    // joined before any device object can go.
    StopVideoDecoderThreadAndDelete(true);
    StopVideoDecoderThreadAndDelete(false);
    StopVideoDecoderThreadAndDeleteFull();
    stopBackgroundThread();
    m_frameDevice = nullptr;
    for (const QSharedPointer<KXDevice> &device : std::as_const(m_devices)) {
        device->disconnect(this);
        device->setParent(nullptr);
    }
    m_devices.clear();
}

void KXDeviceDisplayWidget::applyFirstUseBackground()
{
    if (DeviceDatasheet::getOriginType(m_modelKey) != OriginPirrelPro)
        return;
    const auto &apply = DeviceViewServices::instance().applyDefaultBackground;
    if (!apply)
        return;
    const bool used = !Utilities::settingsKeysIn(m_modelKey + m_serialNumber).isEmpty();
    if (used)
        return;
    // The video ships with the program's default data, in the model's folder.
    const QString video = QDir::toNativeSeparators(Utilities::defaultProfilesRoot() + m_modelKey
                                                   + QLatin1String("/default.mp4"));
    apply(m_modelKey, m_serialNumber, video);
}

void KXDeviceDisplayWidget::setKeyImageModeButton(QAbstractButton *button)
{
    m_keyImageModeButton = button;
}

void KXDeviceDisplayWidget::setLightKnobLabels(const QList<QObject *> &labels)
{
    m_lightKnobLabels.clear();
    for (QObject *label : labels)
        m_lightKnobLabels.append(label);
}

bool KXDeviceDisplayWidget::toggleVirtualTrevix()
{
    if (m_modelKey != QLatin1String(ModelKeys::VirtualTrevix) || !m_virtualDeviceWindow)
        return false;
    if (m_virtualDeviceWindow->isVisible()) {
        m_virtualDeviceWindow->hide();
        return true;
    }
    refreshDisplay();
    m_virtualDeviceWindow->show();
    m_virtualDeviceWindow->raise();
    m_virtualDeviceWindow->activateWindow();
    return true;
}
