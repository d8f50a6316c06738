// The scene bar as a whole: its widget tree, sizes and style sheets per edition, the stored
// callback and the mouse press that takes focus from text fields elsewhere.
#include "devicebar/kxdeviceprofilemanagewidget.h"

#include "common/languageutilities.h"
#include "common/utilities.h"
#include "controls/kxradiobutton.h"
#include "devicemodels/devicedatasheet.h"
#include "devicemodels/devicemodelrecord.h"
#include "devicemodels/utilities_devicemodels.h"
#include "edition/kxcoreconfiguration.h"
#include "inputwidgets/kxbaseselectbutton.h"
#include "scenes/kxprofilemanager.h"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The comparison is exact, and any name other than the two below gets the common sheet.
QString barStyleSheetResource(const QString &edition)
{
    if (edition == QLatin1String("GRAVOS_DECK"))
        return QStringLiteral(":/qss/DeviceProfileManageWidget_GRAVOS_DECK.qss");
    if (edition == QLatin1String("Ondavis"))
        return QStringLiteral(":/qss/DeviceProfileManageWidget_Ondavis.qss");
    return QStringLiteral(":/qss/DeviceProfileManageWidget.qss");
}

QString readStyleSheet(const QString &resource)
{
    QFile file(resource);
    // A resource that cannot be opened gives an empty sheet, which adds no rules, and construction
    // goes on.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// The devices a scene backup covers (names, serial numbers): those the picker of the first
// scene bar of the program shows, or the stored display-device list while no bar has one.
QList<QStringList> backupDeviceList()
{
    // The widgets are searched at each call, so the store needs no pointer to a bar; a bar without
    // a picker is passed over.
    for (QWidget *widget : QApplication::allWidgets()) {
        auto *bar = qobject_cast<KXDeviceProfileManageWidget *>(widget);
        if (bar && bar->devicePicker())
            return {bar->devicePicker()->getItems(), bar->devicePicker()->getHIddenItems()};
    }
    return KXCoreConfiguration::getDisplayDeviceList();
}

} // namespace

// The order matters: the scene column, the tool strip and the device area have to exist before the
// layout arranges them by edition, and the scenes and the model picture are filled in last.
KXDeviceProfileManageWidget::KXDeviceProfileManageWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("KXDeviceProfileManageWidget"));
    const QString edition = KXCoreConfiguration::getSoftwareUUID();
    setStyleSheet(readStyleSheet(barStyleSheetResource(edition)));

    profileContainerWidget = new QWidget(this);
    profileLayout = new QVBoxLayout;
    profileLayout->setContentsMargins(6, 0, 0, 0);
    profileLayout->setAlignment(Qt::AlignTop);
    profileLayout->setSpacing(0);
    profileContainerWidget->setLayout(profileLayout);
    profileContainerWidget->setStyleSheet(QStringLiteral("QWidget {  background-color: #232323; border: none;  } "));

    profileScrollArea = new QScrollArea(this);
    profileScrollArea->setContextMenuPolicy(Qt::NoContextMenu);
    profileScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    profileScrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    profileScrollArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    profileScrollArea->setMinimumHeight(height());
    // The scroll area takes ownership of the container here; with setWidgetResizable the container
    // follows the width of the viewport.
    profileScrollArea->setWidget(profileContainerWidget);
    profileScrollArea->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    profileScrollArea->setFrameShape(QFrame::NoFrame);
    profileScrollArea->setWidgetResizable(true);
    profileScrollArea->show();

    buildToolStrip();
    buildDeviceArea();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    if (edition == QLatin1String("GRAVOS_DECK")) {
        layout->addWidget(deviceManageWidget, 0);
        layout->addWidget(profileEditToolWidget, 0);
        layout->addWidget(profileScrollArea, 1);
        // buildDeviceArea puts the picture label in no layout. In this edition it stays outside
        // one, so unless hidden it would lie over the controls at the top left of the device area.
        equipmentModelLabel->hide();
    } else if (edition == QLatin1String("Ondavis")) {
        layout->addWidget(deviceManageWidget, 0);
        layout->addWidget(profileScrollArea, 1);
        layout->addWidget(profileEditToolWidget, 0);
        equipmentModelLabel->hide();
    } else {
        // No stretch is needed: the tool strip is fixed at 32 and the device area at 288, so the
        // expanding scroll area gets the rest. A bar 900 high leaves it 900 - 32 - 288 - 2 = 578,
        // the 2 being the gaps of 1 between the three parts.
        layout->addWidget(profileScrollArea, 0);
        layout->addWidget(profileEditToolWidget, 0);
        layout->addWidget(deviceManageWidget, 0);
        // layout() returns a plain QLayout, which has no addWidget with a stretch. The cast relies
        // on buildDeviceArea having installed a QVBoxLayout.
        static_cast<QVBoxLayout *>(deviceManageWidget->layout())->addWidget(equipmentModelLabel, 1);
        deviceManageWidget->setFixedHeight(288);
    }

    setFixedWidth(200);
    equipmentModelLabel->setFixedHeight(198);

    const QString device = Utilities::getCurrentDevice();
    initProfileWidgetDisplay(device);
    updateEquipmentModelImage(device);
    // Without a store the bar is still built, but no count and no backup source are registered.
    if (KXProfileManager *store = KXProfileManager::instance()) {
        // displayedSceneCount() gives a reference into the store, so this assignment writes there.
        // It follows initProfileWidgetDisplay so that the buttons registered by it are counted.
        store->displayedSceneCount() = int(profileButtonMap.size());
        store->setSceneBackupDeviceListSource(&backupDeviceList);
    }
}

KXDeviceProfileManageWidget::~KXDeviceProfileManageWidget() = default;

void KXDeviceProfileManageWidget::buildToolStrip()
{
    profileEditToolWidget = new QWidget(this);
    profileEditToolWidget->setObjectName(QStringLiteral("profileEditToolWidget"));
    profileEditToolWidget->setFixedHeight(32);
    auto makeButton = [this](const char *name, const char *key, const QString &fallback) {
        auto *button = new QPushButton(profileEditToolWidget);
        button->setObjectName(QLatin1String(name));
        button->setMinimumHeight(24);
        button->setMaximumHeight(32);
        button->setToolTip(LanguageUtilities::text(key, fallback));
        return button;
    };
    QPushButton *create = makeButton("createProfileButton", "CreateScene", QStringLiteral("创建场景"));
    QPushButton *remove = makeButton("removeProfileButton", "RemoveSelectedScene", QStringLiteral("删除选中的场景"));
    QPushButton *edit = makeButton("editProfileButton", "EditScene", QStringLiteral("编辑场景"));
    // Creating and editing are passed on as signals of the bar, while removal first goes through
    // the bar's own slot.
    connect(create, &QPushButton::clicked, this, &KXDeviceProfileManageWidget::sigCreateProfile);
    connect(remove, &QPushButton::clicked, this, &KXDeviceProfileManageWidget::onClickRemoveProfile);
    connect(edit, &QPushButton::clicked, this, &KXDeviceProfileManageWidget::sigOpenEditProfileWidget);
    auto *strip = new QHBoxLayout(profileEditToolWidget);
    strip->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    strip->setContentsMargins(2, 2, 2, 2);
    strip->addWidget(create);
    strip->addWidget(remove);
    // The stretch keeps create and remove at the left and pushes edit to the right edge.
    strip->addStretch();
    strip->addWidget(edit);
}

void KXDeviceProfileManageWidget::buildDeviceArea()
{
    deviceManageWidget = new QWidget(this);
    deviceManageWidget->setObjectName(QStringLiteral("deviceManageWidget"));
    deviceTipsLabel = new QLabel(deviceManageWidget);
    deviceTipsLabel->setObjectName(QStringLiteral("deviceTipsLabel"));
    deviceTipsLabel->setFixedHeight(32);
    deviceTipsLabel->setAlignment(Qt::AlignCenter);
    deviceTipsLabel->setText(LanguageUtilities::text("Device", QStringLiteral("设备")));
    deviceSelectButton = new KXBaseSelectButton(deviceManageWidget);
    deviceSelectButton->setToolTip(LanguageUtilities::text("SwitchDevice", QStringLiteral("切换设备")));
    deviceSelectButton->setFixedHeight(32);
    // Filled before sigIndexChanged is connected, so an index change caused by the filling is not
    // taken for a choice of the user.
    fillDevicePicker();
    connect(deviceSelectButton, &KXBaseSelectButton::sigIndexChanged, this, &KXDeviceProfileManageWidget::onDeviceChanged);

    saveSettingsButton = new QPushButton(deviceManageWidget);
    saveSettingsButton->setObjectName(QStringLiteral("saveSettings"));
    saveSettingsButton->setText(LanguageUtilities::text("Save", QStringLiteral("保存")));
    saveSettingsButton->setToolTip(LanguageUtilities::text("SaveToDevice", QStringLiteral("将当前配置保存到 Fesko 设备中")));
    saveSettingsButton->setFixedHeight(32);
    connect(saveSettingsButton, &QPushButton::clicked, this, &KXDeviceProfileManageWidget::sigSaveSettings);
    // Set here for the device that is current during construction; the model's record decides
    // whether the button is offered.
    saveSettingsButton->setVisible(DeviceModelRecords::of(Utilities::getCurrentDevice()).savesSettingsToDevice());

    equipmentModelLabel = new QLabel(deviceManageWidget);
    // The picture is stretched to the label's full size without keeping its proportions.
    equipmentModelLabel->setScaledContents(true);
    equipmentModelLabel->setAlignment(Qt::AlignCenter);

    auto *area = new QVBoxLayout(deviceManageWidget);
    area->setContentsMargins(1, 1, 1, 1);
    area->setSpacing(0);
    area->addWidget(deviceTipsLabel);
    area->addWidget(deviceSelectButton);
    area->addWidget(saveSettingsButton);
}

// Keeps the callback in the member and hands it to the buttons that exist now. The loop has to
// read the member, since the parameter has been moved from.
void KXDeviceProfileManageWidget::setCallbackFunc(std::function<bool()> callback)
{
    callbackFunc = std::move(callback);
    for (auto it = profileButtonMap.cbegin(); it != profileButtonMap.cend(); ++it)
        it.key()->setCallbackFunc(callbackFunc);
}

// The new sheet replaces the container's whole sheet, including the background set in the
// constructor. The Varnok sheet sets that background again, while the other one leaves it to the
// sheets of the parents.
void KXDeviceProfileManageWidget::updateDeviceStyle(const QString &modelKey)
{
    setFixedWidth(200);
    const QString sheet = DeviceDatasheet::getOriginType(modelKey) == OriginVarnok
        ? QStringLiteral("QWidget {  background-color: #232323; border: none;  }KXRadioButton  { color: rgb(150, 150, 150); "
                         "border: none; } QLabel { color: rgb(150, 150, 150); border: none; }")
        : QStringLiteral(
            "KXRadioButton { color: rgb(255, 255, 255); border: none; }QLabel { color: rgb(255, 255, 255); border: none; }");
    // Setting a sheet again re-polishes every scene button, unchanged or not.
    if (profileContainerWidget->styleSheet() != sheet)
        profileContainerWidget->setStyleSheet(sheet);
}

void KXDeviceProfileManageWidget::mousePressEvent(QMouseEvent *event)
{
    // Presses accepted by a child, such as a button, do not arrive here. Taking the focus makes a
    // text field being edited lose it, so it gets its focus-out event.
    setFocus(Qt::OtherFocusReason);
    QWidget::mousePressEvent(event);
}

// The button members are guarded pointers, so these getters return null once the button has been
// deleted; callers have to check.
KXRadioButton *KXDeviceProfileManageWidget::getCurrentClickedButton() const { return currentClickedButton; }
KXRadioButton *KXDeviceProfileManageWidget::getPreClickedButton() const { return preClickedButton; }
QPushButton *KXDeviceProfileManageWidget::keyboardHeader() const { return keyboardHeaderButton; }
QPushButton *KXDeviceProfileManageWidget::scenesHeader() const { return scenesHeaderButton; }
QPushButton *KXDeviceProfileManageWidget::sceneWebLink() const { return sceneWebButton; }
