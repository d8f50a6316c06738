// KXDeviceDisplayWidget: the plain accessors of its state.
#include "deviceview/kxdevicedisplaywidget.h"
#include "devicecontrol/devicecontroller.h"
#include "deviceview/kxdevicedisplaywidget_p.h"
#include "deviceview/tolvanestriptarget.h"

QString KXDeviceDisplayWidget::getCurrentDeviceUUID() const
{
    return d->m_modelKey;
}

QString KXDeviceDisplayWidget::getCurrentDeviceSerialNumber() const
{
    return d->m_serialNumber;
}

void KXDeviceDisplayWidget::setCurrentDeviceUUID(const QString &modelKey)
{
    d->m_modelKey = modelKey;
}

void KXDeviceDisplayWidget::setCurrentDeviceSerialNumber(const QString &serialNumber)
{
    d->m_serialNumber = serialNumber;
}

void KXDeviceDisplayWidget::setDeviceViewKeys(const QList<DeviceViewKey *> &keys)
{
    d->m_keys = keys;
    emit sigDeviceViewKeysChanged();
}

QList<DeviceViewKey *> KXDeviceDisplayWidget::deviceViewKeys() const
{
    return d->m_keys;
}

void KXDeviceDisplayWidget::setTransferActionLabel(DeviceViewKey *key)
{
    d->m_transferLabel = key;
}

DeviceViewKey *KXDeviceDisplayWidget::getTransferActionLabel() const
{
    return d->m_transferLabel;
}

QString KXDeviceDisplayWidget::viewSerialNumber() const
{
    return d->m_serialNumber;
}

QWidget *KXDeviceDisplayWidget::backgroundEditor() const
{
    return d->m_backgroundEditor;
}

void KXDeviceDisplayWidget::setTouchBarWidget(QWidget *strip)
{
    d->m_touchBarWidget = strip;
}

QWidget *KXDeviceDisplayWidget::getTouchBarWidget() const
{
    return d->m_touchBarWidget;
}

TouchStripSendThrottle *KXDeviceDisplayWidget::touchStripThrottle() const
{
    return d->m_stripThrottle;
}

TouchGestureRecognizer *KXDeviceDisplayWidget::touchGestureRecognizer() const
{
    return d->m_gestureRecognizer;
}

void KXDeviceDisplayWidget::setTolvaneShowWidget(QWidget *widget)
{
    d->m_tolvaneShowWidget = widget;
    connectTolvaneStripGestures(dynamic_cast<TolvaneStripTarget *>(widget));
}

QWidget *KXDeviceDisplayWidget::getTolvaneShowWidget() const
{
    return d->m_tolvaneShowWidget;
}

void KXDeviceDisplayWidget::setJorskShowWidget(QWidget *widget)
{
    d->m_jorskShowWidget = widget;
}

QWidget *KXDeviceDisplayWidget::getJorskShowWidget() const
{
    return d->m_jorskShowWidget;
}

void KXDeviceDisplayWidget::setVirtualDeviceWindow(QWidget *window)
{
    d->m_virtualDeviceWindow = window;
}

int KXDeviceDisplayWidget::deviceMode() const
{
    return d->m_deviceMode;
}

void KXDeviceDisplayWidget::setDeviceMode(int mode)
{
    d->m_deviceMode = mode;
    if (mode != kDeviceModeKeyImages)
        d->m_imagesMaySend = false;
}

bool KXDeviceDisplayWidget::modeCommandFlag() const
{
    return d->m_modeCommandFlag;
}

void KXDeviceDisplayWidget::setModeCommandFlag(bool send)
{
    d->m_modeCommandFlag = send;
}

bool KXDeviceDisplayWidget::isKeyboardWebMode() const
{
    return d->m_keyboardWebMode;
}

void KXDeviceDisplayWidget::setKeyboardWebMode(bool on)
{
    d->m_keyboardWebMode = on;
}

BackgroundFrameSender *KXDeviceDisplayWidget::backgroundFrameSender() const
{
    return d->m_frameSender.get();
}

quint64 KXDeviceDisplayWidget::backgroundGeneration() const
{
    return d->m_backgroundGeneration.load();
}

quint64 KXDeviceDisplayWidget::raiseBackgroundGeneration()
{
    return ++d->m_backgroundGeneration;
}

int KXDeviceDisplayWidget::ledBrightness() const
{
    return d->m_ledBrightness;
}

int KXDeviceDisplayWidget::ledMode() const
{
    return d->m_ledMode;
}

int KXDeviceDisplayWidget::ledSpeed() const
{
    return d->m_ledSpeed;
}

int KXDeviceDisplayWidget::keycapStyle() const
{
    return d->m_keycapStyle;
}

bool KXDeviceDisplayWidget::isWindowsLayout() const
{
    return d->m_windowsLayout;
}

void KXDeviceDisplayWidget::setWindowsLayout(bool windows)
{
    d->m_windowsLayout = windows;
}

void KXDeviceDisplayWidget::setLayoutSignalBytes(int low, int middle, int high)
{
    d->m_layoutSignalBytes = {low, middle, high};
}

std::array<int, 3> KXDeviceDisplayWidget::layoutSignalBytes() const
{
    return d->m_layoutSignalBytes;
}

QList<KXActionCanvasLabel *> KXDeviceDisplayWidget::getActionCanvasLabelListRef() const
{
    return d->m_labels;
}

int KXDeviceDisplayWidget::displayDirection() const
{
    return d->m_displayDirection;
}

KXPages *KXDeviceDisplayWidget::pageBar() const
{
    return d->m_pages;
}

QPushButton *KXDeviceDisplayWidget::helpButton() const
{
    return d->m_helpButton;
}

QTimer *KXDeviceDisplayWidget::deviceCheckTimer() const
{
    return d->m_deviceCheckTimer;
}

QPushButton *KXDeviceDisplayWidget::keyboardToggleButton() const
{
    return d->m_keyboardToggleButton;
}

KXDeviceBackGroundDisplayWidget *KXDeviceDisplayWidget::backgroundWidget() const
{
    return d->m_backgroundWidget;
}

QHBoxLayout *KXDeviceDisplayWidget::mainRow() const
{
    return d->m_mainRow;
}

int KXDeviceDisplayWidget::lorvaDisplayMode() const
{
    return d->m_lorvaDisplayMode;
}

QLabel *KXDeviceDisplayWidget::keyboardPicture() const
{
    return d->m_keyboardPicture;
}

QList<KXLightKnoLabel *> KXDeviceDisplayWidget::getLightKnobLabels() const
{
    return d->m_lightSwatches;
}

QPushButton *KXDeviceDisplayWidget::directionButton(bool right) const
{
    return right ? d->m_rightButton : d->m_leftButton;
}

void KXDeviceDisplayWidget::setDirectionClickInterval(int ms)
{
    d->m_directionClickIntervalMs = ms;
}

QRadioButton *KXDeviceDisplayWidget::slideSwitchRadio(bool pages) const
{
    return pages ? d->m_pagesRadio : d->m_scenesRadio;
}

QRadioButton *KXDeviceDisplayWidget::stripModeRadio(bool controlBar) const
{
    return controlBar ? d->m_controlBarRadio : d->m_knobModeRadio;
}

QWidget *KXDeviceDisplayWidget::knobScreen() const
{
    return d->m_knobScreen;
}

void KXDeviceDisplayWidget::setTouchStripScroller(std::function<void(int)> scroll)
{
    d->m_stripScroller = std::move(scroll);
}

PressEffectComposer *KXDeviceDisplayWidget::pressEffects() const
{
    return d->m_pressEffects.get();
}

int KXDeviceDisplayWidget::osIndex() const
{
    return d->m_osIndex;
}

void KXDeviceDisplayWidget::setOperatingSystemIndex(int index)
{
    d->m_osIndex = index;
}

void KXDeviceDisplayWidget::setKeyboardLayoutIndex(unsigned index)
{
    d->m_layoutIndex = index;
}

bool KXDeviceDisplayWidget::pagesVisible() const
{
    return d->m_pagesVisible;
}

void KXDeviceDisplayWidget::setChangeCounter(std::function<void(const QString &)> count)
{
    d->m_changeCounter = std::move(count);
}

void KXDeviceDisplayWidget::setInteractiveBackgroundRetryInterval(int ms)
{
    d->m_interactiveRetryIntervalMs = ms;
}

int KXDeviceDisplayWidget::interactiveBackgroundRetryCount() const
{
    return d->m_interactiveRetryCount;
}

bool KXDeviceDisplayWidget::isPluginBackgroundShown() const
{
    return d->m_pluginBackgroundShown;
}

void KXDeviceDisplayWidget::setActionRingPanel(ActionRingPanel *panel)
{
    d->m_actionRingPanel = panel;
}

void KXDeviceDisplayWidget::setMainWindowAwayQuery(std::function<bool()> query)
{
    d->m_mainWindowAway = std::move(query);
}


bool KXDeviceDisplayWidget::canSendData() const
{
    return d->m_deviceMode == kDeviceModeKeyImages && d->m_imagesMaySend;
}

int KXDeviceDisplayWidget::transferMode() const
{
    return d->m_transferMode;
}

void KXDeviceDisplayWidget::setUsbConnectedQuery(std::function<bool()> query)
{
    d->m_usbConnected = std::move(query);
}

void KXDeviceDisplayWidget::setControlHeldQuery(std::function<bool()> query)
{
    d->m_controlHeld = std::move(query);
}

void KXDeviceDisplayWidget::setCalibrationProgressSink(std::function<void(int)> sink)
{
    d->m_calibrationProgress = std::move(sink);
}

int KXDeviceDisplayWidget::skinCapIndex() const
{
    return d->m_skinCapIndex;
}

void KXDeviceDisplayWidget::setSkinCapIndex(int index)
{
    d->m_skinCapIndex = index;
}

bool KXDeviceDisplayWidget::isKeyboardPictureExpanded() const
{
    return d->m_keyboardPictureExpanded;
}

unsigned KXDeviceDisplayWidget::keyboardLayoutIndex() const
{
    return d->m_layoutIndex;
}

void KXDeviceDisplayWidget::setKeyStylePanel(LorvaKeyStylePanel *panel)
{
    d->m_keyStylePanel = panel;
}

LorvaKeyStylePanel *KXDeviceDisplayWidget::keyStylePanel() const
{
    return d->m_keyStylePanel;
}

QLabel *KXDeviceDisplayWidget::keyCapPictureLabel() const
{
    return d->m_modePictureLabel;
}

void KXDeviceDisplayWidget::setStripTouchInputSink(std::function<void(const StripTouchInput &)> sink)
{
    d->m_stripTouchSink = std::move(sink);
}
