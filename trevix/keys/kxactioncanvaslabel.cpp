#include "keys/kxactioncanvaslabel.h"

#include <QFileInfo>
#include <QMovie>
#include <QThread>
#include <QVariant>

#include "actions/plugineventsender.h"
#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "keys/pagenumbersetting.h"
#include "keys/actionsecrets.h"
#include "keys/keyhost.h"
#include "kxlibrary/kxdevice.h"
#include "scenes/kxprofilemanager.h"

QImage KXActionCanvasLabel::warnImg;
QImage KXActionCanvasLabel::OKImg;

namespace {

const char *kKeepStyle = "jorskV2KeepStyle";
const char *kSelected = "jorskV2Selected";
const char *kSelectionScope = "jorskV2SelectionScope";

} // namespace

DeviceImageFrameCache::DeviceImageFrameCache(qint32 count)
    : frameCount(count > 0 ? count : 0)
{
    for (int i = 0; i < frameCount; ++i) {
        frameValues.append(0);
        frameImages.append(QByteArray());
    }
}

KXActionCanvasLabel::KXActionCanvasLabel(KXDevice *device, QWidget *parent)
    : QLabel(parent)
    , m_device(device)
{
    m_pageGotoChecked = PageNumberSetting::shownForCurrentDevice();
    if (warnImg.isNull())
        warnImg.load(QStringLiteral(":/images/568_1.png"));
    if (OKImg.isNull())
        OKImg.load(QStringLiteral(":/images/OK385_1.png"));

    setFocusPolicy(Qt::StrongFocus);
    setScaledContents(true);
    setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    setAcceptDrops(true);
    setFrameShape(QFrame::Box);

    changeToReleaseStyles();
    resetActionData(false);

    connect(this, &KXActionCanvasLabel::sigDeleteThisAction, this, &KXActionCanvasLabel::requestDeleteAction);
    connect(this, &KXActionCanvasLabel::sigTryToStopMotionGraphMovie, this,
            &KXActionCanvasLabel::tryToStopMotionGraphMovie);
    connect(this, &KXActionCanvasLabel::sigTryToStartMotionGraphMovie, this,
            &KXActionCanvasLabel::tryToStartMotionGraphMovie);
    m_motionEffectMovie = new QMovie(this);
    watchDevice();
    // Queued so that worker threads may ask for them; they run on the GUI thread.
    connect(this, &KXActionCanvasLabel::sigExecPerformAction, this, &KXActionCanvasLabel::performAction,
            Qt::QueuedConnection);
    connect(this, &KXActionCanvasLabel::sigWillAppear, this, &KXActionCanvasLabel::willAppear,
            Qt::QueuedConnection);
}

KXActionCanvasLabel::~KXActionCanvasLabel()
{
    stopAllRepeats();
    // Every run of the key is cancelled and joined, and what they told plug-ins goes out,
    // before the key is gone.
    shutdownMultiActions();
    tryToStopMotionGraphMovie();
    if (m_motionEffectMovie)
        m_motionEffectMovie->stop();
}

// ---- Binding and identity

void KXActionCanvasLabel::setCurrentDevice(KXDevice *device)
{
    stopAllRepeats();
    m_device = device;
    watchDevice();
}

KXDevice *KXActionCanvasLabel::getCurrentDevice() const
{
    return m_device.data();
}

QString KXActionCanvasLabel::getCurrentDeviceUUID() const
{
    if (m_device)
        return m_device->getCurrentDeviceUUID();
    return m_fallbackModelKey;
}

QString KXActionCanvasLabel::getSerialNumber() const
{
    if (m_device)
        return m_device->getSerialNumber();
    return m_fallbackSerialNumber;
}

void KXActionCanvasLabel::setFallbackDeviceIdentity(const QString &modelKey, const QString &serialNumber)
{
    m_fallbackModelKey = modelKey;
    m_fallbackSerialNumber = serialNumber;
}

QString KXActionCanvasLabel::deviceModelOrEmpty() const
{
    return getCurrentDeviceUUID();
}

KeyHost *KXActionCanvasLabel::keyHost() const
{
    if (!m_device)
        return nullptr;
    return dynamic_cast<KeyHost *>(m_device->parent());
}

int KXActionCanvasLabel::getCurrentPags() const
{
    const QJsonArray pages = KXProfileManager::instance()
                                 ->getProfilePages(m_mainProfileName, m_mainProfilePath)
                                 .value(QStringLiteral("Pages"))
                                 .toArray();
    int position = -1;
    for (int i = 0; i < pages.size(); ++i)
        if (pages.at(i).toString() == m_profileName)
            position = i + 1;
    return position;
}

void KXActionCanvasLabel::setController(const QString &controller)
{
    m_controller = controller;
    changeStyles(false);
}

ActionData KXActionCanvasLabel::actionSnapshot() const
{
    std::lock_guard<std::mutex> lock(m_actionMutex);
    return m_action;
}

bool KXActionCanvasLabel::onOwnThread() const
{
    return QThread::currentThread() == thread();
}

void KXActionCanvasLabel::changeAction(const std::function<void(ActionData &)> &change)
{
    std::lock_guard<std::mutex> lock(m_actionMutex);
    change(m_action);
}

void KXActionCanvasLabel::storeAction()
{
    KXProfileManager::instance()->onInsertAction(m_profileName, m_profilePath,
                                                 ActionSecrets::sealedForStorage(m_action));
}

void KXActionCanvasLabel::setFileInformation(const QFileInfo &info)
{
    FileInformation information;
    information.baseName = info.baseName();
    information.displayName = info.fileName();
    information.sourcePath = info.filePath();
    information.path = info.filePath();
    information.targetPath = info.canonicalFilePath();
    information.folder = info.absolutePath();
    information.icon = Utilities::getApplicationIcon(information.targetPath);
    m_fileInformation = information;
}

FileInformation KXActionCanvasLabel::getFileInformation(const QString &path) const
{
    return FileInformation::getFileInformation(path);
}

// ---- Position

void KXActionCanvasLabel::setProfileStorageCoordinates(const QString &coordinates)
{
    m_storageCoordinates = coordinates;
    if (!coordinates.isEmpty())
        changeAction([&](ActionData &action) { action.coordinates = coordinates; });
}

void KXActionCanvasLabel::setTouchbarItemOrder(int order)
{
    m_touchbarItemOrder = order;
    const QString list = m_action.coordinates.section(QLatin1Char(','), 0, 0);
    if (!list.startsWith(QLatin1String("touchbar")) || !list.endsWith(QLatin1String("Subitems")))
        return;
    const QString coordinates = QStringLiteral("%1,%2").arg(list).arg(order);
    changeAction([&](ActionData &action) { action.coordinates = coordinates; });
    m_storageCoordinates = coordinates;
}

// ---- Styles

void KXActionCanvasLabel::changeStyles(bool clicked)
{
    // The canvas's style sheets per controller kind are applied by the canvas editing code;
    // the plain key only marks its state for style sheets that select on it.
    setProperty("clicked", clicked);
}

void KXActionCanvasLabel::changeToReleaseStyles()
{
    if (property(kKeepStyle).toBool()) {
        setProperty(kSelected, false);
        m_clickStyles = false;
        update();
        return;
    }
    changeStyles(false);
    m_clickStyles = false;
}

void KXActionCanvasLabel::changeToClickStyles()
{
    if (!property(kKeepStyle).toBool()) {
        changeStyles(true);
        m_clickStyles = true;
        return;
    }
    QObject *scope = parent();
    while (scope && !scope->property(kSelectionScope).toBool())
        scope = scope->parent();
    if (scope) {
        const auto keys = scope->findChildren<KXActionCanvasLabel *>();
        for (KXActionCanvasLabel *key : keys)
            if (key != this && key->property(kKeepStyle).toBool() && key->m_clickStyles)
                key->changeToReleaseStyles();
    }
    setProperty(kSelected, true);
    m_clickStyles = true;
    update();
}

// ---- Lifecycle

void KXActionCanvasLabel::resetActionData(bool)
{
    {
        std::unique_lock<std::shared_mutex> lock(m_tmpDataLock);
        m_itemTmpImages.clear();
    }
    if (m_controller == QLatin1String("btn"))
        return; // card buttons keep their action

    m_selectedItem = -1;
    m_propertyInspectorContext.clear();
    setTmpDisplayImageData(QByteArray());
    m_target = 0;

    const QPoint position = Utilities::getCoordinatesByLocation(deviceModelOrEmpty(), m_location);
    m_column = position.x();
    m_row = position.y();

    ActionData empty(m_column, m_row, QString(), QJsonArray(), QString(), QString(), QString(), 0, QJsonArray(),
                     QJsonArray(), true, false, QString(), QString(), false, true, true);
    if (!m_storageCoordinates.isEmpty())
        empty.coordinates = m_storageCoordinates;
    QJsonObject state = StatesData::defaultState().toJsonObject();
    state.insert(QStringLiteral("FontSize"), 8); // a number here; the scene store writes text
    empty.States = QJsonArray{state};
    changeAction([&](ActionData &action) { action = empty; });

    m_tmpDisplayString.clear();
    tryToStartMotionGraphMovie();

    m_pluginFilePath.clear();
    m_fileInformation = FileInformation();
    if (!pixmap().isNull())
        clear();
    if (m_carouselTimer) {
        m_carouselTimer->stop();
        delete m_carouselTimer;
        m_carouselTimer = nullptr;
    }
    markDeviceImageDirty();
}

bool KXActionCanvasLabel::showQueryDeleteActionDialog()
{
    // The canvas editing code asks the user; a key on its own deletes without asking.
    return true;
}

void KXActionCanvasLabel::requestDeleteAction()
{
    if (m_largeButton)
        return;
    if (Utilities::getShowQueryDeleteActionDialogFlag() && !showQueryDeleteActionDialog())
        return;
    tryToStopMotionGraphMovie();
    deleteAction();
}

void KXActionCanvasLabel::deleteAction()
{
    if (!haveAction())
        return;
    stopMultiThreadControlList();
    willDisappear();
    removeCustomImages();
    const QString coordinates = m_action.coordinates;
    resetActionData(false);
    KXProfileManager::instance()->onRemoveActionByCoordinates(m_profileName, m_profilePath, coordinates);
    updateThisPixmap();
    sendThisPixmap();
}

void KXActionCanvasLabel::tryToStopMotionGraphMovie()
{
    QMutexLocker lock(&m_imageMutex);
    if (m_motionFrameTimer) {
        QTimer *timer = m_motionFrameTimer.data();
        lock.unlock();
        timer->stop();
        lock.relock();
        delete m_motionFrameTimer.data();
        m_motionFrameTimer.clear();
    }
    if (m_motionMovie) {
        QMovie *movie = m_motionMovie.data();
        lock.unlock();
        movie->stop();
        lock.relock();
        delete m_motionMovie.data();
        m_motionMovie.clear();
    }
    m_motionFrameIndex = -2;
    m_tmpMotionGraphImage = QImage();
    m_frameCache = DeviceImageFrameCache();
    m_frameCountdown = -2;
    m_singleFrameSent = false;
    m_animationFile.reset();
}

DeviceImageFrameCache KXActionCanvasLabel::frameCache() const
{
    QMutexLocker lock(&m_imageMutex);
    return m_frameCache;
}

void KXActionCanvasLabel::setFrameCache(const DeviceImageFrameCache &cache)
{
    QMutexLocker lock(&m_imageMutex);
    m_frameCache = cache;
}
