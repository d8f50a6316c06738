#pragma once

#include "devicemodels/lightstripmodels.h"

#include <QStringList>
#include <QWidget>

class DeviceController;
class QSlider;

// The LED brightness row of the settings window: a slider from 0 to the model's LED maximum.
// It acts on whatever device the settings window's pointer holds; a value change sends
// "LBLIG", a release stores the value for that device.
class LightSpripBrightness : public QWidget
{
    Q_OBJECT

public:
    LightSpripBrightness(const QString &sliderStyle, DeviceController *&device, QWidget *parent = nullptr);

    void Update();
    int loadSavedBrightness() const;
    void setSliderValue();
    void setupBrightnessSliderSignals();
    void sendDeviceLightChange(unsigned value);
    QSlider *slider() const { return m_slider; }

    static QStringList supportedDeviceNames();
    static QList<LightStripModels::VendorProduct> supportedDeviceVpids();
    static bool lightSpripBrightnessSupported(const QString &modelKey);
    static bool lightSpripBrightnessSupported(quint32 vendorId, quint32 productId);
    static void switchOffLight(DeviceController *device);
    static void switchonLight(DeviceController *device);

signals:
    void sigPrintLog(const QString &text);

private:
    DeviceController *&m_device;
    QSlider *m_slider = nullptr;
    quint8 m_brightness = 50;
};
