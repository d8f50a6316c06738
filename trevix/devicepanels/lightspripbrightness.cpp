/*
 * Shows a slider for the LED brightness of the models that support it, and sends and stores its
 * value per device. User changes arrive through valueChanged, which sends at once and stores
 * unless a drag is under way. Update() fits the row to the current device: it sets visibility and
 * maximum, loads the stored value and sends it. Changes made by the code run under a signal
 * blocker, so they are not sent or stored a second time.
 */
#include "devicepanels/lightspripbrightness.h"

#include "common/languageutilities.h"
#include "common/utilities.h"
#include "devicemodels/lightstripmodels.h"
#include "devicepanels/specialbrightnessprocess.h"
#include "edition/kxcoreconfiguration.h"
#include "devicecontrol/devicecontroller.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>

namespace {

// The null test comes first because the other two use the device.
bool canSend(DeviceController *device)
{
    return device && device->isOpen() && LightStripModels::hasBrightness(device->modelKey());
}

} // namespace

QStringList LightSpripBrightness::supportedDeviceNames()
{
    return LightStripModels::brightnessModels();
}

QList<LightStripModels::VendorProduct> LightSpripBrightness::supportedDeviceVpids()
{
    return LightStripModels::brightnessIds();
}

bool LightSpripBrightness::lightSpripBrightnessSupported(const QString &modelKey)
{
    return LightStripModels::hasBrightness(modelKey);
}

bool LightSpripBrightness::lightSpripBrightnessSupported(quint32 vendorId, quint32 productId)
{
    return LightStripModels::hasBrightness(vendorId, productId);
}

// Sends 0 without saving it as the device's brightness, so that switchonLight can bring back the
// stored value.
void LightSpripBrightness::switchOffLight(DeviceController *device)
{
    if (device)
        device->setLedBrightness(0, true);
}

void LightSpripBrightness::switchonLight(DeviceController *device)
{
    if (!canSend(device))
        return;
    // The value is looked up by model and serial number, so two devices of the same model can keep
    // different settings.
    const int stored = Utilities::getDeviceLightBrightness(KXCoreConfiguration::getSoftwareUUID(),
                                                           device->modelKey(), device->serialNumber());
    device->setLedBrightness(stored, true);
}

LightSpripBrightness::LightSpripBrightness(const QString &sliderStyle, DeviceController *&device, QWidget *parent)
    : QWidget(parent), m_device(device)
{
    // Without a parent no slider is built and nothing is sent; Update() tests m_slider for this
    // case.
    if (!parent)
        return;
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(LanguageUtilities::text("Led：", QStringLiteral("Led：")), this);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFixedHeight(30);
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_slider->setFixedHeight(30);
    m_slider->setMinimum(0);
    m_slider->setMaximum(SpecialBrightnessProcess::MaximumLedBrightness(
        m_device ? m_device->modelKey() : QStringLiteral("Unknown device")));
    m_slider->setSingleStep(1);
    m_slider->setStyleSheet(sliderStyle);
    {
        const QSignalBlocker blocker(m_slider);
        m_brightness = quint8(loadSavedBrightness());
        m_slider->setValue(m_brightness);
    }
    layout->addWidget(label, 0);
    layout->addWidget(m_slider, 1);
    // Connected after the first value is set, so building the row stores nothing; Update() then
    // does the first send.
    setupBrightnessSliderSignals();
    Update();
}

// Returns 50 when there is no device to look up.
int LightSpripBrightness::loadSavedBrightness() const
{
    // The row's own device: the one it sends to and stores for.
    if (!m_device)
        return 50;
    return Utilities::getDeviceLightBrightness(KXCoreConfiguration::getSoftwareUUID(), m_device->modelKey(),
                                               m_device->serialNumber());
}

void LightSpripBrightness::setSliderValue()
{
    // Without the blocker, loading a value would run the valueChanged handler and send and store
    // it again.
    const QSignalBlocker blocker(m_slider);
    m_brightness = quint8(loadSavedBrightness());
    m_slider->setValue(m_brightness);
}

// What the device is sent is what is stored: a drag sends every value and stores the one it
// ends on; a click in the groove, an arrow key or the wheel store the value they send.
void LightSpripBrightness::setupBrightnessSliderSignals()
{
    // Reads m_device and the slider when it is called, not when it is connected, so it saves for
    // the device the row has at that moment.
    const auto store = [this] {
        if (m_device)
            Utilities::saveDeviceLightBrightness(m_device->modelKey(), m_slider->value(),
                                                 m_device->serialNumber());
    };
    connect(m_slider, &QSlider::valueChanged, this, [this, store](int value) {
        if (m_device && LightStripModels::hasBrightness(m_device->modelKey()))
            sendDeviceLightChange(unsigned(value));
        if (!m_slider->isSliderDown())
            store();
    });
    connect(m_slider, &QSlider::sliderReleased, this, store);
}

// A closed device is sent nothing, yet the valueChanged handler still stores the value, and a
// later Update() can send it.
void LightSpripBrightness::sendDeviceLightChange(unsigned value)
{
    if (!canSend(m_device))
        return;
    emit sigPrintLog(QStringLiteral("led: ") + QString::number(value));
    m_device->setLedBrightness(int(value));
}

void LightSpripBrightness::Update()
{
    const bool shown = m_device && ShowStrategy::shouldShowByFirmwareVersion_QARNFendol(m_device)
                       && LightStripModels::hasBrightness(m_device->modelKey());
    setVisible(shown);
    if (!m_slider)
        return;
    // The model's maximum first, so a stored value above it is clamped before it is sent,
    // and sent once.
    if (m_device) {
        // Lowering the maximum below the current value moves the slider; unblocked, that would
        // send and store the limited value.
        const QSignalBlocker blocker(m_slider);
        m_slider->setMaximum(SpecialBrightnessProcess::MaximumLedBrightness(m_device->modelKey()));
    }
    // A hidden row sends nothing, though its maximum has already been brought up to date.
    if (!shown)
        return;
    setSliderValue();
    // Read back from the slider because it limits the value: with 100 stored and a maximum of 80,
    // setSliderValue leaves 100 in m_brightness, and this line makes it 80 before the send.
    m_brightness = quint8(m_slider->value());
    sendDeviceLightChange(m_brightness);
}
