// The Device page: every setting of a connected device, built once for every model (which rows
// a model shows is the per-model refresh's), and the handlers of its controls. Each handler
// sends to the current device and stores under that device's key; without a device it sends
// and stores nothing (the screen-off choice is still stored for the selected device).
#include "settings/kxsetting.h"

#include "actions/keyboardlayoutsetting.h"
#include "common/languageutilities.h"
#include "common/utilities.h"
#include "devicemodels/devicedatasheet.h"
#include "devicemodels/utilities_devicemodels.h"
#include "devicecontrol/devicecontroller.h"
#include "os/displaysleep.h"
#include "settings/coordinatesinfowidget.h"
#include "settings/settingswindowservices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {

constexpr qint64 kScreenOffTimes[] = {60000, 300000, 900000, 1800000, 3600000, 7200000, 0};
constexpr qint64 kFollowSystem = -10087;
const char kBrightnessLogPrefix[] = "666666666666666667  ";

bool sleepsByItself(const QString &modelKey)
{
    const DeviceOriginType family = DeviceDatasheet::getOriginType(modelKey);
    return family == DeviceOriginType::OriginVarnok || family == DeviceOriginType::OriginTolvane;
}

} // namespace

qint64 GetACSleepTimeout() { return DisplaySleep::timeoutMs(); }

qint64 KXSetting::getScreenOffTime(int index)
{
    if (index < 0 || index >= int(std::size(kScreenOffTimes)))
        return kFollowSystem;
    return kScreenOffTimes[index];
}

int KXSetting::getDefaultScreenOffTimeIndex() const
{
    QString modelKey = Utilities::getCurrentDevice();
    QString serialNumber = Utilities::getCurrentSerialNumber();
    if (m_currentDevice) {
        modelKey = m_currentDevice->modelKey();
        serialNumber = m_currentDevice->serialNumber();
    }
    const qint64 time = Utilities::getScreenOffTime(modelKey, serialNumber);
    for (int i = 0; i < int(std::size(kScreenOffTimes)); ++i) {
        if (kScreenOffTimes[i] == time)
            return i;
    }
    return 7;
}

void KXSetting::buildDevicePage()
{
    m_devicePage = new QWidget(this);
    m_devicePage->setStyleSheet(pageStyle());
    QWidget *page = m_devicePage;
    auto label = [page](const char *key, const QString &fallback) {
        return new QLabel(LanguageUtilities::text(key, fallback), page);
    };
    auto button = [page](const char *key, const QString &fallback) {
        auto *made = new QPushButton(LanguageUtilities::text(key, fallback), page);
        made->setFixedHeight(30);
        return made;
    };
    auto combo = [this, page](const QStringList &items) {
        auto *box = new QComboBox(page);
        setupComboBox(box, items);
        return box;
    };
    auto check = [page](const char *key, const QString &fallback) {
        auto *box = new QCheckBox(LanguageUtilities::text(key, fallback), page);
        setupCheckBoxLook(box);
        return box;
    };
    auto *content = new QVBoxLayout;

    QLabel *serialTitle = label("SerialNumber_", QStringLiteral("序列号："));
    m_serialTitleLabel = serialTitle;
    m_serialLabel = new QLabel(page);
    m_serialLabel->setFixedHeight(30);
    m_serialLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    content->addLayout(makeRow(serialTitle, m_serialLabel));

    QLabel *firmwareTitle = label("FirmwareVersion_", QStringLiteral("固件版本："));
    firmwareTitle->setFixedHeight(30);
    m_firmwareTitleLabel = firmwareTitle;
    m_firmwareLabel = new QLabel(page);
    m_firmwareLabel->setFixedHeight(30);
    m_firmwareLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_updateFirmwareButton = button("UpdateFirmware", QStringLiteral("更新固件"));
    connect(m_updateFirmwareButton, &QPushButton::clicked, this, &KXSetting::updateFirmware);
    m_tutorialButton = button("CheckOutTutorial", QStringLiteral("查看教程"));
    connect(m_tutorialButton, &QPushButton::clicked, this, [] {
        Utilities::openWebUrl(Utilities::settingsValue(QStringLiteral("Edition/FirmwareTutorialUrl"),
                                                       QStringLiteral("https://www.belmora.example/firmware"))
                                  .toString());
    });
    auto *firmwareRow = new QHBoxLayout;
    firmwareRow->setContentsMargins(0, 0, 0, 0);
    firmwareRow->addWidget(firmwareTitle, 0);
    firmwareRow->addWidget(m_firmwareLabel, 2);
    firmwareRow->addWidget(m_updateFirmwareButton, 1);
    firmwareRow->addWidget(m_tutorialButton, 1);
    content->addLayout(firmwareRow);

    const QStringList angles{LanguageUtilities::text("Default", QStringLiteral("默认")), QStringLiteral("90°"),
                             QStringLiteral("180°"), QStringLiteral("270°")};
    m_rotateComboBox = combo(angles);
    m_rotateComboBox->setObjectName(QStringLiteral("rotateComboBox"));
    m_rotateComboBox->setCurrentIndex(getRotateIndex());
    connect(m_rotateComboBox, &QComboBox::currentIndexChanged, this, &KXSetting::onRotateAngleChanged);
    m_rotateLabel = label("Rotate", QStringLiteral("旋转："));
    content->addLayout(makeRow(m_rotateLabel, m_rotateComboBox));

    m_osComboBox = combo({QStringLiteral("Windows"), QStringLiteral("Mac")});
    m_osComboBox->setObjectName(QStringLiteral("osCombox"));
    m_osComboBox->setCurrentIndex(Utilities::settingsValue(QStringLiteral("varnok/osCombox"), 1).toInt());
    connect(m_osComboBox, &QComboBox::currentIndexChanged, this, &KXSetting::onVarnokProOsComboChanged);
    m_osLabel = label("OSTips", QStringLiteral("运行系统："));
    content->addLayout(makeRow(m_osLabel, m_osComboBox));

    m_toggleSwitchComboBox =
        combo({LanguageUtilities::text("ToggleSwitch_0", QStringLiteral("Left scene & right page")),
               LanguageUtilities::text("ToggleSwitch_1", QStringLiteral("Left page & right scene"))});
    m_toggleSwitchComboBox->setObjectName(QStringLiteral("toggleSwitchComboBox"));
    m_toggleSwitchComboBox->setCurrentIndex(-1);
    connect(m_toggleSwitchComboBox, &QComboBox::currentIndexChanged, this, [](int index) {
        if (index == 0 || index == 1)
            Utilities::setTazmerToggleSwitch(index == 1);
    });
    m_toggleSwitchComboBox->setCurrentIndex(Utilities::getTazmerToggleSwitch() ? 1 : 0);
    m_toggleSwitchLabel = label("ToggleSwitchSettings_", QStringLiteral("拨码设置切换："));
    content->addLayout(makeRow(m_toggleSwitchLabel, m_toggleSwitchComboBox));

    m_screenOffComboBox = combo({LanguageUtilities::text("1Minute", QStringLiteral("1分钟")),
                                 LanguageUtilities::text("5Minute", QStringLiteral("5分钟")),
                                 LanguageUtilities::text("15Minute", QStringLiteral("15分钟")),
                                 LanguageUtilities::text("30Minute", QStringLiteral("30分钟")),
                                 LanguageUtilities::text("1Hour", QStringLiteral("1小时")),
                                 LanguageUtilities::text("2Hour", QStringLiteral("2小时")),
                                 LanguageUtilities::text("Never", QStringLiteral("从不")),
                                 LanguageUtilities::text("FollowSystem", QStringLiteral("跟随系统"))});
    m_screenOffComboBox->setObjectName(QStringLiteral("screenOffComboBox"));
    connect(m_screenOffComboBox, &QComboBox::currentIndexChanged, this, &KXSetting::onScreenOffIndexChanged);
    m_screenOffComboBox->setCurrentIndex(-1);
    m_screenOffComboBox->setCurrentIndex(getDefaultScreenOffTimeIndex());
    m_screenOffLabel = label("AutomaticScreenOff_", QStringLiteral("自动熄屏："));
    content->addLayout(makeRow(m_screenOffLabel, m_screenOffComboBox));

    m_deviceRotateComboBox = combo(angles);
    m_deviceRotateComboBox->setObjectName(QStringLiteral("deviceRotateComboBox"));
    m_deviceRotateComboBox->setCurrentIndex(-1);
    connect(m_deviceRotateComboBox, &QComboBox::currentIndexChanged, this, &KXSetting::onDeviceRotateChanged);
    m_deviceRotateLabel = label("Rotate_", QStringLiteral("旋转："));
    content->addLayout(makeRow(m_deviceRotateLabel, m_deviceRotateComboBox));

    QLabel *brightnessLabel = label("Brightness_", QStringLiteral("亮度："));
    brightnessLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_brightnessLabel = brightnessLabel;
    m_brightnessSlider = new QSlider(page);
    m_brightnessSlider->setObjectName(QStringLiteral("brightnessSlider"));
    setupSlider(m_brightnessSlider);
    if (KeyBrightnessLimits::isHalvuFamily(m_currentModelKey))
        m_brightnessSlider->setRange(15, 70);
    else
        m_brightnessSlider->setRange(0, KeyBrightnessLimits::maximumKeyBrightness(m_currentModelKey));
    connect(m_brightnessSlider, &QSlider::valueChanged, this, &KXSetting::onBrightnessChanged);
    content->addLayout(makeRow(brightnessLabel, m_brightnessSlider));

    QLabel *lightBrightnessLabel = label("LightBrightness_", QStringLiteral("灯光亮度："));
    lightBrightnessLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_lightBrightnessLabel = lightBrightnessLabel;
    m_lightBrightnessSlider = new QSlider(page);
    m_lightBrightnessSlider->setObjectName(QStringLiteral("lightBrightnessSlider"));
    setupSlider(m_lightBrightnessSlider);
    m_lightBrightnessSlider->setRange(0, 60);
    connect(m_lightBrightnessSlider, &QSlider::valueChanged, this, &KXSetting::onLightBrightnessChanged);
    content->addLayout(makeRow(lightBrightnessLabel, m_lightBrightnessSlider));

    m_lightControlLabel = label("lightControl", QStringLiteral("灯光控制"));
    m_lightControlComboBox = combo({LanguageUtilities::text("LightOn", QStringLiteral("常亮")),
                                    LanguageUtilities::text("FollowSoftware", QStringLiteral("跟随软件"))});
    m_lightControlComboBox->setObjectName(QStringLiteral("lightControlComboBox"));
    m_lightControlComboBox->setCurrentIndex(-1);
    connect(m_lightControlComboBox, &QComboBox::currentIndexChanged, this, &KXSetting::onLightControlChanged);
    m_lightControlComboBox->setCurrentIndex(Utilities::getLightControlMode());
    content->addLayout(makeRow(m_lightControlLabel, m_lightControlComboBox));
    m_lightControlLabel->hide();
    m_lightControlComboBox->hide();

    SettingsWindowServices::DeviceRows rows;
    if (const auto &make = SettingsWindowServices::instance().createDeviceRows)
        rows = make(this, page, m_currentDevice, m_sliderStyle);
    m_updateDeviceRows = rows.update;
    for (QWidget *row : {rows.lightBrightness, rows.lightColor, rows.screenOffDisconnect, rows.ledSwitch})
        if (row)
            m_lightRows.append(row);
    m_backgroundMenu = rows.backgroundMenu;
    m_lightStripMenu = rows.lightStripMenu;
    for (QWidget *row : {rows.lightBrightness, rows.ledSwitch, rows.lightColor})
        if (row)
            content->addWidget(row);

    QLabel *sensitivityLabel = new QLabel(
        LanguageUtilities::withColon(LanguageUtilities::text("KeySensitivity", QStringLiteral("按键灵敏度"))), page);
    m_keySensitivityLabel = sensitivityLabel;
    m_keySensitivityComboBox = combo({LanguageUtilities::text("ExtremelyHigh", QStringLiteral("极高")),
                                      LanguageUtilities::text("High", QStringLiteral("高")),
                                      LanguageUtilities::text("Medium", QStringLiteral("中")),
                                      LanguageUtilities::text("Low", QStringLiteral("低")),
                                      LanguageUtilities::text("ExtremelyLow", QStringLiteral("极低"))});
    m_keySensitivityComboBox->setObjectName(QStringLiteral("keySensitivityComboBox"));
    m_keySensitivityComboBox->setCurrentIndex(0);
    connect(m_keySensitivityComboBox, &QComboBox::currentIndexChanged, this, &KXSetting::onKeySensitivityChanged);
    content->addLayout(makeRow(sensitivityLabel, m_keySensitivityComboBox));

    m_calibrateButton = button("CalibrateButton", QStringLiteral("按键磁场校准"));
    connect(m_calibrateButton, &QPushButton::clicked, this, &KXSetting::onCalibrateClicked);
    content->addWidget(m_calibrateButton);
    if (rows.screenOffDisconnect)
        content->addWidget(rows.screenOffDisconnect);

    auto knobRow = [&](QSlider *&slider, QLabel *&captionLabel, const QString &caption, int maximum, int knob) {
        auto *caption_ = new QLabel(caption, page);
        captionLabel = caption_;
        slider = new QSlider(page);
        slider->setObjectName(knob == 1 ? QStringLiteral("wheelSensitivitySlider") : QStringLiteral("dialSensitivitySlider"));
        setupSlider(slider);
        slider->setRange(15, maximum);
        connect(slider, &QSlider::valueChanged, this, [this, knob](int value) { emit sigDeviceRotaSensitivity(value, knob); });
        auto *row = new QHBoxLayout;
        row->addWidget(caption_);
        row->addWidget(slider);
        content->addLayout(row);
    };
    knobRow(m_wheelSensitivitySlider, m_wheelSensitivityLabel, LanguageUtilities::text("RotarySensitivity_", QStringLiteral("滚轮灵敏度: ")),
            24, 1);
    knobRow(m_dialSensitivitySlider, m_dialSensitivityLabel, LanguageUtilities::text("RotarySensitivity_", QStringLiteral("转盘灵敏度: ")),
            40, 2);

    m_followMouseRadio = new QRadioButton(LanguageUtilities::text("FollowingTheMouse_", QStringLiteral("跟随光标")), page);
    m_fixedPositionRadio = new QRadioButton(LanguageUtilities::text("FixedCoordinates_", QStringLiteral("固定坐标")), page);
    for (QRadioButton *radio : {m_followMouseRadio, m_fixedPositionRadio})
        radio->setStyleSheet(QStringLiteral("color: white;"));
    auto *ringRow = new QHBoxLayout;
    ringRow->addWidget(m_followMouseRadio);
    ringRow->addWidget(m_fixedPositionRadio);
    content->addLayout(ringRow);
    m_coordinatesWidget = new CoordinatesInfoWidget(page);
    content->addWidget(m_coordinatesWidget);
    connect(m_followMouseRadio, &QRadioButton::clicked, this, [this](bool checked) {
        if (!checked)
            return;
        m_coordinatesWidget->hide();
        emit sigActionRingShowPos(QPoint(-1, -1));
    });
    connect(m_fixedPositionRadio, &QRadioButton::clicked, this, &KXSetting::onFixedPositionClicked);
    connect(m_coordinatesWidget, &CoordinatesInfoWidget::sigPoint, this, &KXSetting::sigActionRingShowPos);
    connect(this, &KXSetting::sigActionRingShowPos, this, [this](QPoint point) {
        if (m_currentDevice)
            Utilities::saveDevicePoint(m_currentDevice->modelKey(), m_currentDevice->serialNumber(), point);
    });

    m_largeIconsCheckBox = new QCheckBox(LanguageUtilities::text("LargeIcons", QStringLiteral("大图标")), page);
    m_largeIconsCheckBox->setFixedHeight(30);
    m_largeIconsCheckBox->setToolTip(
        LanguageUtilities::text("LargeIconsToolTips", QStringLiteral("此设置是用于兼容旧版设备")));
    m_largeIconsCheckBox->setStyleSheet(QStringLiteral(
        "QCheckBox { color: rgb(255, 255, 255); }QCheckBox::indicator { width: 18px; height: 18px; }"
        "QCheckBox:focus { outline: none; }"));
    m_largeIconsCheckBox->setChecked(Utilities::useLargeIcon());
    connect(m_largeIconsCheckBox, &QCheckBox::clicked, this, &KXSetting::clickLargeIconCheckBox);
    content->addWidget(m_largeIconsCheckBox);

    // Its caption names the picture size of the shown model (the per-model refresh).
    m_bootLogoButton = new QPushButton(page);
    m_bootLogoButton->setObjectName(QStringLiteral("bootLogoButton"));
    m_bootLogoButton->setFixedHeight(30);
    connect(m_bootLogoButton, &QPushButton::clicked, this, &KXSetting::changedLogo);
    content->addWidget(m_bootLogoButton);

    for (QWidget *menu : {rows.backgroundMenu, rows.lightStripMenu}) {
        if (!menu)
            continue;
        menu->setFixedHeight(30);
        content->addWidget(menu);
    }
    if (rows.onLightStripColourPicked)
        rows.onLightStripColourPicked(this, [this](int segment, const QColor &colour) {
            onLightStripColourChanged(segment, colour);
        });

    m_touchSlideCheckBox = check("TouchSlide", QStringLiteral("触摸滑动"));
    m_touchSlideCheckBox->setObjectName(QStringLiteral("TouchSlide"));
    m_touchSlideCheckBox->setChecked(Utilities::isTouchSlide());
    m_touchClickCheckBox = check("TouchClick", QStringLiteral("触摸点击"));
    m_touchClickCheckBox->setObjectName(QStringLiteral("TouchClick"));
    m_touchClickCheckBox->setChecked(Utilities::isTouchClick());
    m_vibrationCheckBox = check("EnableVibration", QStringLiteral("开启震动"));
    connect(m_vibrationCheckBox, &QCheckBox::toggled, this, &KXSetting::onVibrationToggled);
    m_vibrationCheckBox->setChecked(Utilities::getEnableVibration());
    for (QCheckBox *box : {m_touchSlideCheckBox, m_touchClickCheckBox, m_vibrationCheckBox}) {
        content->addWidget(box);
        box->hide();
    }

    connect(this, &KXSetting::sigDeviceRotaSensitivity, this, &KXSetting::setDeviceRotaSensitivity);
    setPageFrame(page, content);
}

void KXSetting::onScreenOffIndexChanged(int index)
{
    if (index == -1)
        return;
    const qint64 time = getScreenOffTime(index);
    Utilities::setSettingsValue(
        QStringLiteral("ScreenOffTime/%1").arg(Utilities::getCurrentDevice() + Utilities::getCurrentSerialNumber()), time);
    onScreenOffTimeChanged(time);
}

void KXSetting::onScreenOffTimeChanged(qint64 ms)
{
    if (!m_currentDevice || sleepsByItself(m_currentDevice->modelKey()))
        return;
    m_currentDevice->setScreenOffTime(ms);
}

void KXSetting::onBrightnessChanged(int value)
{
    emit sigPrintLog(QLatin1String(kBrightnessLogPrefix) + QString::number(value));
    if (m_currentDevice) {
        m_currentDevice->applyBrightness(value);
        Utilities::saveDeviceBrightness(m_currentDevice->modelKey(), value, m_currentDevice->serialNumber());
    }
    emit sigUpdateDeviceBrightnessDisplay();
}

void KXSetting::onLightBrightnessChanged(int value)
{
    emit sigPrintLog(QLatin1String(kBrightnessLogPrefix) + QString::number(value));
    if (!m_currentDevice)
        return;
    m_currentDevice->setLightBrightness(value);
    Utilities::saveDeviceLightBrightness(m_currentDevice->modelKey(), value, m_currentDevice->serialNumber());
}

void KXSetting::onLightControlChanged(int mode)
{
    if (!m_currentDevice
        || DeviceDatasheet::getOriginType(m_currentDevice->modelKey()) != DeviceOriginType::OriginPirrelPro)
        return;
    m_currentDevice->setLightControlAndVibration(mode != 0, Utilities::getEnableVibration());
    Utilities::setLightControlMode(mode);
}

void KXSetting::onVibrationToggled(bool on)
{
    if (!m_currentDevice
        || DeviceDatasheet::getOriginType(m_currentDevice->modelKey()) != DeviceOriginType::OriginPirrelPro)
        return;
    m_currentDevice->setLightControlAndVibration(Utilities::getLightControlMode() != 0, on);
    Utilities::setEnableVibration(on);
}

void KXSetting::onKeySensitivityChanged(int index)
{
    if (!m_currentDevice)
        return;
    m_currentDevice->setKeySensitivity(index);
    Utilities::setSensitivityValue(m_currentDevice->modelKey(), m_currentDevice->serialNumber(), index);
}

void KXSetting::onCalibrateClicked()
{
    // The canvas's part: without it (no main window yet) nothing happens.
    const auto &openDialog = SettingsWindowServices::instance().openCalibrationDialog;
    if (!m_currentDevice || !m_currentDevice->isOpen() || !openDialog)
        return;
    openDialog(m_currentDevice);
    calibrateFunction(m_currentDevice);
}

void KXSetting::calibrateFunction(DeviceController *device)
{
    if (device)
        device->startCalibration();
}

void KXSetting::onDeviceRotateChanged(int index)
{
    if (index == -1)
        return;
    Utilities::saveRotationAngleDevice(Utilities::getCurrentDevice(), Utilities::getCurrentSerialNumber(),
                                       qint64(index) * 90);
    emit sigDisplayAngleChanged(m_currentDevice);
}

void KXSetting::onLightStripColourChanged(int segment, const QColor &colour)
{
    const auto &labels = SettingsWindowServices::instance().shownLightKnobLabels;
    if (!labels)
        return;
    const QList<QWidget *> swatches = labels();
    if (segment < 0 || segment >= swatches.size() || !colour.isValid() || !swatches.at(segment))
        return;
    swatches.at(segment)->setStyleSheet(QStringLiteral("background-color: rgb(%1, %2, %3);")
                                            .arg(colour.red())
                                            .arg(colour.green())
                                            .arg(colour.blue()));
}

void KXSetting::onFixedPositionClicked(bool checked)
{
    if (!checked) {
        m_coordinatesWidget->hide();
        return;
    }
    if (!m_currentDevice)
        return;
    m_coordinatesWidget->SetPoint(
        Utilities::getDevicePoint(m_currentDevice->modelKey(), m_currentDevice->serialNumber()));
    m_coordinatesWidget->show();
}

void KXSetting::setDeviceRotaSensitivity(int value, int RotaIndex)
{
    // Knob numbers are one byte: negative ones are refused as well as those past 255.
    if (value < 1 || value > 40 || RotaIndex < 0 || RotaIndex > 255)
        return;
    if (!m_currentDevice)
        return;
    m_currentDevice->setKnobSensitivity(RotaIndex, value);
    Utilities::saveDeviceRotaSensitivity(m_currentDevice->modelKey(), value,
                                         m_currentDevice->serialNumber(), RotaIndex);
}

int KXSetting::getRotateIndex() const
{
    switch (Utilities::getRotationAngle()) {
    case 90:
        return 1;
    case 180:
        return 2;
    case 270:
        return 3;
    default:
        return 0;
    }
}

int KXSetting::getRotateAngle(int index) { return index >= 1 && index <= 3 ? index * 90 : 0; }

void KXSetting::onRotateAngleChanged(int angleIndex)
{
    Utilities::saveRotationAngle(getRotateAngle(angleIndex));
    emit sigDisplayAngleChanged(m_currentDevice);
}

void KXSetting::onVarnokProOsComboChanged(int index)
{
    m_osChoice = index;
    Utilities::setSettingsValue(QStringLiteral("varnok/osCombox"), index);
    emit sigOSComboxIndexChanged(index, false);
}

void KXSetting::clickLargeIconCheckBox(bool checked)
{
    Utilities::saveUseLargeIconFlags(checked);
    if (!m_currentDevice)
        return;
    m_currentDevice->resetDisplay();
    m_currentDevice->requestRedraw();
}
