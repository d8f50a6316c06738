// KXDeviceDisplayWidget: initWidget, the common frame of every family layout.
#include "deviceview/kxdevicedisplaywidget.h"

#include "common/languageutilities.h"
#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "devicemodels/devicedatasheet.h"
#include "devicemodels/modelkeys.h"
#include "deviceview/deviceviewfamilies.h"
#include "deviceview/deviceviewservices.h"
#include "deviceview/deviceviewstyles.h"
#include "deviceview/kxknobbackground.h"
#include "edition/kxcoreconfiguration.h"
#include "keys/kxactioncanvaslabel.h"
#include "kxlibrary/kxdevice.h"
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

const char kHelpButtonStyle[] = "\n            QPushButton {\n                background-color: #f5f7fa; /* 浅灰背景 */\n"
                                "                color: #333333; /* 黑色文字 */\n"
                                "                border: 1px solid #e5e6eb; /* 浅灰色边框 */\n"
                                "                border-radius: 6px;\n\n                font-size: 14px;\n            }";

} // namespace

KXActionCanvasLabel *KXDeviceDisplayWidget::createKey(int index, QWidget *parent, const QSize &size,
                                                      const QString &controller, bool rawLocation)
{
    // A key made while the device is gone starts unbound; setCurrentDevice binds it later.
    auto *key = new KXActionCanvasLabel(m_device.data(), parent ? parent : this);
    key->setLocation(rawLocation ? index : Utilities::mapToDeviceLocation(m_modelKey, index));
    key->setFallbackDeviceIdentity(m_modelKey, m_serialNumber);
    // Where the scene stores the key's action.
    const QPoint cell = Utilities::getCoordinatesByLocation(m_modelKey, key->getLocation());
    if (cell.x() >= 0 && cell.y() >= 0) {
        key->setColumn(cell.x());
        key->setRow(cell.y());
        key->setProfileStorageCoordinates(QStringLiteral("%1,%2").arg(cell.x()).arg(cell.y()));
    }
    if (size.isValid())
        key->setFixedSize(size);
    key->setController(controller);
    key->installEventFilter(this);
    m_labels.append(key);
    return key;
}

QGridLayout *KXDeviceDisplayWidget::createKeyGrid(int rows, int columns, int spacing, const QSize &size,
                                                  QWidget *parent, const std::function<int(int, int)> &indexOf)
{
    auto *grid = new QGridLayout;
    grid->setSpacing(spacing);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            KXActionCanvasLabel *key = createKey(indexOf(row, column), parent, size);
            grid->addWidget(key, row, column, 1, 1, Qt::AlignCenter);
        }
    }
    return grid;
}

QWidget *KXDeviceDisplayWidget::framedWidget(const QSize &size)
{
    auto *widget = new QWidget(this);
    widget->setFixedSize(size);
    widget->setStyleSheet(QString::fromLatin1(DeviceViewStyles::kFramed));
    return widget;
}

QWidget *KXDeviceDisplayWidget::knobBackdrop(const QSize &size, QWidget *child, bool centred)
{
    auto *backdrop = new KXKnobBackground(m_knobBackdropColour, this);
    backdrop->setFixedSize(size);
    auto *layout = new QHBoxLayout(backdrop);
    if (centred) {
        layout->setAlignment(Qt::AlignCenter);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    if (child) {
        child->setParent(backdrop);
        layout->addWidget(child);
    }
    return backdrop;
}

QWidget *KXDeviceDisplayWidget::disc(QWidget *parent)
{
    auto *marker = new QWidget(parent ? parent : this);
    marker->setFixedSize(51, 51);
    marker->setStyleSheet(
        QStringLiteral("QWidget { border: none; background-color: rgb(71, 71, 71); border-radius: 24px; }"));
    return marker;
}

void KXDeviceDisplayWidget::initWidget(const QString &modelKey, int displayDirection)
{
    if (m_mainRow)
        return; // built once per view
    // A press on the view's empty area releases the selected key.
    installEventFilter(this);
    m_mainRow = new QHBoxLayout;
    m_mainRow->setAlignment(Qt::AlignCenter);
    m_mainRow->setContentsMargins(0, 0, 0, 0);
    m_mainRow->setSpacing(0);
    m_mainRow->addStretch();

    const DeviceViewDispatchRow *row = DeviceViewFamilies::rowFor(modelKey);
    if (row && row->storesDirection)
        m_displayDirection = displayDirection;
    using L = DeviceViewLayout;
    switch (row ? row->layout : L::None) {
    case L::VelkorGrid:
    case L::RavlinGrid:
    case L::VelkorSGrid:
    case L::Treggo1Grid:
    case L::MarvekGrid:
    case L::FendolGrid:
    case L::SorvandGrid:
    case L::SorvandLargeGrid:
    case L::TazmerMiniGrid:
        buildPlainGrid(row->layout);
        break;
    case L::TazmerArea: buildTazmerArea(); break;
    case L::GrelpArea: buildGrelpArea(); break;
    case L::TebbinLayout: buildTebbinLayout(); break;
    case L::NevrokLayout: buildNevrokLayout(); break;
    case L::OrvoDreskLayout: buildOrvoDreskLayout(); break;
    case L::LorvaLayout: buildLorvaLayout(); break;
    case L::PirrelLayout: buildPirrelLayout(); break;
    case L::DunvelScreen: buildDunvelScreen(); break;
    case L::ObrechScreen: buildObrechScreen(); break;
    case L::VarnokKeyboard: buildVarnokKeyboard(); break;
    case L::TulkaroKeyboard: buildTulkaroKeyboard(); break;
    case L::HadrixKeypad: buildHadrixKeypad(); break;
    case L::JorskComposite:
    case L::TolvaneKeyboard: buildHiddenKeyView(); break;
    case L::VirtualDevice: buildVirtualDevice(); break;
    case L::HadrixDialpad:
    case L::None: break; // their widgets make their own keys
    }
    m_mainRow->addStretch();

    // The refresh, the device switch and the plug-in server walk the same keys.
    QList<DeviceViewKey *> viewKeys;
    for (KXActionCanvasLabel *key : std::as_const(m_labels))
        viewKeys.append(key);
    setDeviceViewKeys(viewKeys);
    wireKeys();
    createPageBar();
    createHelpButton();

    m_keyboardToggleButton = new QPushButton(this);
    m_keyboardToggleButton->setFixedSize(20, 92);
    m_keyboardToggleButton->setIconSize(QSize(20, 92));
    m_keyboardToggleButton->setIcon(QIcon(QStringLiteral(":/images/Telvo_btn1.png")));
    m_keyboardToggleButton->hide();
    connect(m_keyboardToggleButton, &QPushButton::clicked, this, &KXDeviceDisplayWidget::onKeyboardToggleClicked);

    assembleRoot();
}

void KXDeviceDisplayWidget::wireKeys()
{
    for (KXActionCanvasLabel *key : std::as_const(m_labels)) {
        // The virtual device wires its keys as its grid makes them.
        if (!key || !m_virtualTrevix.isNull())
            continue;
        key->setThisSerialNumber(m_serialNumber);
        connect(key, &KXActionCanvasLabel::sigGotoFirstPage, key, [this](const QString &) {
            if (m_pages)
                m_pages->gotoPage(1);
        }, Qt::DirectConnection);
        connect(key, &KXActionCanvasLabel::sigPreviousPage, this, &KXDeviceDisplayWidget::gotoPreviousPage);
        connect(key, &KXActionCanvasLabel::sigNextPage, this, &KXDeviceDisplayWidget::gotoNextPage);
        connect(key, &KXActionCanvasLabel::sigGotoPage, this, &KXDeviceDisplayWidget::gotoPage);
        connect(key, &KXActionCanvasLabel::doubleClickedFolderAction, this, &KXDeviceDisplayWidget::displayChildWidget);
        connect(key, &KXActionCanvasLabel::doubleClickedReturnAction, this, &KXDeviceDisplayWidget::displayParentWidget);
    }
}

void KXDeviceDisplayWidget::createPageBar()
{
    int count = 1;
    QString sceneName;
    QString scenePath;
    if (Utilities::getDeviceConfig(m_modelKey, sceneName, scenePath, m_serialNumber) && !sceneName.isEmpty()) {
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
    m_pages = new KXPages(this);
    m_pages->setCurrentDeviceUUID(m_modelKey);
    m_pages->setCurrentDeviceSerialNumber(m_serialNumber);
    m_pages->clearPageLayout();
    m_pages->createButtonAndMenus(count, true);
    m_pages->initPageWidget(QJsonObject(), true);
    connect(m_pages, &KXPages::sigPageChanged, this, &KXDeviceDisplayWidget::onPageChanged);
    if (Utilities::getUnsupportedPagesDevices().contains(m_modelKey))
        m_pages->hide();
}

void KXDeviceDisplayWidget::createHelpButton()
{
    m_helpButton = new QPushButton(this);
    m_helpButton->setText(
        LanguageUtilities::instance()->getTranslation(QStringLiteral("noUseDevice"), QStringLiteral("无法使用设备？")));
    m_helpButton->setFixedHeight(60);
    m_helpButton->setFixedWidth(QFontMetrics(m_helpButton->font()).horizontalAdvance(m_helpButton->text()) + 40);
    m_helpButton->setStyleSheet(QString::fromUtf8(kHelpButtonStyle));
    m_helpButton->hide();
    connect(m_helpButton, &QPushButton::clicked, this, &KXDeviceDisplayWidget::onHelpButtonClicked);

    m_deviceCheckTimer = new QTimer(this);
    m_deviceCheckTimer->setSingleShot(false);
    connect(m_deviceCheckTimer, &QTimer::timeout, this, &KXDeviceDisplayWidget::onDeviceCheckTimeout);
}

void KXDeviceDisplayWidget::onHelpButtonClicked()
{
    // Open the device again with the ids of the model.
    const QPair<quint32, quint32> ids = DeviceDatasheet::getDeviceVpidByUUID(m_modelKey);
    int usagePage = -1, usage = -1, reportId = 0;
    if (!Utilities::get_usagePage_usage_reportId(usagePage, usage, reportId, m_modelKey)) {
        usagePage = -1;
        usage = -1;
        reportId = 0;
    }
    openDevice(int(ids.first), int(ids.second), m_serialNumber, usagePage, usage, reportId);
    DeviceViewServices &services = DeviceViewServices::instance();
    if (m_device && !m_device->isHidDeviceOpen()) {
        if (services.showConnectionHelp)
            services.showConnectionHelp(this);
    } else {
        m_helpButton->hide();
    }
}

void KXDeviceDisplayWidget::onDeviceCheckTimeout()
{
    if (m_device && !m_device->isHidDeviceOpen() && m_modelKey != QLatin1String(ModelKeys::VirtualTrevix)) {
        m_helpButton->show();
        m_helpButton->raise();
    }
}

void KXDeviceDisplayWidget::assembleRoot()
{
    auto *root = new QVBoxLayout;
    root->setContentsMargins(0, 0, 0, 0);
    root->setAlignment(Qt::AlignCenter);
    root->addStretch();

    if (DeviceViewFamilies::isLorvaModel(m_modelKey)) {
        m_modePictureLabel = new QLabel;
        m_modePictureLabel->setFixedSize(288, 352);
        m_modePictureLabel->setScaledContents(true);
        m_modePictureLabel->setAlignment(Qt::AlignCenter);
        auto *pictureRow = new QHBoxLayout;
        pictureRow->addStretch();
        pictureRow->addWidget(m_modePictureLabel);
        pictureRow->addStretch();
        root->addLayout(pictureRow);
        m_modePictureLabel->hide();
        // The display mode the key pad was left in; the mode switch applies it.
        m_lorvaDisplayMode =
            Utilities::settingsValue(DeviceViewFamilies::lorvaDisplayModeKey(m_modelKey), 0xAA).toInt();
    }

    const DeviceOriginType family = DeviceDatasheet::getOriginType(m_modelKey);
    if (family == OriginVarnok || family == OriginTolvane) {
        auto *pageRow = new QHBoxLayout;
        pageRow->setContentsMargins(200, 0, 0, 0);
        pageRow->addWidget(m_pages);
        root->addLayout(m_mainRow);
        root->addStretch();
        root->addLayout(pageRow);
        if (m_keyboardOverlay)
            m_keyboardOverlay->show();
        if (m_keyboardAnimationLabel)
            m_keyboardAnimationLabel->hide();
    } else {
        root->addLayout(m_mainRow);
        root->addStretch();
        root->addWidget(m_pages);
    }
    setLayout(root);
}

QList<KXActionCanvasLabel *> KXDeviceDisplayWidget::allKeyLabels() const
{
    QList<KXActionCanvasLabel *> labels = m_labels;
    for (const auto &source : m_keyLabelSources)
        labels += source();
    return labels;
}

void KXDeviceDisplayWidget::addKeyLabelSource(std::function<QList<KXActionCanvasLabel *>()> source)
{
    m_keyLabelSources.append(std::move(source));
}
