// The Device page: every setting of a connected device, built once for every model (which rows
// a model shows is the per-model refresh's), and the handlers of its controls. Each handler
// sends to the current device and stores under that device's key; without a device it sends
// and stores nothing (the screen-off choice is still stored for the selected device).
#include "settings/kxsetting_p.h"

#include "actions/keyboardlayoutsetting.h"
#include "common/languageutilities.h"
#include "common/utilities.h"
#include "devicemodels/devicedatasheet.h"
#include "devicemodels/utilities_devicemodels.h"
#include "devicecontrol/devicecontroller.h"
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

// Milliseconds by position in the screen-off box, so the order must stay that of the entries added
// in buildDevicePage: index 2 is the 15-minute entry and gives 900000. The last value, 0, belongs
// to the "Never" entry. "Follow the system" has no element here; its index lies just past the end
// of the table.
constexpr qint64 kScreenOffTimes[] = {60000, 300000, 900000, 1800000, 3600000, 7200000, 0};
// A negative marker kept in place of a duration. It cannot be confused with a value of the table
// above, since those are zero or more, and it travels through storage and on to the device like an
// ordinary time.
constexpr qint64 kFollowSystem = -10087;
const char kBrightnessLogPrefix[] = "666666666666666667  ";

// Devices of these two families get no screen-off time from onScreenOffTimeChanged. The same pair
// is tested in setCurrentDevice, which then skips loading the row, and in updateDisplay, which
// hides it, so a change to the families has to be made in all three places.
bool sleepsByItself(const QString &modelKey)
{
    const DeviceOriginType family = DeviceDatasheet::getOriginType(modelKey);
    return family == DeviceOriginType::OriginVarnok || family == DeviceOriginType::OriginTolvane;
}

} // namespace

qint64 KXSetting::getScreenOffTime(int index)
{
    // The bounds check is also what serves the "follow the system" entry: index 4 gives 3600000,
    // while index 7 is past the seven table values and gives kFollowSystem, as a negative index
    // does.
    if (index < 0 || index >= int(std::size(kScreenOffTimes)))
        return kFollowSystem;
    return kScreenOffTimes[index];
}

// The connected device's own key is used first. Without a device the key of the selected one is
// used, so the row can still show a time while nothing is plugged in.
qint64 KXSetting::storedScreenOffTime() const
{
    if (d->m_currentDevice)
        return Utilities::getScreenOffTime(d->m_currentDevice->modelKey(), d->m_currentDevice->serialNumber());
    return Utilities::getScreenOffTime(Utilities::getCurrentDevice(), Utilities::getCurrentSerialNumber());
}

// Loads the row from storage without storing anything, and hands the stored time to the current
// device on the way, because the index changes below run onScreenOffIndexChanged. buildDevicePage
// calls it once the box is connected, and setCurrentDevice calls it when the device changes.
void KXSetting::showStoredScreenOffTime()
{
    QComboBox *box = d->m_screenOffComboBox;
    // A stored time the entries do not list (written by hand or by another release) is shown
    // as it is, in an entry of its own after "follow the system": choosing the nearest entry
    // would show a time the device does not use.
    const qint64 time = storedScreenOffTime();
    int index = getDefaultScreenOffTimeIndex();
    // getDefaultScreenOffTimeIndex answers "follow the system" both for the marker itself and for
    // a time it cannot find, so the time is looked at again here. 600000 is in no table entry and
    // counts as unlisted; 0 is found as "Never", and a negative time other than the marker is
    // shown as "follow the system".
    const bool unlisted = index == kFollowSystemIndex && time != kFollowSystem && time > 0;
    // Raised before the extra entry is removed: if that entry is the selected one, removing it
    // already changes the index and runs the handler, which would otherwise store the time of a
    // neighbouring entry as the user's choice.
    d->m_showingStoredScreenOff = true;
    // The entry left by an earlier call goes first, so at most one exists. addItem appends, so
    // kStoredTimeIndex has to equal the number of fixed entries; adding a fixed entry to the box
    // means moving it too.
    if (box->count() > kStoredTimeIndex)
        box->removeItem(kStoredTimeIndex);
    if (unlisted) {
        // The caption is in minutes with up to six significant digits, so 90000 reads 1.5 and
        // 600000 reads 10. The exact milliseconds travel as item data, because the rounded caption
        // could not be turned back into them.
        box->addItem(LanguageUtilities::text("ScreenOffStoredTime", QStringLiteral("%1分钟"))
                         .arg(QString::number(double(time) / 60000.0, 'g', 6)),
                     time);
        index = kStoredTimeIndex;
    }
    // A combo box emits nothing when it is set to the index it already has. Clearing it first
    // makes the next line a real change, so a newly connected device is sent its time even when
    // the entry shown stays the same.
    box->setCurrentIndex(-1);
    box->setCurrentIndex(index);
    d->m_showingStoredScreenOff = false;
}

// The inverse of getScreenOffTime: a stored 1800000 gives 3 and a stored 0 gives 6. A time that is
// not in the table gives the "follow the system" index, and showStoredScreenOffTime has to tell
// that case apart itself.
int KXSetting::getDefaultScreenOffTimeIndex() const
{
    QString modelKey = Utilities::getCurrentDevice();
    QString serialNumber = Utilities::getCurrentSerialNumber();
    if (d->m_currentDevice) {
        modelKey = d->m_currentDevice->modelKey();
        serialNumber = d->m_currentDevice->serialNumber();
    }
    const qint64 time = Utilities::getScreenOffTime(modelKey, serialNumber);
    for (int i = 0; i < int(std::size(kScreenOffTimes)); ++i) {
        if (kScreenOffTimes[i] == time)
            return i;
    }
    return kFollowSystemIndex;
}

// The first half must run before the second, which adds to the page and layout the first one made.
// Within a row, the order of loading and connecting matters: a value set before the connection is
// merely shown, while one set after it also runs the row's handler.
void KXSetting::buildDevicePage(DevicePageHalf half)
{
    // The page is built in two halves (two parts of the window), its rows collected in
    // m_devicePageContent until the second half frames them.
    if (half == DevicePageHalf::First) {
        d->m_devicePage = new QWidget(this);
        d->m_devicePage->setStyleSheet(pageStyle());
        d->m_devicePageContent = new QVBoxLayout;
    }
    QWidget *page = d->m_devicePage;
    QVBoxLayout *content = d->m_devicePageContent;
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
    // Both rotation boxes use this list, and their handlers turn a position into an angle by
    // multiplying by 90, so position 3 must stay 270°. An angle inserted out of step would be
    // saved as another one.
    const QStringList angles{LanguageUtilities::text("Default", QStringLiteral("默认")), QStringLiteral("90°"),
                             QStringLiteral("180°"), QStringLiteral("270°")};
    if (half == DevicePageHalf::First) {
        QLabel *serialTitle = label("SerialNumber_", QStringLiteral("序列号："));
        d->m_serialTitleLabel = serialTitle;
        d->m_serialLabel = new QLabel(page);
        d->m_serialLabel->setFixedHeight(30);
        d->m_serialLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        content->addLayout(makeRow(serialTitle, d->m_serialLabel));

        QLabel *firmwareTitle = label("FirmwareVersion_", QStringLiteral("固件版本："));
        firmwareTitle->setFixedHeight(30);
        d->m_firmwareTitleLabel = firmwareTitle;
        d->m_firmwareLabel = new QLabel(page);
        d->m_firmwareLabel->setFixedHeight(30);
        d->m_firmwareLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        d->m_updateFirmwareButton = button("UpdateFirmware", QStringLiteral("更新固件"));
        connect(d->m_updateFirmwareButton, &QPushButton::clicked, this, &KXSetting::updateFirmware);
        d->m_tutorialButton = button("CheckOutTutorial", QStringLiteral("查看教程"));
        connect(d->m_tutorialButton, &QPushButton::clicked, this, [] {
            Utilities::openWebUrl(Utilities::settingsValue(QStringLiteral("Edition/FirmwareTutorialUrl"),
                                                           QStringLiteral("https://www.belmora.example/firmware"))
                                      .toString());
        });
        auto *firmwareRow = new QHBoxLayout;
        firmwareRow->setContentsMargins(0, 0, 0, 0);
        firmwareRow->addWidget(firmwareTitle, 0);
        firmwareRow->addWidget(d->m_firmwareLabel, 2);
        firmwareRow->addWidget(d->m_updateFirmwareButton, 1);
        firmwareRow->addWidget(d->m_tutorialButton, 1);
        content->addLayout(firmwareRow);

        d->m_rotateComboBox = combo(angles);
        d->m_rotateComboBox->setObjectName(QStringLiteral("rotateComboBox"));
        // Set before the connection, so building the page neither saves the angle again nor emits
        // sigDisplayAngleChanged. The system box below follows the same order.
        d->m_rotateComboBox->setCurrentIndex(getRotateIndex());
        connect(d->m_rotateComboBox, &QComboBox::currentIndexChanged, this, &KXSetting::onRotateAngleChanged);
        d->m_rotateLabel = label("Rotate", QStringLiteral("旋转："));
        content->addLayout(makeRow(d->m_rotateLabel, d->m_rotateComboBox));

        d->m_osComboBox = combo({QStringLiteral("Windows"), QStringLiteral("Mac")});
        d->m_osComboBox->setObjectName(QStringLiteral("osCombox"));
        d->m_osComboBox->setCurrentIndex(storedOsComboIndex());
        connect(d->m_osComboBox, &QComboBox::currentIndexChanged, this, &KXSetting::onVarnokProOsComboChanged);
        d->m_osLabel = label("OSTips", QStringLiteral("运行系统："));
        content->addLayout(makeRow(d->m_osLabel, d->m_osComboBox));

        d->m_toggleSwitchComboBox =
            combo({LanguageUtilities::text("ToggleSwitch_0", QStringLiteral("Left scene & right page")),
                   LanguageUtilities::text("ToggleSwitch_1", QStringLiteral("Left page & right scene"))});
        d->m_toggleSwitchComboBox->setObjectName(QStringLiteral("toggleSwitchComboBox"));
        // Cleared before the connection, so that loading the stored choice afterwards counts as a
        // change for either value. The handler then writes the same value back; it takes 0 and 1
        // alone, with 1 stored as true.
        d->m_toggleSwitchComboBox->setCurrentIndex(-1);
        connect(d->m_toggleSwitchComboBox, &QComboBox::currentIndexChanged, this, [](int index) {
            if (index == 0 || index == 1)
                Utilities::setTazmerToggleSwitch(index == 1);
        });
        d->m_toggleSwitchComboBox->setCurrentIndex(Utilities::getTazmerToggleSwitch() ? 1 : 0);
        d->m_toggleSwitchLabel = label("ToggleSwitchSettings_", QStringLiteral("拨码设置切换："));
        content->addLayout(makeRow(d->m_toggleSwitchLabel, d->m_toggleSwitchComboBox));

        d->m_screenOffComboBox = combo({LanguageUtilities::text("1Minute", QStringLiteral("1分钟")),
                                     LanguageUtilities::text("5Minute", QStringLiteral("5分钟")),
                                     LanguageUtilities::text("15Minute", QStringLiteral("15分钟")),
                                     LanguageUtilities::text("30Minute", QStringLiteral("30分钟")),
                                     LanguageUtilities::text("1Hour", QStringLiteral("1小时")),
                                     LanguageUtilities::text("2Hour", QStringLiteral("2小时")),
                                     LanguageUtilities::text("Never", QStringLiteral("从不")),
                                     LanguageUtilities::text("FollowSystem", QStringLiteral("跟随系统"))});
        d->m_screenOffComboBox->setObjectName(QStringLiteral("screenOffComboBox"));
        connect(d->m_screenOffComboBox, &QComboBox::currentIndexChanged, this, &KXSetting::onScreenOffIndexChanged);
        // Comes after the connection, so the handler hears the selection and passes the stored
        // time to a device that is already present.
        showStoredScreenOffTime();
        d->m_screenOffLabel = label("AutomaticScreenOff_", QStringLiteral("自动熄屏："));
        content->addLayout(makeRow(d->m_screenOffLabel, d->m_screenOffComboBox));
        // The layout stays unframed here, with m_devicePageContent holding it until the second
        // half has added its rows.
        return;
    }

    d->m_deviceRotateComboBox = combo(angles);
    d->m_deviceRotateComboBox->setObjectName(QStringLiteral("deviceRotateComboBox"));
    // Left without a selection until updateDisplay loads the angle. Starting from -1 makes that
    // first load a change even for 0°, so onDeviceRotateChanged runs and the display is told its
    // angle.
    d->m_deviceRotateComboBox->setCurrentIndex(-1);
    connect(d->m_deviceRotateComboBox, &QComboBox::currentIndexChanged, this, &KXSetting::onDeviceRotateChanged);
    d->m_deviceRotateLabel = label("Rotate_", QStringLiteral("旋转："));
    content->addLayout(makeRow(d->m_deviceRotateLabel, d->m_deviceRotateComboBox));

    QLabel *brightnessLabel = label("Brightness_", QStringLiteral("亮度："));
    brightnessLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    d->m_brightnessLabel = brightnessLabel;
    d->m_brightnessSlider = new QSlider(page);
    d->m_brightnessSlider->setObjectName(QStringLiteral("brightnessSlider"));
    setupSlider(d->m_brightnessSlider);
    if (KeyBrightnessLimits::isHalvuFamily(d->m_currentModelKey))
        d->m_brightnessSlider->setRange(15, 70);
    else
        d->m_brightnessSlider->setRange(0, KeyBrightnessLimits::maximumKeyBrightness(d->m_currentModelKey));
    // Connected after the range is set, because a range can move the value: a slider standing at 0
    // jumps to 15 when given 15 to 70. With the handler already attached, that jump would be sent
    // to the device and saved as its brightness.
    connect(d->m_brightnessSlider, &QSlider::valueChanged, this, &KXSetting::onBrightnessChanged);
    content->addLayout(makeRow(brightnessLabel, d->m_brightnessSlider));

    QLabel *lightBrightnessLabel = label("LightBrightness_", QStringLiteral("灯光亮度："));
    lightBrightnessLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    d->m_lightBrightnessLabel = lightBrightnessLabel;
    d->m_lightBrightnessSlider = new QSlider(page);
    d->m_lightBrightnessSlider->setObjectName(QStringLiteral("lightBrightnessSlider"));
    setupSlider(d->m_lightBrightnessSlider);
    d->m_lightBrightnessSlider->setRange(0, 60);
    connect(d->m_lightBrightnessSlider, &QSlider::valueChanged, this, &KXSetting::onLightBrightnessChanged);
    content->addLayout(makeRow(lightBrightnessLabel, d->m_lightBrightnessSlider));

    d->m_lightControlLabel = label("lightControl", QStringLiteral("灯光控制"));
    d->m_lightControlComboBox = combo({LanguageUtilities::text("LightOn", QStringLiteral("常亮")),
                                    LanguageUtilities::text("FollowSoftware", QStringLiteral("跟随软件"))});
    d->m_lightControlComboBox->setObjectName(QStringLiteral("lightControlComboBox"));
    // The box is cleared before the connection and loaded after it, so the stored mode reaches a
    // Pirrel Pro that is already current. onLightControlChanged does not filter -1, so once it is
    // connected, clearing the box would send and store -1 as a mode.
    d->m_lightControlComboBox->setCurrentIndex(-1);
    connect(d->m_lightControlComboBox, &QComboBox::currentIndexChanged, this, &KXSetting::onLightControlChanged);
    d->m_lightControlComboBox->setCurrentIndex(Utilities::getLightControlMode());
    content->addLayout(makeRow(d->m_lightControlLabel, d->m_lightControlComboBox));
    // Hidden until updateDisplay meets a Pirrel Pro model.
    d->m_lightControlLabel->hide();
    d->m_lightControlComboBox->hide();

    // The factory is optional. When it is not set, rows keeps its defaults, which is why the
    // widgets and callbacks taken from it are tested before use, here and in the later refreshes.
    SettingsWindowServices::DeviceRows rows;
    if (const auto &make = SettingsWindowServices::instance().createDeviceRows)
        rows = make(this, page, d->m_currentDevice, d->m_sliderStyle);
    d->m_updateDeviceRows = rows.update;
    // This list is for hiding: updateDisplay hides its rows when no open device is there. It is
    // not the layout order, as the screen-off-on-disconnect row is placed further down, below the
    // calibration button.
    for (QWidget *row : {rows.lightBrightness, rows.lightColor, rows.screenOffDisconnect, rows.ledSwitch})
        if (row)
            d->m_lightRows.append(row);
    d->m_backgroundMenu = rows.backgroundMenu;
    d->m_lightStripMenu = rows.lightStripMenu;
    for (QWidget *row : {rows.lightBrightness, rows.ledSwitch, rows.lightColor})
        if (row)
            content->addWidget(row);

    QLabel *sensitivityLabel = new QLabel(
        LanguageUtilities::withColon(LanguageUtilities::text("KeySensitivity", QStringLiteral("按键灵敏度"))), page);
    d->m_keySensitivityLabel = sensitivityLabel;
    d->m_keySensitivityComboBox = combo({LanguageUtilities::text("ExtremelyHigh", QStringLiteral("极高")),
                                      LanguageUtilities::text("High", QStringLiteral("高")),
                                      LanguageUtilities::text("Medium", QStringLiteral("中")),
                                      LanguageUtilities::text("Low", QStringLiteral("低")),
                                      LanguageUtilities::text("ExtremelyLow", QStringLiteral("极低"))});
    d->m_keySensitivityComboBox->setObjectName(QStringLiteral("keySensitivityComboBox"));
    // Set before the connection, so this placeholder is not sent as a sensitivity. updateDisplay
    // selects the stored value later for the models that have the row.
    d->m_keySensitivityComboBox->setCurrentIndex(0);
    connect(d->m_keySensitivityComboBox, &QComboBox::currentIndexChanged, this, &KXSetting::onKeySensitivityChanged);
    content->addLayout(makeRow(sensitivityLabel, d->m_keySensitivityComboBox));

    d->m_calibrateButton = button("CalibrateButton", QStringLiteral("按键磁场校准"));
    connect(d->m_calibrateButton, &QPushButton::clicked, this, &KXSetting::onCalibrateClicked);
    content->addWidget(d->m_calibrateButton);
    if (rows.screenOffDisconnect)
        content->addWidget(rows.screenOffDisconnect);

    // Builds one knob's caption and slider and stores both through the references passed in. The
    // knob number, 1 for the wheel and 2 for the dial, is captured by value in the slot, which
    // outlives this function, while the outer lambda may capture by reference because it is called
    // on the spot.
    auto knobRow = [&](QSlider *&slider, QLabel *&captionLabel, const QString &caption, int maximum, int knob) {
        auto *caption_ = new QLabel(caption, page);
        captionLabel = caption_;
        slider = new QSlider(page);
        slider->setObjectName(knob == 1 ? QStringLiteral("wheelSensitivitySlider") : QStringLiteral("dialSensitivitySlider"));
        setupSlider(slider);
        // The range comes before the connection, so the move from 0 up to 15 is not sent as a
        // sensitivity.
        slider->setRange(15, maximum);
        connect(slider, &QSlider::valueChanged, this, [this, knob](int value) { emit sigDeviceRotaSensitivity(value, knob); });
        auto *row = new QHBoxLayout;
        row->addWidget(caption_);
        row->addWidget(slider);
        content->addLayout(row);
    };
    knobRow(d->m_wheelSensitivitySlider, d->m_wheelSensitivityLabel, LanguageUtilities::text("RotarySensitivity_", QStringLiteral("滚轮灵敏度: ")),
            24, 1);
    knobRow(d->m_dialSensitivitySlider, d->m_dialSensitivityLabel, LanguageUtilities::text("RotarySensitivity_", QStringLiteral("转盘灵敏度: ")),
            40, 2);

    d->m_followMouseRadio = new QRadioButton(LanguageUtilities::text("FollowingTheMouse_", QStringLiteral("跟随光标")), page);
    d->m_fixedPositionRadio = new QRadioButton(LanguageUtilities::text("FixedCoordinates_", QStringLiteral("固定坐标")), page);
    for (QRadioButton *radio : {d->m_followMouseRadio, d->m_fixedPositionRadio})
        radio->setStyleSheet(QStringLiteral("color: white;"));
    auto *ringRow = new QHBoxLayout;
    ringRow->addWidget(d->m_followMouseRadio);
    ringRow->addWidget(d->m_fixedPositionRadio);
    content->addLayout(ringRow);
    d->m_coordinatesWidget = new CoordinatesInfoWidget(page);
    content->addWidget(d->m_coordinatesWidget);
    // The slot listens to clicked, which setChecked does not emit, so code that wants these
    // effects has to call click(), as updataDeviceActionRingPoint does. The point (-1, -1) stands
    // for following the mouse and is saved like a real position by the listener below.
    connect(d->m_followMouseRadio, &QRadioButton::clicked, this, [this](bool checked) {
        if (!checked)
            return;
        d->m_coordinatesWidget->hide();
        emit sigActionRingShowPos(QPoint(-1, -1));
    });
    connect(d->m_fixedPositionRadio, &QRadioButton::clicked, this, &KXSetting::onFixedPositionClicked);
    connect(d->m_coordinatesWidget, &CoordinatesInfoWidget::sigPoint, this, &KXSetting::sigActionRingShowPos);
    // The one place on this page that saves the ring position. The follow-mouse button and the
    // coordinates widget both go through this signal, so they share the rule that nothing is saved
    // without a current device.
    connect(this, &KXSetting::sigActionRingShowPos, this, [this](QPoint point) {
        if (d->m_currentDevice)
            Utilities::saveDevicePoint(d->m_currentDevice->modelKey(), d->m_currentDevice->serialNumber(), point);
    });

    d->m_largeIconsCheckBox = new QCheckBox(LanguageUtilities::text("LargeIcons", QStringLiteral("大图标")), page);
    d->m_largeIconsCheckBox->setFixedHeight(30);
    d->m_largeIconsCheckBox->setToolTip(
        LanguageUtilities::text("LargeIconsToolTips", QStringLiteral("此设置是用于兼容旧版设备")));
    d->m_largeIconsCheckBox->setStyleSheet(QStringLiteral(
        "QCheckBox { color: rgb(255, 255, 255); }QCheckBox::indicator { width: 18px; height: 18px; }"
        "QCheckBox:focus { outline: none; }"));
    // Loading the box writes nothing, as clicked comes from a user's click and not from
    // setChecked.
    d->m_largeIconsCheckBox->setChecked(Utilities::useLargeIcon());
    connect(d->m_largeIconsCheckBox, &QCheckBox::clicked, this, &KXSetting::clickLargeIconCheckBox);
    content->addWidget(d->m_largeIconsCheckBox);

    // Its caption names the picture size of the shown model (the per-model refresh).
    d->m_bootLogoButton = new QPushButton(page);
    d->m_bootLogoButton->setObjectName(QStringLiteral("bootLogoButton"));
    d->m_bootLogoButton->setFixedHeight(30);
    connect(d->m_bootLogoButton, &QPushButton::clicked, this, &KXSetting::changedLogo);
    content->addWidget(d->m_bootLogoButton);

    for (QWidget *menu : {rows.backgroundMenu, rows.lightStripMenu}) {
        if (!menu)
            continue;
        menu->setFixedHeight(30);
        content->addWidget(menu);
    }
    if (rows.onLightStripColourPicked)
        rows.onLightStripColourPicked(this, [this](int segment, const QColor &colour) {
            // Forwards a picked colour so that the matching swatch is repainted;
            // onLightStripColourChanged checks the segment and the colour.
            onLightStripColourChanged(segment, colour);
        });

    d->m_touchSlideCheckBox = check("TouchSlide", QStringLiteral("触摸滑动"));
    d->m_touchSlideCheckBox->setObjectName(QStringLiteral("TouchSlide"));
    d->m_touchSlideCheckBox->setChecked(Utilities::isTouchSlide());
    d->m_touchClickCheckBox = check("TouchClick", QStringLiteral("触摸点击"));
    d->m_touchClickCheckBox->setObjectName(QStringLiteral("TouchClick"));
    d->m_touchClickCheckBox->setChecked(Utilities::isTouchClick());
    d->m_vibrationCheckBox = check("EnableVibration", QStringLiteral("开启震动"));
    // Connected before the stored state is loaded. A stored "on" changes the unchecked box and so
    // reaches a current Pirrel Pro through onVibrationToggled; a stored "off" changes nothing and
    // sends nothing.
    connect(d->m_vibrationCheckBox, &QCheckBox::toggled, this, &KXSetting::onVibrationToggled);
    d->m_vibrationCheckBox->setChecked(Utilities::getEnableVibration());
    for (QCheckBox *box : {d->m_touchSlideCheckBox, d->m_touchClickCheckBox, d->m_vibrationCheckBox}) {
        content->addWidget(box);
        // These boxes belong to certain models, and updateDisplay shows them when one is selected.
        box->hide();
    }

    // Carries both knob sliders to setDeviceRotaSensitivity. It must be made once per window: a
    // second connection would send and save each value twice.
    connect(this, &KXSetting::sigDeviceRotaSensitivity, this, &KXSetting::setDeviceRotaSensitivity);
    setPageFrame(page, content);
    d->m_devicePageContent = nullptr;
}

void KXSetting::onScreenOffIndexChanged(int index)
{
    // Clearing the box in showStoredScreenOffTime arrives here as -1, which is not a choice.
    if (index == -1)
        return;
    // Showing what is stored writes nothing: only the user's choice is stored. The device
    // still gets the stored time.
    if (d->m_showingStoredScreenOff) {
        // The time is read from storage and not from the index, because the index can pass through
        // a neighbouring entry while the extra one is being removed.
        onScreenOffTimeChanged(storedScreenOffTime());
        return;
    }
    // The extra entry has no place in the table, so its time comes from its item data;
    // getScreenOffTime would take that index for "follow the system".
    const qint64 time = index == kStoredTimeIndex ? d->m_screenOffComboBox->itemData(index).toLongLong()
                                                  : getScreenOffTime(index);
    // Stored under the selected device's key and before the device is looked at, so the choice is
    // kept even when nothing is connected.
    Utilities::setSettingsValue(
        QStringLiteral("ScreenOffTime/%1").arg(Utilities::getCurrentDevice() + Utilities::getCurrentSerialNumber()), time);
    onScreenOffTimeChanged(time);
}

void KXSetting::onScreenOffTimeChanged(qint64 ms)
{
    if (!d->m_currentDevice || sleepsByItself(d->m_currentDevice->modelKey()))
        return;
    d->m_currentDevice->setScreenOffTime(ms);
}

// Runs for the user's drag and also when code moves the slider with its signals on, so a refresh
// that changes the value sends and saves it as well. showReportedBrightness blocks the signals to
// avoid this. The display signal at the end is emitted even without a device.
void KXSetting::onBrightnessChanged(int value)
{
    emit sigPrintLog(QLatin1String(kBrightnessLogPrefix) + QString::number(value));
    if (d->m_currentDevice) {
        d->m_currentDevice->applyBrightness(value);
        Utilities::saveDeviceBrightness(d->m_currentDevice->modelKey(), value, d->m_currentDevice->serialNumber());
    }
    emit sigUpdateDeviceBrightnessDisplay();
}

void KXSetting::onLightBrightnessChanged(int value)
{
    emit sigPrintLog(QLatin1String(kBrightnessLogPrefix) + QString::number(value));
    if (!d->m_currentDevice)
        return;
    d->m_currentDevice->setLightBrightness(value);
    Utilities::saveDeviceLightBrightness(d->m_currentDevice->modelKey(), value, d->m_currentDevice->serialNumber());
}

// One command carries both light control and vibration, so the handler fills in the other half
// from storage; otherwise changing one would reset the other. Mode 0, always lit, is sent as false
// and mode 1, follow the software, as true. Models outside the Pirrel Pro family are neither sent
// nor stored a mode.
void KXSetting::onLightControlChanged(int mode)
{
    if (!d->m_currentDevice
        || DeviceDatasheet::getOriginType(d->m_currentDevice->modelKey()) != DeviceOriginType::OriginPirrelPro)
        return;
    d->m_currentDevice->setLightControlAndVibration(mode != 0, Utilities::getEnableVibration());
    Utilities::setLightControlMode(mode);
}

// The counterpart of onLightControlChanged: here the light mode is the half taken from storage.
void KXSetting::onVibrationToggled(bool on)
{
    if (!d->m_currentDevice
        || DeviceDatasheet::getOriginType(d->m_currentDevice->modelKey()) != DeviceOriginType::OriginPirrelPro)
        return;
    d->m_currentDevice->setLightControlAndVibration(Utilities::getLightControlMode() != 0, on);
    Utilities::setEnableVibration(on);
}

// The position in the box is itself the value sent and stored, from 0 for the highest sensitivity
// to 4 for the lowest. Reordering the entries would change the meaning of values already saved.
void KXSetting::onKeySensitivityChanged(int index)
{
    if (!d->m_currentDevice)
        return;
    d->m_currentDevice->setKeySensitivity(index);
    Utilities::setSensitivityValue(d->m_currentDevice->modelKey(), d->m_currentDevice->serialNumber(), index);
}

void KXSetting::onCalibrateClicked()
{
    // The canvas's part: without it (no main window yet) nothing happens.
    const auto &openDialog = SettingsWindowServices::instance().openCalibrationDialog;
    // Calibration is not started unless its dialog can be opened and the device is open.
    if (!d->m_currentDevice || !d->m_currentDevice->isOpen() || !openDialog)
        return;
    openDialog(d->m_currentDevice);
    calibrateFunction(d->m_currentDevice);
}

void KXSetting::calibrateFunction(DeviceController *device)
{
    if (device)
        device->startCalibration();
}

// The angle is saved for the selected device, so it is kept without a connection; the signal may
// then carry a null device. Index 3 is saved as 270, and updateDisplay divides by 90 to get the
// index back.
void KXSetting::onDeviceRotateChanged(int index)
{
    if (index == -1)
        return;
    Utilities::saveRotationAngleDevice(Utilities::getCurrentDevice(), Utilities::getCurrentSerialNumber(),
                                       qint64(index) * 90);
    emit sigDisplayAngleChanged(d->m_currentDevice);
}

// Repaints the swatch and sends nothing to the device. The segment is a position in the list of
// labels, which is fetched anew on each call and may be shorter than expected or hold null
// entries, hence the checks.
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
        d->m_coordinatesWidget->hide();
        return;
    }
    if (!d->m_currentDevice)
        return;
    d->m_coordinatesWidget->SetPoint(
        Utilities::getDevicePoint(d->m_currentDevice->modelKey(), d->m_currentDevice->serialNumber()));
    d->m_coordinatesWidget->show();
}

// Reached from the knob sliders and directly from updataDeviceRotaSensitivity, so it checks the
// range itself. A value of 40 passes and 41 is dropped, neither sent nor saved; the narrower
// limits of the wheel are kept by its slider.
void KXSetting::setDeviceRotaSensitivity(int value, int RotaIndex)
{
    // Knob numbers are one byte: negative ones are refused as well as those past 255.
    if (value < 1 || value > 40 || RotaIndex < 0 || RotaIndex > 255)
        return;
    if (!d->m_currentDevice)
        return;
    // The two calls take their numbers in opposite order: knob then value here, value before knob
    // when saving. Both are integers, so a swap would compile.
    d->m_currentDevice->setKnobSensitivity(RotaIndex, value);
    Utilities::saveDeviceRotaSensitivity(d->m_currentDevice->modelKey(), value,
                                         d->m_currentDevice->serialNumber(), RotaIndex);
}

// The inverse of getRotateAngle. An angle that is not 90, 180 or 270 selects the default entry.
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

// This angle is saved without a model or serial number, unlike the one in onDeviceRotateChanged,
// so it is shared by the devices that use it. An index outside 1 to 3 is saved as 0.
void KXSetting::onRotateAngleChanged(int angleIndex)
{
    Utilities::saveRotationAngle(getRotateAngle(angleIndex));
    emit sigDisplayAngleChanged(d->m_currentDevice);
}

// With nothing stored the answer is 1, the Mac entry. The key must match the one
// onVarnokProOsComboChanged writes.
int KXSetting::storedOsComboIndex()
{
    return Utilities::settingsValue(QStringLiteral("varnok/osCombox"), 1).toInt();
}

// The member and the setting are updated before the signal, so a receiver that reads either one
// already finds the new choice.
void KXSetting::onVarnokProOsComboChanged(int index)
{
    d->m_osChoice = index;
    Utilities::setSettingsValue(QStringLiteral("varnok/osCombox"), index);
    emit sigOSComboxIndexChanged(index, false);
}

// The flag belongs to the program and not to one device, so it is saved even with none connected.
// It is saved before the redraw is requested, so that drawing code reading it finds the new value.
void KXSetting::clickLargeIconCheckBox(bool checked)
{
    Utilities::saveUseLargeIconFlags(checked);
    if (!d->m_currentDevice)
        return;
    d->m_currentDevice->resetDisplay();
    d->m_currentDevice->requestRedraw();
}
