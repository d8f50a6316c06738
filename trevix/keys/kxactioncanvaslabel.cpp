/*
 * Sets up and tears down a key widget, binds it to a device and a scene, switches its selected
 * look and empties it, with plain accessors for the rest. Changes to the action record go through
 * changeAction, while storing it is a separate step: canStoreChange asks beforehand, storeAction
 * writes, and tellChangeRefused reports a refusal from either. Device identity comes from the
 * controller when there is one and from the fallback identity otherwise; column and row are
 * derived from it and the location. Controller, scene name and path, and location therefore need
 * to be set before anything that resets, places or stores the key.
 */
#include "keys/kxactioncanvaslabel.h"

#include "keys/keyactionsettings.h"
#include "keys/keydeviceoutput.h"
#include "keys/keyimagecomposer.h"
#include "keys/kxactioncanvaslabel_p.h"

#include <QDebug>
#include <QFileInfo>
#include <QMessageBox>
#include <QThread>
#include <QVariant>

#include "actions/plugineventsender.h"
#include "common/languageutilities.h"
#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "keys/pagenumbersetting.h"
#include "keys/actionsecrets.h"
#include "keys/keyhost.h"
#include "devicecontrol/devicecontroller.h"
#include "edition/kxcoreconfiguration.h"
#include "kxlibrary/custommessagebox.h"
#include "scenes/kxprofilemanager.h"

QImage KXActionCanvasLabel::warnImg;
QImage KXActionCanvasLabel::OKImg;

namespace {

// Dynamic property names, matched as text, so they must equal the strings used wherever else these
// properties are set or read. Here the first and third are only read and kSelected is only
// written; a property that was never set reads as false.
const char *kKeepStyle = "jorskV2KeepStyle";
const char *kSelected = "jorskV2Selected";
const char *kSelectionScope = "jorskV2SelectionScope";

} // namespace

// Keeps both lists exactly frameCount long, so an index from 0 to frameCount - 1 is valid in
// either. A count of 3 gives three zeros and three empty arrays; 0 or -1 gives frameCount 0 and
// empty lists.
DeviceImageFrameCache::DeviceImageFrameCache(qint32 count)
    : frameCount(count > 0 ? count : 0)
{
    for (int i = 0; i < frameCount; ++i) {
        frameValues.append(0);
        frameImages.append(QByteArray());
    }
}

KXActionCanvasLabelPrivate::KXActionCanvasLabelPrivate() = default;

KXActionCanvasLabelPrivate::~KXActionCanvasLabelPrivate() = default;

KeyModel &KXActionCanvasLabel::model() const
{
    return d->model;
}

KXActionCanvasLabel::KXActionCanvasLabel(DeviceController *controller, QWidget *parent)
    : QLabel(parent)
    , d(std::make_unique<KXActionCanvasLabelPrivate>())
{
    // The controller comes first because resetActionData below asks for the model key to work out
    // the key's column and row.
    d->model.output().setController(controller);
    d->model.settings().setPageGotoChecked(PageNumberSetting::shownForCurrentDevice());
    d->model.settings().setTitleStyleHooks({[this] { return getTitleBoldState(-1, -2); },
                                             [this] { return getTitleItalicState(-1, -2); },
                                             [this] { notifyStoreRefresh(); }});
    // The two mark pictures are static, so the first key loads them for every key. If a load fails
    // the image stays null and the next key constructed tries again.
    if (warnImg.isNull())
        warnImg.load(QStringLiteral(":/images/568_1.png"));
    if (OKImg.isNull())
        OKImg.load(QStringLiteral(":/images/OK385_1.png"));

    setFocusPolicy(Qt::StrongFocus);
    // The paint handler draws the style sheet's background from a kept picture.
    setAttribute(Qt::WA_NoSystemBackground);
    setScaledContents(true);
    setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    setAcceptDrops(true);
    setFrameShape(QFrame::Box);

    // changeStyles and tryToStartMotionGraphMovie are virtual, but during construction the calls
    // reach this class's versions, because a subclass's part does not exist yet. A subclass that
    // needs its own look must apply it in its own constructor.
    changeToReleaseStyles();
    resetActionData(false);

    // These connections are automatic: emitted on the key's own thread the slot runs before emit
    // returns, emitted on another thread it is queued to the key's thread.
    connect(this, &KXActionCanvasLabel::sigDeleteThisAction, this, &KXActionCanvasLabel::requestDeleteAction);
    connect(this, &KXActionCanvasLabel::sigTryToStopMotionGraphMovie, this,
            &KXActionCanvasLabel::tryToStopMotionGraphMovie);
    connect(this, &KXActionCanvasLabel::sigTryToStartMotionGraphMovie, this,
            &KXActionCanvasLabel::tryToStartMotionGraphMovie);
    d->model.image().createEffectMovie(this);
    watchDevice();
    // Queued so that worker threads may ask for them; they run on the GUI thread.
    connect(this, &KXActionCanvasLabel::sigExecPerformAction, this, &KXActionCanvasLabel::performAction,
            Qt::QueuedConnection);
    connect(this, &KXActionCanvasLabel::sigWillAppear, this, &KXActionCanvasLabel::willAppear,
            Qt::QueuedConnection);
}

// Defined here, where KXActionCanvasLabelPrivate is complete, because the unique_ptr needs the
// full type to delete it. The private state is destroyed only after this body ends, so each of the
// stops below can still use it.
KXActionCanvasLabel::~KXActionCanvasLabel()
{
    stopAllRepeats();
    // Every run of the key is cancelled and joined, and what they told plug-ins goes out,
    // before the key is gone.
    shutdownMultiActions();
    tryToStopMotionGraphMovie();
    d->model.image().stopPressEffect();
}

// ---- Binding and identity

void KXActionCanvasLabel::setCurrentDevice(DeviceController *controller)
{
    // Repeats end while the old controller is still set, so a held key does not carry on repeating
    // into the new device.
    stopAllRepeats();
    d->model.output().setController(controller);
    watchDevice();
}

DeviceController *KXActionCanvasLabel::getCurrentDevice() const
{
    return d->model.output().controller();
}

QString KXActionCanvasLabel::getCurrentDeviceUUID() const
{
    if (d->model.output().controller())
        return d->model.output().controller()->modelKey();
    return d->fallbackModelKey;
}

QString KXActionCanvasLabel::getSerialNumber() const
{
    if (d->model.output().controller())
        return d->model.output().controller()->serialNumber();
    return d->fallbackSerialNumber;
}

void KXActionCanvasLabel::setFallbackDeviceIdentity(const QString &modelKey, const QString &serialNumber)
{
    d->fallbackModelKey = modelKey;
    d->fallbackSerialNumber = serialNumber;
}

QString KXActionCanvasLabel::deviceModelOrEmpty() const
{
    return getCurrentDeviceUUID();
}

// Null in two cases: the key has no controller, or the controller's owner is not a KeyHost.
// Callers must test the result.
KeyHost *KXActionCanvasLabel::keyHost() const
{
    if (!d->model.output().controller())
        return nullptr;
    return dynamic_cast<KeyHost *>(d->model.output().controller()->deviceOwner());
}

int KXActionCanvasLabel::getCurrentPags() const
{
    const QJsonArray pages = KXProfileManager::instance()
                                 ->getProfilePages(d->mainProfileName, d->mainProfilePath)
                                 .value(QStringLiteral("Pages"))
                                 .toArray();
    // The loop runs to the end, so a scene listed twice gives its last position: with pages a, b,
    // a the scene "a" gives 3. A missing page list reads as an empty array and leaves -1.
    int position = -1;
    for (int i = 0; i < pages.size(); ++i)
        if (pages.at(i).toString() == d->profileName)
            position = i + 1;
    return position;
}

void KXActionCanvasLabel::setController(const QString &controller)
{
    {
        const std::lock_guard<std::mutex> lock(d->controllerLock);
        d->controller = controller;
    }
    // Called after the lock is released: std::mutex is not recursive, so a getController call made
    // while restyling would otherwise deadlock.
    changeStyles(false);
}

bool KXActionCanvasLabel::onOwnThread() const
{
    return QThread::currentThread() == thread();
}

void KXActionCanvasLabel::changeAction(const std::function<void(ActionData &)> &change)
{
    d->model.settings().change(change);
}

void KXActionCanvasLabel::storeAction()
{
    // A slot of the action-trigger editor has no place in the scene: its record lives in the
    // edited key's "Actions", which the editor writes.
    if (d->triggerSlot != -1)
        return;
    const bool stored = KXProfileManager::instance()->onInsertAction(
        d->profileName, d->profilePath, ActionSecrets::sealedForStorage(d->model.settings().action()));
    // A key of no scene at all (an editor's preview) has nothing to store into.
    if (stored || (d->profileName.isEmpty() && d->profilePath.isEmpty())) {
        d->toldStoreRefused = false;
    } else if (!d->toldStoreRefused) {
        // Set before the notice is given, so another refused store during the notice stays quiet.
        d->toldStoreRefused = true;
        tellChangeRefused();
    }
}

bool KXActionCanvasLabel::canStoreChange()
{
    // Trigger slots are stored by their editor, scene buttons in the device's button scene; a
    // key of no scene at all has nothing to store into.
    if (d->triggerSlot != -1 || d->controller == QLatin1String("btn") || (d->profileName.isEmpty() && d->profilePath.isEmpty()))
        return true;
    // Works on a copy: the check must see the key's current controller kind, but the key's own
    // record is left as it is.
    ActionData record = d->model.settings().action();
    record.Controller = d->controller;
    if (KXProfileManager::instance()->canStoreAction(d->profileName, d->profilePath, record))
        return true;
    qWarning().noquote() << "A change of the key was refused: no scene is loaded at" << d->profilePath;
    // Unlike storeAction, this path does not consult toldStoreRefused, so each refused attempt
    // tells the user again.
    tellChangeRefused();
    return false;
}

// Tries three outlets in order and uses the first available: the refusalNotice hook, then a
// registered answerer, then a real message box.
void KXActionCanvasLabel::tellChangeRefused()
{
    const QString text = LanguageUtilities::text(
        "KeyChangeNotStored", QStringLiteral("此更改无法保存：此按键所在的场景未加载。按键保持原样。"));
    if (interactionHooks().refusalNotice()) {
        interactionHooks().refusalNotice()(text);
        return;
    }
    CustomMessageBox::Request request;
    request.kind = CustomMessageBox::Kind::Warning;
    request.texts = LanguageUtilities::instance();
    request.parent = window();
    request.title = KXCoreConfiguration::getSoftwareName();
    request.text = text;
    if (CustomMessageBox::hasAnswerer()) {
        CustomMessageBox::show(request);
        return;
    }
    // Not modal: the refusal may come in the middle of a drop or a plug-in's change.
    QMessageBox *box = CustomMessageBox::createBox(request);
    // open() returns at once, so nothing here could delete the box later; it has to delete itself
    // when closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void KXActionCanvasLabel::setFileInformation(const QFileInfo &info)
{
    FileInformation information;
    // baseName stops at the first dot while fileName keeps everything: "setup.1.2.exe" gives
    // "setup" and "setup.1.2.exe".
    information.baseName = info.baseName();
    information.displayName = info.fileName();
    information.sourcePath = info.filePath();
    information.path = info.filePath();
    // Resolves symbolic links, so a link keeps its own path in sourcePath and path while
    // targetPath names the real file, from which the icon is taken. For a file that does not exist
    // canonicalFilePath is empty.
    information.targetPath = info.canonicalFilePath();
    information.folder = info.absolutePath();
    information.icon = Utilities::getApplicationIcon(information.targetPath);
    d->fileInformation = information;
}

FileInformation KXActionCanvasLabel::getFileInformation(const QString &path) const
{
    return FileInformation::getFileInformation(path);
}

// ---- Position

void KXActionCanvasLabel::setProfileStorageCoordinates(const QString &coordinates)
{
    // Remembered apart from the record because resetActionData builds a new record and puts these
    // coordinates back into it. An empty string clears only the remembered value; the record keeps
    // its coordinates.
    d->storageCoordinates = coordinates;
    if (!coordinates.isEmpty())
        changeAction([&](ActionData &action) { action.coordinates = coordinates; });
}

// Rewrites the part after the comma: "touchbarSubitems,2" with order 5 becomes
// "touchbarSubitems,5". If the part before the comma does not start with "touchbar" and end with
// "Subitems", the order is remembered but the coordinates stay unchanged.
void KXActionCanvasLabel::setTouchbarItemOrder(int order)
{
    d->touchbarItemOrder = order;
    const QString list = d->model.settings().action().coordinates.section(QLatin1Char(','), 0, 0);
    if (!list.startsWith(QLatin1String("touchbar")) || !list.endsWith(QLatin1String("Subitems")))
        return;
    const QString coordinates = QStringLiteral("%1,%2").arg(list).arg(order);
    changeAction([&](ActionData &action) { action.coordinates = coordinates; });
    // Kept equal to the record's coordinates, or the next resetActionData would bring the old
    // order back.
    d->storageCoordinates = coordinates;
}

// ---- Styles

void KXActionCanvasLabel::changeToReleaseStyles()
{
    // A key with the keep-style property never goes through changeStyles here: its selection is
    // just a property and a repaint.
    if (property(kKeepStyle).toBool()) {
        setProperty(kSelected, false);
        d->clickStyles = false;
        update();
        return;
    }
    changeStyles(false);
    d->clickStyles = false;
}

// Without the keep-style property only this key changes, and releasing the previously selected one
// is up to the caller. With it, the key first releases the other selected keep-style keys in its
// scope, so one stays selected there.
void KXActionCanvasLabel::changeToClickStyles()
{
    if (!property(kKeepStyle).toBool()) {
        changeStyles(true);
        d->clickStyles = true;
        return;
    }
    // Climbs to the nearest ancestor marked as a selection scope. With none, scope ends as null
    // and no other key is released.
    QObject *scope = parent();
    while (scope && !scope->property(kSelectionScope).toBool())
        scope = scope->parent();
    if (scope) {
        // The search is recursive and finds this key too, hence the test against this in the loop.
        const auto keys = scope->findChildren<KXActionCanvasLabel *>();
        for (KXActionCanvasLabel *key : keys)
            if (key != this && key->property(kKeepStyle).toBool() && key->d->clickStyles)
                key->changeToReleaseStyles();
    }
    setProperty(kSelected, true);
    d->clickStyles = true;
    update();
}

// ---- Lifecycle

void KXActionCanvasLabel::resetActionData(bool)
{
    // Comes before the early return, so card buttons lose their item images as well, though they
    // keep the action.
    d->model.image().clearItemImages();
    if (d->controller == QLatin1String("btn"))
        return; // card buttons keep their action

    d->model.settings().selectOwnSettings();
    d->propertyInspectorContext.clear();
    d->model.image().clearTemporaryDisplay();

    // Must precede the construction of the empty record, which copies the column and row.
    takeKeyTablePosition();

    ActionData empty(d->column, d->row, QString(), QJsonArray(), QString(), QString(), QString(), 0, QJsonArray(),
                     QJsonArray(), true, false, QString(), QString(), false, true, true);
    if (!d->storageCoordinates.isEmpty())
        empty.coordinates = d->storageCoordinates;
    QJsonObject state = StatesData::defaultState().toJsonObject();
    state.insert(QStringLiteral("FontSize"), 8); // a number here; the scene store writes text
    empty.States = QJsonArray{state};
    // The whole record is replaced in one change, so a snapshot reader gets either the old action
    // or the empty one, never a mixture.
    changeAction([&](ActionData &action) { action = empty; });

    // Follows the replacement so that the start works from the empty state, not from the old
    // action's picture.
    tryToStartMotionGraphMovie();

    d->pluginFilePath.clear();
    d->fileInformation = FileInformation();
    if (!pixmap().isNull())
        clear();
    // What shows this key's picture elsewhere (a knob's circle) goes plain with it.
    emit sigActionPictureChanged(QImage());
    stopCarouselTimer();
    markDeviceImageDirty();
}

void KXActionCanvasLabel::tryToStopMotionGraphMovie()
{
    d->model.image().stopAnimation();
}

// ---- Accessors of the key's parts

QString KXActionCanvasLabel::getThisSerialNumber() const
{
    // Kept apart from getSerialNumber, which asks the controller or the fallback identity and
    // never reads this value.
    return d->thisSerialNumber;
}

void KXActionCanvasLabel::setThisSerialNumber(const QString &serialNumber)
{
    d->thisSerialNumber = serialNumber;
}

// Name and path together address the scene. storeAction and canStoreChange treat the key as having
// no scene only when both are empty, so set them as a pair.
void KXActionCanvasLabel::setCurrentProfileName(const QString &name)
{
    d->profileName = name;
}

QString KXActionCanvasLabel::getCurrentProfileName() const
{
    return d->profileName;
}

void KXActionCanvasLabel::setCurrentProfilePath(const QString &path)
{
    d->profilePath = path;
}

QString KXActionCanvasLabel::getCurrentProfilePath() const
{
    return d->profilePath;
}

void KXActionCanvasLabel::setCurrentMainProfileName(const QString &name)
{
    d->mainProfileName = name;
}

QString KXActionCanvasLabel::getCurrentMainProfileName() const
{
    return d->mainProfileName;
}

void KXActionCanvasLabel::setCurrentMainProfilePath(const QString &path)
{
    d->mainProfilePath = path;
}

QString KXActionCanvasLabel::getCurrentMainProfilePath() const
{
    return d->mainProfilePath;
}

QString KXActionCanvasLabel::getController() const
{
    // The copy is made under the lock setController writes under, so a caller on another thread
    // cannot read a string in the middle of being assigned.
    const std::lock_guard<std::mutex> lock(d->controllerLock);
    return d->controller;
}

void KXActionCanvasLabel::setSrcController(const QString &controller)
{
    d->srcController = controller;
}

QString KXActionCanvasLabel::getSrcController() const
{
    return d->srcController;
}

void KXActionCanvasLabel::setPluginFilePath(const QString &path)
{
    d->pluginFilePath = path;
}

QString KXActionCanvasLabel::getPluginFilePath() const
{
    return d->pluginFilePath;
}

void KXActionCanvasLabel::setFileInformation(const FileInformation &information)
{
    d->fileInformation = information;
}

FileInformation KXActionCanvasLabel::getFileInformation() const
{
    return d->fileInformation;
}

void KXActionCanvasLabel::setKnobLabelisMask(bool mask)
{
    d->knobLabelIsMask = mask;
}

bool KXActionCanvasLabel::isLargeButton() const
{
    return d->largeButton;
}

void KXActionCanvasLabel::setLargeButton(bool large)
{
    d->largeButton = large;
}

void KXActionCanvasLabel::setLocation(int location)
{
    d->location = location;
    // getLocation reads this atomic copy, while takeKeyTablePosition uses the plain one, so both
    // must be written together. Column and row do not follow until takeKeyTablePosition runs.
    d->publishedLocation.store(location);
}

int KXActionCanvasLabel::getLocation() const
{
    return d->publishedLocation.load();
}

void KXActionCanvasLabel::setOwnPosition(int column, int row)
{
    // Once set, this position wins over the model's key table in takeKeyTablePosition, whatever
    // the location is.
    d->ownPosition = QPoint(column, row);
    d->column = column;
    d->row = row;
}

void KXActionCanvasLabel::takeKeyTablePosition()
{
    const QPoint position = d->ownPosition ? *d->ownPosition
                                           : Utilities::getCoordinatesByLocation(deviceModelOrEmpty(), d->location);
    d->column = position.x();
    d->row = position.y();
}

// Holds only until takeKeyTablePosition runs again: after setOwnPosition(2, 1) and setColumn(4),
// getColumn gives 4, and after resetActionData on a key that is no card button it gives 2. The
// same goes for setRow.
void KXActionCanvasLabel::setColumn(int column)
{
    d->column = column;
}

int KXActionCanvasLabel::getColumn() const
{
    return d->column;
}

void KXActionCanvasLabel::setRow(int row)
{
    d->row = row;
}

int KXActionCanvasLabel::getRow() const
{
    return d->row;
}

QString KXActionCanvasLabel::profileStorageCoordinates() const
{
    return d->storageCoordinates;
}

int KXActionCanvasLabel::touchbarItemOrder() const
{
    return d->touchbarItemOrder;
}

void KXActionCanvasLabel::setIsTouchbarItem(bool item)
{
    d->isTouchbarItem = item;
}

bool KXActionCanvasLabel::isTouchbarItem() const
{
    return d->isTouchbarItem;
}

// Any value but -1 also turns off storing in the scene: storeAction then returns without writing
// and canStoreChange always agrees.
void KXActionCanvasLabel::setTriggerSlotNumber(int slot)
{
    d->triggerSlot = slot;
}

int KXActionCanvasLabel::triggerSlotNumber() const
{
    return d->triggerSlot;
}

void KXActionCanvasLabel::setGreyLocked(bool locked)
{
    d->model.settings().setGreyLocked(locked);
}

bool KXActionCanvasLabel::isOnClickStyles() const
{
    return d->clickStyles;
}

// Empty after resetActionData has emptied the key, until a context is set again.
QString KXActionCanvasLabel::getPropertyInspectorContext() const
{
    return d->propertyInspectorContext;
}

void KXActionCanvasLabel::setManagementWidget(QWidget *widget)
{
    d->managementWidget = widget;
}

QWidget *KXActionCanvasLabel::managementWidget() const
{
    return d->managementWidget;
}
