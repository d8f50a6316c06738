// Device views: which models the canvas shows and how, creation and wiring of a view, its
// keys and its widgets, and the lookups from a device to its view and keys.
#include "canvas/kxactioncanvaswidget.h"

#include "canvas/deviceviewgrid.h"
#include "common/utilities.h"
#include "devicemodels/devicedatasheet.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/virtualtrevix.h"
#include "keys/kxactioncanvaslabel.h"
#include "kxlibrary/kxdevice.h"

#include <QJsonObject>
#include <QMutexLocker>
#include <QSet>
#include <QVBoxLayout>

namespace {

// The models of the view group built with direction 2. Two keys end with a blank.
const QSet<QString> &groupAModels()
{
    static const QSet<QString> keys = {
        "Trevix[Velkor]", "VelkorV3", "Drevik", "sovaneVelkorV3", "ParnoxVelkorV3", "OstrelVision02_VelkorV3",
        "GorrowV3", "FendolV25", "QARNFendol", "FendolV25E", "FendolV3", "Lembrik", "Sepper", "VelkorV3E",
        "QARNVelkorV3", "FelvaroVelkorV3", "Tazmer", "KilvaroUlvaro", "TazmerE", "Gaddon", "Ulvaro", "HSQ-Denvrak",
        "Orvo-Tebbin", "Quisk", "KilvaroJubble", "Tebbin-R", "Sorvand", "Orvo-Tebbin ", "OstrelS2", "QARNTebbin",
        "NalvoTebbinV25", "Ismel", "ibrecTebbin", "Tolvane", "KAVESTOTebbin", "QUEMODIALV25", "Corvask",
        "Orvo-TebbinE ", "PELTRIN_TM_Ondry", "Pilvane", "RudvekTebbin", "RudvekTebbinV25", "VENTIK-TWOV25",
        "VENTIK-TWO", "Orvo-TebbinE", "Kolsvar", "Selkin", "SelkinE", "SelkinR", "SelkinV25", "SelkinEV25",
        "SelkinRV25", "TambleProKB", "Sor-vand", "Orvo-Pirrel", "Velkor Yelvo", "PELTRIN_TM_Plaskuv",
        "KilvaroTolsev", "MarrowenClovanG", "sovanePirrel", "PirrelPro", "MarrowenClovanGMax", "Vandrop",
        "PirrelProE", "Strund-001", "PELTRIN_TM_PlaskuvP", "Ostrun", "QARNPirrelPro", "TirsekPro", "TirsekEPro",
        "OstrelS3", "QARNPirrel", "VENTIKPRO", "PirrelV25", "TirsekEV25", "TirsekV25", "TirsekRV25",
        "HabrelPirrelV25", "QerranPirrelV25", "Orvo-PirrelE", "Tenvor", "PlovanDevice", "Nevrok", "Orvo-Dresk",
        "Trevix[VelkorV2]", "VelkorV25", "TamblePro", "Gorrow", "OstrelVision02", "Harvendel", "Halvu", "Halvu-Pro",
        "HalvuD", "Dumbre", "KovrelVelkor-ARA", "KovrelVelkor_O", "Trevix[Fesko]", "Trevix[Ravlin]", "Orvo-Lorva",
        "Velkor Brodvak", "Estovar", "vontrelLorva", "OstrelS1", "Skelda", "VENTIKNEO", "Bonsk", "WistroLorvaV25",
        "Orvo-LorvaE", "PELTRIN_TM_Ivrel", "vontrelLorvaR", "vontrelLorvaE", "QARNLorva", "trevixRavlin", "Wolvin",
        "Pimora", "Vollek", "Mollun", "Pascol", "Treggo", "KovrelRavlin_QZV", "Trevix[Mundrik]",
        "TrevixMundrikCHDevice", "DunvelV3", "DunvelV3-E", "DunvelPro", "DunvelPro-E", "PELTRIN_TM_RendikP",
        "QARNDunvelV3", "FelvaroDunvelV3", "KROV–Glendro", "PennoxE", "GryndelUrmask", "Gravlo", "Obbern",
        "Trevix[Kelmot]", "Brodvak", "TazmerMini", "TazmerMiniW", "Orvo-Hadrix-Dialpod", "Orvo-Hadrix-KeyPad",
        "VirtualTrevix", "TULKARO"};
    return keys;
}

// Group A models whose page arrows are shown.
const QSet<QString> &shownArrowModels()
{
    static const QSet<QString> keys = {"Trevix[Mundrik]", "TrevixMundrikCHDevice", "DunvelV3", "DunvelV3-E",
                                       "DunvelPro", "DunvelPro-E", "PELTRIN_TM_RendikP", "QARNDunvelV3",
                                       "FelvaroDunvelV3", "KROV–Glendro", "PennoxE", "GryndelUrmask", "Gravlo",
                                       "Obbern"};
    return keys;
}

const QSet<QString> &groupBModels()
{
    static const QSet<QString> keys = {
        "FenwarKN", "Rumsle", "Fivrel", "KilvaroFrenka", "MarrowenClovan", "KAVESTOVelkorSV3", "LintorV3", "Grelp",
        "ElbrinE", "QARNElbrin", "Mrovane_VelkorSV3", "MrovaneE_VelkorSV3", "MrovaneE_Plus", "MrovaneR_VelkorSV3",
        "HSQYalderV3Device", "HeddroV3Device", "Yalder", "VelkorS-R", "Treggo-1", "Marvek", "QUEMO-STREAM",
        "TambleProV2", "Tarvol", "VENTIK-ONE", "VENTIK-ONEVelkorSV3", "QARNVelkorSV3", "FenwarV3", "Treggo_1V3",
        "OstrelVelkorsV3", "Fenwar", "OstrelVision01", "HSQ-Yalder", "Morvane", "MorvaneE", "MorvaneR", "Lintor",
        "Brammel", "EDRUV_Pemmit", "Galdric_Pemmit", "KovrelVelkorS-ARA"};
    return keys;
}

// Group B models built with direction 0.
const QSet<QString> &directionZeroModels()
{
    static const QSet<QString> keys = {
        "VelkorS-R", "Yalder", "KilvaroFrenka", "FenwarKN", "Rumsle", "LintorV3", "HSQYalderV3Device",
        "HeddroV3Device", "VENTIK-ONEVelkorSV3", "Mrovane_VelkorSV3", "MrovaneE_VelkorSV3", "MrovaneE_Plus", "Fivrel",
        "Grelp", "ElbrinE", "QARNElbrin", "FenwarV3", "MrovaneR_VelkorSV3", "QARNVelkorSV3", "OstrelVelkorsV3",
        "MarrowenClovan", "KAVESTOVelkorSV3", "Treggo_1V3"};
    return keys;
}

} // namespace

KXActionCanvasWidget::ViewClassification KXActionCanvasWidget::classifyModel(const QString &modelKey)
{
    ViewClassification result;
    const DeviceOriginType origin = DeviceDatasheet::getOriginType(modelKey);
    if (groupAModels().contains(modelKey) || origin == OriginJorsk || origin == OriginTazmer
        || origin == OriginVarnok || origin == OriginObrech) {
        result.group = ViewGroup::GroupA;
        result.direction = 2;
        if (shownArrowModels().contains(modelKey))
            result.arrows = PageArrows::Shown;
        else if (modelKey == QLatin1String("Brodvak") || modelKey == QLatin1String("Trevix[Kelmot]"))
            result.arrows = PageArrows::Hidden;
        return result;
    }
    if (origin == OriginVelkorS || groupBModels().contains(modelKey)) {
        result.group = ViewGroup::GroupB;
        result.direction = (origin == OriginVelkorS || directionZeroModels().contains(modelKey)) ? 0 : 3;
    }
    return result;
}

KXDeviceDisplayWidget *KXActionCanvasWidget::createDeviceWidget(const QString &modelKey, const QString &serialNumber)
{
    auto *view = new KXDeviceDisplayWidget(modelKey, serialNumber, this);
    // The property inspector, main window and keyboard indexes go to the view's assembly,
    // which takes them with the editor features.
    const ViewClassification kind = classifyModel(modelKey);
    if (kind.group == ViewGroup::Unsupported) {
        view->hide();
        view->deleteLater();
        return nullptr;
    }
    // The view lays its family out; a model whose family has no layout of its own yet gets
    // the plain key grid.
    view->initWidget(modelKey, kind.direction);
    QList<KXActionCanvasLabel *> keys;
    for (KXActionCanvasLabel *key : view->allKeyLabels()) {
        if (key)
            keys.append(key);
    }
    if (keys.isEmpty())
        keys = DeviceViewGrid::initWidget(view, modelKey, kind.direction);
    // The page arrows (kind.arrows) belong to the view's page bar, built with its pages.
    DeviceViewGrid::loadCurrentScene(keys, modelKey, serialNumber);
    // The page bar holds the main scene the keys now show: pages, folders and the way back
    // are found from it.
    view->initPageWidget();
    view->loadTouchStripCurrentScene();

    {
        QMutexLocker lock(&m_viewsLock);
        m_viewLayout->addWidget(view);
        m_views.append(view);
    }
    if (!m_currentView)
        m_currentView = view;
    wireView(view);
    wireViewSound(view);
    // Keys made later by a grid change of the virtual device are wired the same way.
    const auto wireAll = [this](const QList<KXActionCanvasLabel *> &made) {
        for (KXActionCanvasLabel *key : made) {
            wireKey(key);
            wireKeySound(key);
            wireKeyLevels(key);
        }
    };
    wireAll(keys);
    if (VirtualTrevix *grid = view->virtualTrevix()) {
        connect(grid, &VirtualTrevix::sigConnectActionCanvasLabelSignal, this,
                [this, wireAll](const QList<KXActionCanvasLabel *> &made) {
                    wireAll(made);
                    emit sigConnectActionCanvasLabelSignal(made);
                });
    }

    emit sigConnectActionCanvasLabelSignal(keys);
    emit sigConnectTouchbarWidgetSignal(view->getTouchBarWidget());
    emit sigConnectTolvaneShowWidgetWidgetSignal(view->getTolvaneShowWidget());
    emit sigConnectActionLightKnobSignal(QList<QObject *>());
    return view;
}

void KXActionCanvasWidget::wireView(KXDeviceDisplayWidget *view)
{
    // A mode the device reports (a Lorva pad's display mode comes with the value 255).
    connect(this, &KXActionCanvasWidget::sigDeviceModeReport, view,
            [view](KXDeviceDisplayWidget *target, int code, int value) {
                if (target != view)
                    return;
                if (value == 255)
                    view->changeDisplayMode(code, 0xFF);
                else
                    view->changeMode(code);
            });
    connect(view, &KXDeviceDisplayWidget::sigPrintLog, this, &KXActionCanvasWidget::sigPrintLog);
    // Leaving key-image mode silences every sound player; the card screen switches scenes.
    connect(view, &KXDeviceDisplayWidget::sigStopAudioPlay, this, [this] { stopAudioPlay(QString()); });
    connectJorskSceneSwitch(view->getJorskShowWidget());
    connect(view, &KXDeviceDisplayWidget::sigSoftwareNotification, this,
            [this](const QPointer<KXDevice> &device, const QString &text) {
                if (m_currentView && m_currentView->getCurrentDevice().data() == device.data())
                    emit sigDeviceDisconnectNotification(device, text);
            });
    connect(view, &KXDeviceDisplayWidget::sigDeviceDisconnectNotification, this,
            &KXActionCanvasWidget::sigDeviceDisconnectNotification);
    connect(view, &KXDeviceDisplayWidget::sigWriteThreadHasStarted, this, &KXActionCanvasWidget::onUsbDeviceConnected);
    connect(view, &KXDeviceDisplayWidget::sigClosedHidDeviceConnection, this,
            &KXActionCanvasWidget::onUsbDeviceDisconnected);
    connect(view, &KXDeviceDisplayWidget::sigHandleKeyEvents, this,
            [this](const QPointer<KXDevice> &device, int code, int value) { handleKeyEvents(device.data(), code, value); });
    connect(view, &KXDeviceDisplayWidget::sigUpdateKeycapSkinWidget, this,
            &KXActionCanvasWidget::sigUpdateKeycapSkinWidget);
    connect(view, &KXDeviceDisplayWidget::sigVarnokProChangeControl, this,
            &KXActionCanvasWidget::sigVarnokProChangeControl);
    connect(view, &KXDeviceDisplayWidget::sigClearClickStateOfAllKeys, this, [this] {
        for (KXActionCanvasLabel *key : getAllActionCanvasLabel())
            key->changeToReleaseStyles();
    });
    // A key leaving the full-screen mode ends it for its own device only.
    const QPointer<KXDeviceDisplayWidget> guarded(view);
    connect(view, &KXDeviceDisplayWidget::sigExitFullScreenImageMode, this, [this, guarded] {
        if (guarded)
            m_fullScreenImageOwners.remove(
                fullScreenDeviceKey(guarded->getCurrentDeviceUUID(), guarded->getCurrentDeviceSerialNumber()));
    });
}

void KXActionCanvasWidget::wireKey(KXActionCanvasLabel *key)
{
    using Three = void (KXActionCanvasLabel::*)(const QString &, const QString &, const QString &);
    using Four = void (KXActionCanvasLabel::*)(const QString &, const QString &, int, const QString &);
    using CanvasThree = void (KXActionCanvasWidget::*)(const QString &, const QString &, const QString &);
    using CanvasFour = void (KXActionCanvasWidget::*)(const QString &, const QString &, int, const QString &);
    connect(key, static_cast<Three>(&KXActionCanvasLabel::sigSwitchProfile), this,
            static_cast<CanvasThree>(&KXActionCanvasWidget::sigSwitchProfile));
    connect(key, static_cast<Four>(&KXActionCanvasLabel::sigSwitchProfile), this,
            static_cast<CanvasFour>(&KXActionCanvasWidget::sigSwitchProfile));
    connect(key, &KXActionCanvasLabel::sigSwitchToDefaultProfile, this, &KXActionCanvasWidget::sigSwitchToDefaultProfile);
    connect(key, &KXActionCanvasLabel::sigSwitchToPreviousProfile, this,
            &KXActionCanvasWidget::sigSwitchToPreviousProfile);
    connect(key, &KXActionCanvasLabel::sigSwitchToNextProfile, this, &KXActionCanvasWidget::sigSwitchToNextProfile);
    connect(key, &KXActionCanvasLabel::sigUpdateActionProgressDisplay, this, &KXActionCanvasWidget::onBrightnessProgress);
    connect(key, &KXActionCanvasLabel::sigControllerChanged, this, &KXActionCanvasWidget::sigControllerChanged);
    connect(key, &KXActionCanvasLabel::sigPrintLog, this, &KXActionCanvasWidget::sigPrintLog);
    // The page keys of a view act on the view's own device.
    connect(key, &KXActionCanvasLabel::sigPreviousPage, this, [this, key] { gotoPreviousPage(key->getCurrentDevice()); });
    connect(key, &KXActionCanvasLabel::sigNextPage, this, [this, key] { gotoNextPage(key->getCurrentDevice()); });
    connect(key, &KXActionCanvasLabel::sigGotoPage, this, [this, key](int page) { gotoPage(key->getCurrentDevice(), page); });
}

void KXActionCanvasWidget::onBrightnessProgress(KXDevice *device)
{
    if (!device)
        return;
    const QString model = device->getCurrentDeviceUUID();
    Utilities::saveDeviceBrightness(model, device->getBrightness(), device->getSerialNumber());
    emit sigUpdateSettingBrightDisply(model, device->getSerialNumber());
    onUpdateActionProgressDisplay(device);
}

KXDeviceDisplayWidget *KXActionCanvasWidget::openConnectedDevice(const QString &modelKey, int vendorId, int productId,
                                                                 const QString &serialNumber, int usagePage, int usage,
                                                                 int reportId)
{
    KXDeviceDisplayWidget *view = getDeviceWidget(modelKey, serialNumber);
    if (!view)
        view = createDeviceWidget(modelKey, serialNumber);
    if (!view)
        return nullptr;
    if (!view->isDeviceOpen())
        view->openDevice(vendorId, productId, serialNumber, usagePage, usage, reportId);
    return view;
}

int KXActionCanvasWidget::openAllConnectedDevices()
{
    int opened = 0;
    for (const QJsonObject &info : KXDevice::getAllConnectedDevices()) {
        const int vendorId = info.value(QStringLiteral("VID")).toInt();
        const int productId = info.value(QStringLiteral("PID")).toInt();
        const QString model = DeviceDatasheet::getDeviceUUIDByVpid(quint32(vendorId), quint32(productId));
        if (model.isEmpty() || classifyModel(model).group == ViewGroup::Unsupported)
            continue;
        const QString serial = info.value(QStringLiteral("SerialNumber")).toString();
        if (openConnectedDevice(model, vendorId, productId, serial, info.value(QStringLiteral("UsagePage")).toInt(-1),
                                info.value(QStringLiteral("Usage")).toInt(-1), 0))
            ++opened;
    }
    return opened;
}

KXDeviceDisplayWidget *KXActionCanvasWidget::getDeviceWidget(KXDevice *device) const
{
    if (!device)
        return nullptr;
    QMutexLocker lock(&m_viewsLock);
    for (const QPointer<KXDeviceDisplayWidget> &view : m_views) {
        if (view && view->getCurrentDevice().data() == device)
            return view;
    }
    return nullptr;
}

KXDeviceDisplayWidget *KXActionCanvasWidget::getDeviceWidget(const QString &modelKey, const QString &serialNumber) const
{
    QMutexLocker lock(&m_viewsLock);
    for (const QPointer<KXDeviceDisplayWidget> &view : m_views) {
        if (view && view->getCurrentDeviceUUID() == modelKey && view->getCurrentDeviceSerialNumber() == serialNumber)
            return view;
    }
    return nullptr;
}

QList<KXDeviceDisplayWidget *> KXActionCanvasWidget::deviceWidgets() const
{
    QMutexLocker lock(&m_viewsLock);
    QList<KXDeviceDisplayWidget *> views;
    for (const QPointer<KXDeviceDisplayWidget> &view : m_views) {
        if (view)
            views.append(view);
    }
    return views;
}

void KXActionCanvasWidget::setCurrentDeviceWidget(KXDeviceDisplayWidget *view)
{
    m_currentView = view;
}

QList<HardwareEventKey *> KXActionCanvasWidget::getDeviceActionCanvasLabel(const QString &modelKey,
                                                                          const QString &serialNumber) const
{
    QList<HardwareEventKey *> keys;
    if (KXDeviceDisplayWidget *view = getDeviceWidget(modelKey, serialNumber)) {
        for (DeviceViewKey *key : view->deviceViewKeys()) {
            if (auto *eventKey = dynamic_cast<HardwareEventKey *>(key))
                keys.append(eventKey);
        }
    }
    return keys;
}

QList<KXActionCanvasLabel *> KXActionCanvasWidget::getAllActionCanvasLabel() const
{
    QList<KXActionCanvasLabel *> keys;
    for (KXDeviceDisplayWidget *view : deviceWidgets()) {
        for (DeviceViewKey *key : view->deviceViewKeys()) {
            if (auto *label = dynamic_cast<KXActionCanvasLabel *>(key))
                keys.append(label);
        }
    }
    return keys;
}


KXDeviceDisplayWidget *KXActionCanvasWidget::currentDeviceWidget() const
{
    return m_currentView.data();
}
