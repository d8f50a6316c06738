// KXDeviceDisplayWidget: initWidget, the common frame of every family layout.
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/kxdevicedisplaywidget_p.h"
#include "deviceview/lorvakeystylepanel.h"
#include "keys/deviceviewkey.h"
#include "deviceview/deviceviewkeys.h"

#include "common/languageutilities.h"
#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "devicemodels/devicedatasheet.h"
#include "devicemodels/devicemodelrecord.h"
#include "deviceview/deviceviewfamilies.h"
#include "deviceview/deviceviewfamily.h"
#include "deviceview/deviceviewservices.h"
#include "deviceview/deviceviewstyles.h"
#include "deviceview/kxactiontouchbarwidget.h"
#include "deviceview/kxknobbackground.h"
#include "edition/kxcoreconfiguration.h"
#include "sceneeditor/kxpages.h"
#include "scenes/kxprofilemanager.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const char kHelpButtonStyle[] = "\n            QPushButton {\n                background-color: #f5f7fa; /* light grey background */\n"
                                "                color: #333333; /* black text */\n"
                                "                border: 1px solid #e5e6eb; /* light grey border */\n"
                                "                border-radius: 6px;\n\n                font-size: 14px;\n            }";

} // namespace

void KXDeviceDisplayWidget::initWidget(const QString &modelKey, int displayDirection)
{
    if (d->m_mainRow)
        return; // built once per view
    // A press on the view's empty area releases the selected key.
    installEventFilter(this);
    d->m_mainRow = new QHBoxLayout;
    d->m_mainRow->setAlignment(Qt::AlignCenter);
    d->m_mainRow->setContentsMargins(0, 0, 0, 0);
    d->m_mainRow->setSpacing(0);
    d->m_mainRow->addStretch();

    const DeviceViewDispatchRow *row = DeviceViewFamilies::rowFor(modelKey);
    if (row && row->storesDirection)
        d->m_displayDirection = displayDirection;
    d->m_family = DeviceViewFamily::create(row ? row->layout : DeviceViewLayout::None, this, d.get());
    d->m_family->build();
    d->m_mainRow->addStretch();

    // The refresh, the device switch, the plug-in server and the press effects walk the same keys.
    adoptKeyLabels();
    createPageBar();
    createHelpButton();

    d->m_keyboardToggleButton = new QPushButton(this);
    d->m_keyboardToggleButton->setFixedSize(20, 92);
    d->m_keyboardToggleButton->setIconSize(QSize(20, 92));
    d->m_keyboardToggleButton->setIcon(QIcon(QStringLiteral(":/images/Telvo_btn1.png")));
    d->m_keyboardToggleButton->hide();
    connect(d->m_keyboardToggleButton, &QPushButton::clicked, this, &KXDeviceDisplayWidget::onKeyboardToggleClicked);

    assembleRoot();
    // The recorded still background shows from the start.
    UpDateBackGroundUI_Send2Dev();
}

QList<KXActionCanvasLabel *> &KXDeviceDisplayWidget::keyLabelList()
{
    return d->m_labels;
}

void KXDeviceDisplayWidget::adoptKeyLabels()
{
    QList<DeviceViewKey *> viewKeys;
    for (DeviceViewSceneKey *key : DeviceViewKeys::of(std::as_const(d->m_labels)))
        viewKeys.append(key);
    setDeviceViewKeys(viewKeys);
    // The screen key pads draw the press effects of these keys into their whole-screen frames.
    if (d->m_frameSender)
        setPressEffectKeys(DeviceViewKeys::pressEffectKeysOf(d->m_labels));
    wireKeys();
}

void KXDeviceDisplayWidget::wireKeys()
{
    for (DeviceViewSceneKey *key : DeviceViewKeys::of(std::as_const(d->m_labels))) {
        // The virtual device wires its keys as its grid makes them.
        if (!key || !d->m_virtualTrevix.isNull())
            continue;
        key->setThisSerialNumber(d->m_serialNumber);
        DeviceViewKeys::connectNavigation(key, this, [this] {
            if (d->m_pages)
                d->m_pages->gotoPage(1);
        });
    }
}

void KXDeviceDisplayWidget::createPageBar()
{
    int count = 1;
    QString sceneName;
    QString scenePath;
    if (Utilities::getDeviceConfig(d->m_modelKey, sceneName, scenePath, d->m_serialNumber) && !sceneName.isEmpty()) {
        KXProfileManager *scenes = KXProfileManager::instance();
        ProfileData scene = scenes->getProfileData(sceneName, scenePath);
        if (scene.manifest.isEmpty())
            scene = scenes->loadProfile(sceneName);
        // A main scene keeps its page list as "Pages": {"Current": ..., "Pages": [...]}.
        const QJsonValue pages = scene.manifest.object().value(QLatin1String("Pages"));
        const QJsonArray list = pages.isArray() ? pages.toArray() : pages.toObject().value(QLatin1String("Pages")).toArray();
        count = qMax(1, int(list.size()));
    }
    if (KXCoreConfiguration::getSoftwareUUID() == QLatin1String("QUEMO"))
        count = 6;
    d->m_pages = new KXPages(this);
    d->m_pages->setCurrentDeviceUUID(d->m_modelKey);
    d->m_pages->setCurrentDeviceSerialNumber(d->m_serialNumber);
    d->m_pages->clearPageLayout();
    d->m_pages->createButtonAndMenus(count, true);
    d->m_pages->initPageWidget(QJsonObject(), false);
    connect(d->m_pages, &KXPages::sigPageChanged, this, &KXDeviceDisplayWidget::onPageChanged);
    if (Utilities::getUnsupportedPagesDevices().contains(d->m_modelKey))
        d->m_pages->hide();
}

void KXDeviceDisplayWidget::createHelpButton()
{
    d->m_helpButton = new QPushButton(this);
    d->m_helpButton->setText(
        LanguageUtilities::instance()->getTranslation(QStringLiteral("noUseDevice"), QStringLiteral("无法使用设备？")));
    d->m_helpButton->setFixedHeight(60);
    d->m_helpButton->setFixedWidth(QFontMetrics(d->m_helpButton->font()).horizontalAdvance(d->m_helpButton->text()) + 40);
    d->m_helpButton->setStyleSheet(QString::fromUtf8(kHelpButtonStyle));
    d->m_helpButton->hide();
    connect(d->m_helpButton, &QPushButton::clicked, this, &KXDeviceDisplayWidget::onHelpButtonClicked);

    d->m_deviceCheckTimer = new QTimer(this);
    d->m_deviceCheckTimer->setSingleShot(false);
    connect(d->m_deviceCheckTimer, &QTimer::timeout, this, &KXDeviceDisplayWidget::onDeviceCheckTimeout);
    connect(this, &KXDeviceDisplayWidget::sigClosedHidDeviceConnection, this, [this] {
        if (isVisible() && !d->m_deviceCheckTimer->isActive())
            d->m_deviceCheckTimer->start(5000);
    });
}

void KXDeviceDisplayWidget::onHelpButtonClicked()
{
    // Open the device again with the ids of the model.
    const QPair<quint32, quint32> ids = DeviceDatasheet::getDeviceVpidByUUID(d->m_modelKey);
    int usagePage = -1, usage = -1, reportId = 0;
    if (!Utilities::get_usagePage_usage_reportId(usagePage, usage, reportId, d->m_modelKey)) {
        usagePage = -1;
        usage = -1;
        reportId = 0;
    }
    openDevice(int(ids.first), int(ids.second), d->m_serialNumber, usagePage, usage, reportId);
    DeviceViewServices &services = DeviceViewServices::instance();
    if (d->m_controller && !d->m_controller->isOpen()) {
        if (services.showConnectionHelp)
            services.showConnectionHelp(this);
    } else {
        d->m_helpButton->hide();
    }
}

void KXDeviceDisplayWidget::onDeviceCheckTimeout()
{
    if (d->m_controller && !d->m_controller->isOpen() && !DeviceModelRecords::of(d->m_modelKey).isVirtualDevice()) {
        d->m_helpButton->show();
        d->m_helpButton->raise();
    } else if (DeviceModelRecords::of(d->m_modelKey).isVirtualDevice() || (d->m_controller && d->m_controller->isOpen())) {
        // An open device needs no help button: the check rests until the device closes.
        d->m_deviceCheckTimer->stop();
    }
}

void KXDeviceDisplayWidget::assembleRoot()
{
    auto *root = new QVBoxLayout;
    root->setContentsMargins(0, 0, 0, 0);
    root->setAlignment(Qt::AlignCenter);
    root->addStretch();

    if (DeviceViewFamilies::isLorvaModel(d->m_modelKey)) {
        d->m_modePictureLabel = new QLabel;
        d->m_modePictureLabel->setObjectName(QStringLiteral("keycapPreviewLabel"));
        d->m_modePictureLabel->setFixedSize(288, 352);
        d->m_modePictureLabel->setScaledContents(true);
        d->m_modePictureLabel->setAlignment(Qt::AlignCenter);
        auto *pictureRow = new QHBoxLayout;
        pictureRow->addStretch();
        pictureRow->addWidget(d->m_modePictureLabel);
        pictureRow->addStretch();
        root->addLayout(pictureRow);
        d->m_modePictureLabel->hide();
        // The display mode the key pad was left in; applied below once the layout stands.
        d->m_lorvaDisplayMode =
            Utilities::settingsValue(DeviceViewFamilies::lorvaDisplayModeKey(d->m_modelKey), 0xAA).toInt();
        const DeviceViewServices &services = DeviceViewServices::instance();
        if (services.createKeyStylePanel) {
            if (LorvaKeyStylePanel *panel = services.createKeyStylePanel(this)) {
                setKeyStylePanel(panel);
                if (QWidget *panelWidget = panel->panelWidget()) {
                    root->addWidget(panelWidget);
                    panelWidget->hide();
                }
            }
        }
    }

    const DeviceOriginType family = DeviceDatasheet::getOriginType(d->m_modelKey);
    if (family == OriginVarnok || family == OriginTolvane) {
        auto *pageRow = new QHBoxLayout;
        pageRow->setContentsMargins(200, 0, 0, 0);
        pageRow->addWidget(d->m_pages);
        root->addLayout(d->m_mainRow);
        root->addStretch();
        root->addLayout(pageRow);
        if (d->m_keyboardOverlay)
            d->m_keyboardOverlay->show();
        if (d->m_keyboardAnimationLabel)
            d->m_keyboardAnimationLabel->hide();
    } else {
        root->addLayout(d->m_mainRow);
        root->addStretch();
        root->addWidget(d->m_pages);
    }
    setLayout(root);

    // A board mode the pad was left in shows its picture and panel from the start.
    if (d->m_keyStylePanel && (d->m_lorvaDisplayMode == kLorvaNumberPad || d->m_lorvaDisplayMode == kLorvaCalculator))
        changeDisplayMode(d->m_lorvaDisplayMode, 0xFF);
}

QList<KXActionCanvasLabel *> KXDeviceDisplayWidget::allKeyLabels() const
{
    auto labels = d->m_labels;
    for (const auto &source : d->m_keyLabelSources)
        labels += source();
    return labels;
}

void KXDeviceDisplayWidget::addKeyLabelSource(std::function<QList<KXActionCanvasLabel *>()> source)
{
    d->m_keyLabelSources.append(std::move(source));
}

QList<KXActionCanvasLabel *> KXDeviceDisplayWidget::screenWidgetKeyLabels() const
{
    // The touch strip's items first, then the keys of the screen-device widgets that exist,
    // in the order they were added.
    QList<KXActionCanvasLabel *> labels;
    if (d->m_touchStrip)
        labels += d->m_touchStrip->getListLable();
    for (const auto &source : d->m_keyLabelSources)
        labels += source();
    labels.removeAll(nullptr);
    return labels;
}
