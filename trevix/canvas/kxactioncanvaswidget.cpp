// The canvas object: construction per edition, destruction, closing all devices, the
// sound-board key state and the scene preview image.
#include "canvas/kxactioncanvaswidget_p.h"
#include "devicecontrol/devicecontroller.h"

#include "canvas/screenlockstate.h"
#include "canvas/soundboardplayers.h"
#include "common/languageutilities.h"
#include "common/utilities.h"
#include "devicemodels/devicedatasheet.h"
#include "devicemodels/devicemodelrecord.h"
#include "deviceview/deviceinterfacesmanage.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "edition/kxcoreconfiguration.h"
#include "keys/kxactioncanvaslabel.h"
#include "keys/keymarkscheduler.h"
#include "model/sceneswitchrequests.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMutexLocker>
#include <QVBoxLayout>

KXActionCanvasWidget *KXActionCanvasWidget::thisWidgetIntaface = nullptr;
QRecursiveMutex KXActionCanvasWidget::s_interfaceMutex;
bool KXActionCanvasWidget::usbConnected = false;

namespace {

const QString kSoundboardAction = QStringLiteral("com.quenby.trevix.soundboard.playaudio");

QString styleSheetFor(const QString &edition)
{
    QString path = QStringLiteral(":/qss/ActionCanvasWidget.qss");
    if (edition == QLatin1String("GRAVOS_DECK"))
        path = QStringLiteral(":/qss/ActionCanvasWidget_GRAVOS_DECK.qss");
    else if (edition == QLatin1String("Ondavis"))
        path = QStringLiteral(":/qss/ActionCanvasWidget_Ondavis.qss");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

QWidget *makeLogoStrip(QWidget *parent)
{
    auto *strip = new QWidget(parent);
    strip->setObjectName(QStringLiteral("logoDisplayWidget"));
    strip->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *label = new QLabel(strip);
    label->setObjectName(QStringLiteral("logoDisplayLabel"));
    label->setScaledContents(true);
    label->setAlignment(Qt::AlignCenter);
    const QString path = QDir::toNativeSeparators(QCoreApplication::applicationDirPath()
                                                  + QStringLiteral("/../Resources/CoreConfiguration/LogoImage.png"));
    label->setPixmap(QPixmap(path));
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 18, 0, 0);
    row->addStretch();
    row->addWidget(label);
    row->addStretch();
    return strip;
}

} // namespace

KXActionCanvasWidget::KXActionCanvasWidget(QWidget *parent)
    : QWidget(parent), d(std::make_unique<KXActionCanvasWidgetPrivate>(this))
{
    d->m_mainWindow = parent;
    d->m_soundboard = new SoundboardPlayers(this);
    connect(d->m_soundboard, &SoundboardPlayers::sigStartPlaying, this, &KXActionCanvasWidget::startPlaying);
    connect(d->m_soundboard, &SoundboardPlayers::sigStopPlaying, this, &KXActionCanvasWidget::stopPlaying);
    connect(d->m_soundboard, &SoundboardPlayers::sigSoundUnavailable, this, &KXActionCanvasWidget::sigSoundUnavailable);
    d->m_keyMarks = new KeyMarkScheduler(this);
    d->m_fullScreenImageWriter = [](KXActionCanvasLabel *key, const QString &image) { key->setActionFullScreen(image); };
    d->m_interfaces = DeviceInterfacesManage::getInstance();
    // The canvas's sigSwitchProfile tells of every scene-switch request; the scene bar
    // subscribes to the requests themselves.
    {
        using Requests = SceneSwitchRequests;
        using Three = void (KXActionCanvasWidget::*)(const QString &, const QString &, const QString &);
        using Four = void (KXActionCanvasWidget::*)(const QString &, const QString &, int, const QString &);
        connect(Requests::instance(), qOverload<const QString &, const QString &, const QString &>(&Requests::sigSwitchProfile),
                this, static_cast<Three>(&KXActionCanvasWidget::sigSwitchProfile));
        connect(Requests::instance(),
                qOverload<const QString &, const QString &, int, const QString &>(&Requests::sigSwitchProfile), this,
                static_cast<Four>(&KXActionCanvasWidget::sigSwitchProfile));
    }
    {
        QMutexLocker lock(&s_interfaceMutex);
        thisWidgetIntaface = this;
    }

    auto *outer = new QVBoxLayout;
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setAlignment(Qt::AlignCenter);
    const QString edition = KXCoreConfiguration::getSoftwareUUID();
    if (edition == QLatin1String("Ondavis"))
        outer->addWidget(makeLogoStrip(this));
    d->m_viewLayout = new QVBoxLayout;
    d->m_viewLayout->setContentsMargins(0, 0, 0, 0);
    d->m_viewLayout->setSpacing(0);
    d->m_viewLayout->setAlignment(Qt::AlignCenter);
    outer->addLayout(d->m_viewLayout, 1);
    setLayout(outer);
    // Until a device view comes, the canvas says why it is empty.
    d->m_noDeviceNotice = new QLabel(
        LanguageUtilities::text("NoDeviceConnectedTips",
                                QStringLiteral("没有连接设备。\n请连接设备，或不用硬件试用：\n以 --simulate-device <型号> 启动 Trevix\n（例如 --simulate-device Tazmer）。")),
        this);
    d->m_noDeviceNotice->setObjectName(QStringLiteral("noDeviceNotice"));
    d->m_noDeviceNotice->setAlignment(Qt::AlignCenter);
    // Its lines are broken where they read well; an option is never broken.
    d->m_noDeviceNotice->setWordWrap(false);
    d->m_noDeviceNotice->setTextInteractionFlags(Qt::TextSelectableByMouse);
    d->m_noDeviceNotice->setStyleSheet(QStringLiteral("QLabel#noDeviceNotice { color: rgb(170, 170, 170); font-size: 15px; }"));
    d->m_viewLayout->addWidget(d->m_noDeviceNotice);
    // A plain QWidget paints a style sheet background only when asked to.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(styleSheetFor(edition));

    d->m_touchSlideEnabled = Utilities::isTouchSlide();
    d->m_touchClickEnabled = Utilities::isTouchClick();
    // Asked now, so the lock state is known by the first report that needs it.
    ScreenLockState::instance();
    d->m_screenLockQuery = [] { return ScreenLockState::isScreenLocked(); };
    // The keyboard operating-system choice it passes on is also the one a view made later
    // starts from.
    connect(this, &KXActionCanvasWidget::sigOSComboxIndexChanged, this,
            [this](int index) { d->m_operatingSystemIndex = index; });
    // One forwarder for the canvas's life: a pack goes to whichever view is shown then, once.
    connect(this, &KXActionCanvasWidget::sigAddKeyPadPack, this, [this](const QString &keypad, const QString &name) {
        if (d->m_currentView)
            d->m_currentView->onAddKeyPadPack(keypad, name);
    });
    installEventFilter(this);
}

KXActionCanvasWidget::~KXActionCanvasWidget()
{
    {
        QMutexLocker lock(&s_interfaceMutex);
        if (thisWidgetIntaface == this)
            thisWidgetIntaface = nullptr;
    }
    closeAllDeviceConnected();
    d->m_closing = true;
    // The views and the canvas's other children go in the order Qt would delete them, but
    // while the canvas's state is still there: a child that signals the canvas as it goes
    // finds it whole.
    delete layout();
    while (!children().isEmpty())
        delete children().constFirst();
}

void KXActionCanvasWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
}

void KXActionCanvasWidget::setSettingsChoiceBox(QComboBox *box)
{
    d->m_settingsChoiceBox = box;
}

void KXActionCanvasWidget::closeAllDeviceConnected()
{
    QMutexLocker lock(&d->m_viewsLock);
    for (const QPointer<KXDeviceDisplayWidget> &view : std::as_const(d->m_views)) {
        if (!view)
            continue;
        // The Keldrun keyboard family leaves key mode (mode byte '1') before it is closed; its
        // key mode comes with the keyboard features, so no view is in it yet.
        view->closeDevice();
        // Nothing decodes frames for a closed device (the computer going to sleep, the end);
        // the device's return starts its scene's background again.
        view->stopBackgroundVideo();
    }
    while (!d->m_lampDevices.isEmpty())
        d->m_lampDevices.takeFirst()->closeLamp();
}

void KXActionCanvasWidget::refreshDisplay(DeviceController *controller)
{
    if (KXDeviceDisplayWidget *view = viewOfController(controller))
        view->refreshDisplay();
}

void KXActionCanvasWidget::startPlaying(const QString &actionId)
{
    setSoundboardKeyState(actionId, 1);
}

void KXActionCanvasWidget::stopPlaying(const QString &actionId)
{
    setSoundboardKeyState(actionId, 0);
}

// The first sound-board key with the action id shows whether its sound plays.
void KXActionCanvasWidget::setSoundboardKeyState(const QString &actionId, int state)
{
    if (actionId.isEmpty())
        return;
    for (KXActionCanvasLabel *key : getAllActionCanvasLabel()) {
        if (key->getThisActionUUID() != kSoundboardAction || key->getActionID() != actionId)
            continue;
        if (key->getState(-2) == state)
            return;
        key->setState(state);
        key->updateThisPixmap();
        static_cast<DeviceViewSceneKey &>(*key).tryToStartMotionGraphMovie();
        key->sendThisPixmap();
        emit key->tryToUpdateChoosingLabelPixmap(key);
        return;
    }
}

QPixmap KXActionCanvasWidget::getCurrShowImage()
{
    KXActionCanvasWidget *canvas = thisWidgetIntaface;
    if (!canvas || !canvas->d->m_currentView)
        return QPixmap();
    KXDeviceDisplayWidget *view = canvas->d->m_currentView;
    QWidget *shown =
        DeviceModelRecords::of(view->getCurrentDeviceUUID()).hasCardStrip() ? view->getTolvaneShowWidget() : view;
    if (!shown)
        return QPixmap();
    return shown->grab(shown->rect());
}
