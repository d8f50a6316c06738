// The main window's signal map: every connection wired here, its signal sent on the real
// pane, and what the receiver shows afterwards; connections whose receiver keeps no visible state are
// checked by taking their connection back (a disconnect finds exactly that sender, signal,
// receiver and slot, or fails).
#include "mainwindowfixture.h"

#include "account/kxglobalsettingsmanager.h"
#include "account/kxuser.h"
#include "appearance/kxiconlibrary.h"
#include "appearance/kxiconlibrarycategory.h"
#include "actionlist/kxactiontreewidget.h"
#include "actionlist/kxsearchwidget.h"
#include "canvas/kxactioncanvaswidget.h"
#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "capture/kxuploaddialog.h"
#include "devicebar/kxdebugger.h"
#include "controls/kxradiobutton.h"
#include "devicebar/kxdeviceconnectlabel.h"
#include "devicebar/kxdeviceconnectlistwidget.h"
#include "devicebar/kxdeviceprofilemanagewidget.h"
#include "deviceview/kxlightknolabel.h"
#include "inputwidgets/kxactionpropertyinspectorlabel.h"
#include "inputwidgets/kxbaseselectbutton.h"
#include "kxlibrary/kxcontroller.h"
#include "devicecontrol/devicecontroller.h"
#include "kxlibrary/kxdevice.h"
#include "inspector/kxpropertyinspectorwidget.h"
#include "model/actiondata.h"
#include "model/sceneswitchrequests.h"
#include "mainwindow/kxnotificationwidget.h"
#include "mainwindow/kxtoolbarwidget.h"
#include "multiaction/kxmultiactionconfigwidget.h"
#include "pluginmanager/plugindata.h"
#include "scenes/kxprofilemanager.h"
#include "settings/kxsetting.h"
#include "storewindow/kxdownloadprogresswidget.h"
#include "storewindow/kxstore.h"
#include "rawzip.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QTemporaryDir>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// Builds a table of named checks for the main window's wiring and runs it row by row against one
// window; separate tests then follow scene switches from request to selection. A check gets the
// window, sends a signal or takes a connection back, and answers true or false. The rows share
// that window as well as process-wide state such as the current device and the scene store, so the
// order counts: a connection taken back stays gone for the rows after it. Work that finishes later
// is awaited in the event loop, for ten seconds at most.
constexpr int kConnectionWaitMs = 10000;

// A connected device as the chooser sees it: a model key and a serial number.
class NamedObject : public KXDevice
{
public:
    // The model key goes into the base class through setCurrentDeviceUUID, while the serial number
    // is kept here, because getSerialNumber is overridden to answer from this object.
    NamedObject(const QString &model, const QString &serial) : m_serial(serial) { setCurrentDeviceUUID(model); }
    QString getSerialNumber() const override { return m_serial; }

private:
    QString m_serial;
};

// A device as the windows hold it: its controller, which owns the device object.
class NamedDevice : public DeviceController
{
public:
    // The device object is created inside the shared pointer handed to the base class, so a
    // NamedDevice can live on the stack and the caller has nothing else to free.
    NamedDevice(const QString &model, const QString &serial)
        : DeviceController(QSharedPointer<KXDevice>(new NamedObject(model, serial)))
    {
    }
};

// One row of the table: a sentence that says what should happen and the check that proves it.
struct Connection
{
    // Points at a string literal, which lives as long as the program, so rows can be copied
    // without copying the text.
    const char *behaviour;
    // Answers true when the wiring works. False can also mean that the preparation failed, for
    // instance when a temporary file could not be opened. The window is borrowed and must not be
    // deleted by a check.
    std::function<bool(Trevix *)> reaches;
};

// Fills in the folder name and path and leaves the other fields at their defaults. Nothing is
// created on disk or in the store: scene("Gone") merely carries the name "Gone" and the path
// "/scenes/Gone".
ProfileInformation scene(const QString &folderName)
{
    ProfileInformation profile;
    profile.folderName = folderName;
    profile.folderPath = QStringLiteral("/scenes/") + folderName;
    return profile;
}

// Sends a signal and tells whether the spy on the receiver's side saw it with these arguments.
bool forwarded(QSignalSpy &spy, const QVariantList &arguments)
{
    // Exactly one emission is required, so a signal relayed twice fails even if its arguments are
    // right. The count is tested first because first() must not be called on an empty spy. The
    // arguments have to match in number, order and value.
    return spy.count() == 1 && spy.first() == arguments;
}

// The rows capture nothing from here and get the window when they are called, so the list can be
// built without one. When adding a row that sends a signal, place it before any row that takes the
// same connection back.
QList<Connection> connectionsOfTheWindow()
{
    using S = KXSetting;
    using C = KXActionCanvasWidget;
    using B = KXDeviceProfileManageWidget;
    using P = KXPluginServer;
    return {
        {"the settings window's restart and data reset reach the window", [](Trevix *w) {
             // disconnect answers true only if it removed something. The && stops at the first
             // connection that is not found, and the ones after it then stay in place.
             return QObject::disconnect(w->settingWindow(), &S::sigRestartApplication, w, &Trevix::onRestartApplication)
                 && QObject::disconnect(w->settingWindow(), &S::sigResetApplicationData, w, &Trevix::onResetApplicationData);
         }},
        {"a new scene asked by the settings window or the scene bar goes straight to the window", [](Trevix *w) {
             // Both senders are expected to be wired to the same slot of the window, without a
             // detour of the bar's request through the settings window.
             return QObject::disconnect(w->settingWindow(), &S::sigCreateProfile, w, &Trevix::onCreateProfile)
                 && QObject::disconnect(w->sceneBar(), &B::sigCreateProfile, w, &Trevix::onCreateProfile)
                 && !QObject::disconnect(w->sceneBar(), &B::sigCreateProfile, nullptr, nullptr);
         }},
        {"a renamed or rebound scene reaches the bar, the settings window and its manifest", [](Trevix *w) {
             // The scene is created in the real store, since the check later looks for the new
             // name in the store's manifest and not just in the widgets.
             KXProfileManager *store = KXProfileManager::instance();
             const ProfileData made = store->createProfile(QStringLiteral("Tazmer"), QStringLiteral("RN-0001"));
             // Same folder, path, model and serial number as the stored scene, with a new name.
             // The folder name is what identifies the scene in the lookups below; the display name
             // changes twice.
             ProfileInformation renamed(made.folderName, made.folderPath, made.DeviceUUID, QStringLiteral("Renamed"),
                                        QString(), made.DeviceSerialNumber);
             // The current device and serial number are process-wide. They are set before the bar
             // is filled so that store, bar and signals all speak of the same device.
             Utilities::saveCurrentDevice(QStringLiteral("Tazmer"));
             Utilities::saveCurrentSerialNumber(QStringLiteral("RN-0001"));
             w->sceneBar()->initProfileWidgetDisplay(QStringLiteral("Tazmer"));
             // Looks the button up again at each call and keeps no pointer, so the check still
             // works if the bar replaces its buttons in answer to a signal. Gives null when no
             // button stands for the scene.
             auto buttonOf = [w, &made]() -> KXRadioButton * {
                 for (KXRadioButton *button : w->sceneBar()->sceneButtons())
                     if (w->sceneBar()->profileOf(button).folderName == made.folderName)
                         return button;
                 return nullptr;
             };
             // Without a button to start from, the calls through buttonOf() below would go through
             // a null pointer, so the row fails here.
             if (!buttonOf())
                 return false;
             emit w->settingWindow()->sigRenameProfile(renamed);
             bool stored = false;
             // The manifest is read after the signal. The flag gathers over the model's scenes,
             // and folder name and new name must be found in the same entry; another scene called
             // "Renamed" does not count.
             for (const ProfileInformation &listed : store->getManifestProfileNameList().value(QStringLiteral("Tazmer")))
                 stored = stored || (listed.folderName == made.folderName && listed.Name == QLatin1String("Renamed"));
             const bool shown = buttonOf()->text() == QLatin1String("Renamed")
                             && w->settingWindow()->renamedProfile().Name == QLatin1String("Renamed");
             // A different name from the first round, so the text left by the settings window's
             // signal cannot make this step pass.
             renamed.Name = QStringLiteral("From the bar");
             emit w->sceneBar()->sigRenameProfile(renamed);
             const bool fromBar = buttonOf()->text() == QLatin1String("From the bar");
             // The record still carries the name "From the bar"; just the application identifier
             // changes, and it is then read back from the bar's own record of the scene.
             renamed.AppIdentifier = QStringLiteral("org.example.editor");
             emit w->settingWindow()->sigProfileAppIdentifierChanged(renamed);
             const bool bound = w->sceneBar()->profileOf(buttonOf()).AppIdentifier == QLatin1String("org.example.editor");
             return stored && shown && fromBar && bound;
         }},
        {"a plug-in the settings window installs is loaded by the window", [](Trevix *w) { return QObject::disconnect(w->settingWindow(), &S::sigLoadPlugin, w, &Trevix::loadPlugin); }},
        {"an installed icon pack is listed by the open icon library", [](Trevix *w) {
             // The folder is deleted when this object goes out of scope, so the pack must be
             // loaded and counted before the check returns.
             QTemporaryDir icons;
             QDir(icons.path()).mkpath(QStringLiteral("pack.diRuduPack/icons"));
             QFile list(icons.filePath(QStringLiteral("pack.diRuduPack/icons.json")));
             QFile manifest(icons.filePath(QStringLiteral("pack.diRuduPack/manifest.json")));
             if (!list.open(QIODevice::WriteOnly) || !manifest.open(QIODevice::WriteOnly))
                 return false;
             // Two icons and the name "Pack" are what the header text expected below is made of:
             // "Pack (2)".
             list.write(R"([{"path": "a.png", "name": "A"}, {"path": "b.png", "name": "B"}])");
             manifest.write(R"({"Name": "Pack"})");
             // Closing writes the buffered text to disk. Without it the library could read empty
             // or partial files when the signal arrives.
             list.close();
             manifest.close();
             // Opens the library by the same signal that the icon preview uses. It has to be open
             // before the pack is announced, because the check is about an open library taking up
             // a new pack.
             emit w->inspector()->getActionPropertyInspectorLabel()->sigShowTrevixIconLibrary();
             // The cast gives null both when no window was opened and when it is of another class,
             // so one test covers the two cases.
             auto *library = qobject_cast<KXIconLibrary *>(w->iconLibraryWindow());
             if (!library)
                 return false;
             // Counting from the present number keeps the check independent of the packs the
             // library already lists.
             const int before = int(library->headers().size());
             emit w->storeWindow()->sigLoadIconPack(icons.path(), QStringLiteral("pack.diRuduPack")); // (folder, name)
             // No folder called "missing" exists. The header count may rise by one for both
             // signals together, so this one must add nothing.
             emit w->storeWindow()->sigLoadIconPack(icons.path(), QStringLiteral("missing"));
             const bool listed = library->headers().size() == before + 1
                 && library->headers().last()->getCategory() == QLatin1String("Pack (2)");
             // Deleted after the result is read, so that no library stays open for the later rows;
             // the row on the icon preview opens its own.
             delete library;
             return listed;
         }},
        {"the store's installs and removals reach the window", [](Trevix *w) {
             KXStore *store = w->storeWindow();
             // A null slot matches whatever the window has connected to this signal, function
             // objects included, which cannot be named in a disconnect. The two removals further
             // down name their slots and so also prove which slot is called.
             return QObject::disconnect(store, &KXStore::sigLoadPlugin, w, nullptr)
                 && QObject::disconnect(store, &KXStore::sigUninstallPlugin, w, nullptr)
                 && QObject::disconnect(store, &KXStore::sigUninstallIconPack, w, &Trevix::uninstallIconPack)
                 && QObject::disconnect(store, &KXStore::sigUninstallScenes, w, &Trevix::uninstallScenes);
         }},
        {"a bundle the account downloaded opens and its file goes afterwards", [](Trevix *w) {
             // The downloaded bundle opens as a second start would, and its file goes afterwards.
             QTemporaryDir folder;
             const QString path = folder.filePath(QStringLiteral("download.bin"));
             QFile file(path);
             // Opening for writing creates the file. It can stay empty, as the check looks at the
             // request text and at whether the file exists, not at its content.
             if (!file.open(QIODevice::WriteOnly))
                 return false;
             file.close();
             QStringList requests;
             // The observer writes into a local list by reference, so it has to be taken off again
             // before this function returns.
             w->setOpenRequestObserver([&requests](const QString &request) { requests << request; });
             // With no delay the wait below is short. The removal still has to come after the
             // opening, which the next check of the file relies on.
             w->setBundleRemovalDelay(0);
             emit w->user()->sigInstallBundle(path);
             // Exactly one request is expected, made of "exe;" and the path, such as
             // "exe;/tmp/x/download.bin". The file must still be there right after the signal,
             // since whoever opens the bundle needs it.
             const bool opened = requests == QStringList{QStringLiteral("exe;") + path} && QFile::exists(path);
             // Runs the event loop until the file is gone or the time is up; a plain sleep would
             // keep a removal that is waiting in the event loop from happening.
             const bool removed = QTest::qWaitFor([&path] { return !QFile::exists(path); }, kConnectionWaitMs);
             // Ends the observer while the list it refers to is still alive.
             w->setOpenRequestObserver(nullptr);
             return opened && removed;
         }},
        {"a theme the account downloaded is installed by the action list and its archive goes", [](Trevix *w) {
             QTemporaryDir folder;
             const QString path = folder.filePath(QStringLiteral("Dusk.kxtheme"));
             // The archive holds a single entry in the folder "dusk". That relative path turns up
             // again below the Theme folder, which is how the check knows the place to look.
             TestEnvironment::writeFile(path, RawZip::zipWith({{"dusk/manifest.json", R"({"Name": "Dusk"})"}}));
             emit w->user()->sigLoadThemePlugin(path, true);
             const QString installed = Utilities::getAppDataLocation() + QStringLiteral("/Theme/dusk/manifest.json");
             // Both have to hold at the same moment: the manifest is unpacked and the archive is
             // gone. A removed archive alone would not show that the theme was installed.
             return QTest::qWaitFor([&] { return QFileInfo::exists(installed) && !QFile::exists(path); }, kConnectionWaitMs);
         }},
        {"the scene bar's choice, with or without a page, reaches the window", [](Trevix *w) {
             // The choice without a page and the one with a page are two signals with a slot each.
             // After this row the window no longer follows the bar's selection; the tests further
             // down make a window of their own.
             return QObject::disconnect(w->sceneBar(), &B::sigSelectProfile, w, &Trevix::onSelectProfile)
                 && QObject::disconnect(w->sceneBar(), &B::sigSelectProfileAndUpdatePage, w,
                                        &Trevix::onSelectProfileAndUpdatePage);
         }},
        {"new keys, swatches and strips the canvas announces are wired by the window", [](Trevix *w) {
             C *canvas = w->canvas();
             // When searching for these by name, note that the last signal and its slot differ:
             // sigConnectTolvaneShowWidgetWidgetSignal goes to onConnectTolvaneShowWidgetSignal.
             return QObject::disconnect(canvas, &C::sigConnectActionCanvasLabelSignal, w, &Trevix::onConnectActionCanvasLabelSignal)
                 && QObject::disconnect(canvas, &C::sigConnectActionLightKnobSignal, w, &Trevix::onConnectActionLightKnobSignal)
                 && QObject::disconnect(canvas, &C::sigConnectTouchbarWidgetSignal, w, &Trevix::onConnectTouchbarWidgetSignal)
                 && QObject::disconnect(canvas, &C::sigConnectTolvaneShowWidgetWidgetSignal, w,
                                        &Trevix::onConnectTolvaneShowWidgetSignal);
         }},
        {"the settings window's brightness change redraws the canvas", [](Trevix *w) {
             // Here the canvas itself is the receiver. A connection that went through the window
             // would not be found by this call.
             return QObject::disconnect(w->settingWindow(), &S::sigUpdateDeviceBrightnessDisplay, w->canvas(),
                                        &C::onUpdateDeviceBrightnessDisplay);
         }},
        {"the icon preview opens the icon library", [](Trevix *w) {
             emit w->inspector()->getActionPropertyInspectorLabel()->sigShowTrevixIconLibrary();
             QWidget *library = w->iconLibraryWindow();
             // Visibility is read before the library is deleted. The pointer is tested first, and
             // deleting null does nothing if no library came up.
             const bool shown = library && library->isVisible();
             delete library;
             return shown;
         }},
        {"the action list's store-data update and uninstall reach the window", [](Trevix *w) {
             // The signal and the slot have different names here: the update signal ends in the
             // window's uninstall-update slot.
             return QObject::disconnect(w->actionList(), &KXActionTreeWidget::sigUpdateTrevixStoreDownloadedData, w,
                                        &Trevix::onUninstallUpdateTrevixStoreDownloadedData)
                 && QObject::disconnect(w->actionList(), &KXActionTreeWidget::sigClickUninstallPlugin, w,
                                        &Trevix::uninstallPlugin);
         }},
        {"an installed plug-in's preconfigured scenes are read", [](Trevix *w) {
             // A manifest that is no JSON object: reading it is logged, nothing else happens.
             QTemporaryDir plugins;
             // The signal below passes the plug-in's folder name and the folder around it
             // separately, so the manifest has to lie at exactly that folder, name and
             // manifest.json.
             QDir(plugins.path()).mkpath(QStringLiteral("com.example.broken.doVideva"));
             QFile manifest(plugins.filePath(QStringLiteral("com.example.broken.doVideva/manifest.json")));
             if (!manifest.open(QIODevice::WriteOnly))
                 return false;
             // Well-formed JSON with an array at the top. It parses, so the case reached is that
             // of the wrong kind of document and not that of a syntax error.
             manifest.write("[1, 2]");
             manifest.close();
             // A Qt message handler is a plain function pointer, so the lambda below cannot
             // capture anything. A static list can be used without a capture, but it outlives the
             // call and must be emptied first.
             static QStringList warnings;
             warnings.clear();
             // While this handler is installed, messages of other types are dropped. The previous
             // handler is kept so that it can be put back.
             const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
                 if (type == QtWarningMsg)
                     warnings << text;
             });
             emit w->actionList()->sigInstallPlugin(QStringLiteral("com.example.broken.doVideva"), plugins.path());
             // Put back right after the signal, before anything is judged, so that messages of the
             // later rows take their usual way again.
             qInstallMessageHandler(previous);
             // Other warnings may occur in between; just those containing this text are counted,
             // and there must be exactly one.
             return warnings.filter(QStringLiteral("invalid plugin manifest")).size() == 1;
         }},
        {"installing a new version quits the application", [](Trevix *w) {
             // A function object of the main window (quitApp): taking it back finds it.
             return QObject::disconnect(w->settingWindow(), &S::sigStartInstallNewVersion, w, nullptr);
         }},
        {"the settings window's upload request shows the upload dialog for its device", [](Trevix *w) {
             // No device is called "Nowhere" with serial number "0", so the dialog is expected to
             // open all the same with an empty current device.
             emit w->settingWindow()->sigShowUploadProgressDialog(QStringLiteral("Nowhere"), QStringLiteral("0"));
             return w->uploadDialog()->isVisible() && w->uploadDialog()->currentDevice().isNull();
         }},
        {"the keyboard-logo follow-up flag reaches the upload dialog", [](Trevix *w) {
             emit w->settingWindow()->sigSetIsMollunUpLoad(true);
             return w->uploadDialog()->isMollunUpLoad();
         }},
        {"the settings window closes the upload dialog", [](Trevix *w) {
             // The dialog is shown first; otherwise it could be hidden from the start and the row
             // would pass without the signal doing anything.
             w->uploadDialog()->show();
             emit w->settingWindow()->sigCloseUploadProgressDialog();
             return !w->uploadDialog()->isVisible();
         }},
        {"the combo index goes on with the current device, whatever the settings page named", [](Trevix *w) {
             // Settings window and canvas have a signal of the same name. The spy sits on the
             // canvas, so it sees what is passed on and not what is sent here.
             QSignalSpy spy(w->canvas(), &C::sigComboxIdxChanged);
             // The index 3 must come through unchanged, while "other" and "strings" must be
             // replaced by the current device and serial number.
             emit w->settingWindow()->sigComboxIdxChanged(3, QStringLiteral("other"), QStringLiteral("strings"));
             return forwarded(spy, {3, Utilities::getCurrentDevice(), Utilities::getCurrentSerialNumber()});
         }},
        {"the account's messages reach the notification centre", [](Trevix *w) {
             return QObject::disconnect(w->user(), &KXUser::sigLoadingMessageNotification, w->notificationWidget(),
                                        &KXNotificationWidget::loadingMessageNotification);
         }},
        {"the right tool bar shows the download list where it asks", [](Trevix *w) {
             emit w->rightToolbar()->sigShowdownloadprogressWidget(40, 60);
             // Popups carry no frame on X11; the offscreen platform adds a small one.
             return w->downloadList()->isVisible() && (w->downloadList()->pos() - QPoint(40, 60)).manhattanLength() <= 4;
         }},
        {"a scene moved in the settings window moves in the scene bar", [](Trevix *w) {
             // The bar is the direct receiver, so the order of its scenes follows the settings
             // window without the main window in between.
             return QObject::disconnect(w->settingWindow(), &S::sigProfileItemPositionChanged, w->sceneBar(),
                                        &B::onAdjustProfileDisplaySequence);
         }},
        {"a scene removed from the bar refreshes the settings window's scene editor", [](Trevix *w) {
             // The scene "Gone" was never created. The settings window has to take its record from
             // the signal and remember that it stands for a removed scene.
             emit w->sceneBar()->sigRemoveProfile(scene(QStringLiteral("Gone")));
             return w->settingWindow()->editedProfile().folderName == QLatin1String("Gone")
                 && w->settingWindow()->editedProfileRemoved();
         }},
        {"the scene bar opens the settings window's scene editor", [](Trevix *w) {
             emit w->sceneBar()->sigOpenEditProfileWidget();
             return w->settingWindow()->isEditProfileWidgetOpen();
         }},
        {"the scene bar's share request reaches the settings window", [](Trevix *w) {
             emit w->sceneBar()->sigShareProfile(scene(QStringLiteral("Shared")));
             return w->settingWindow()->sharedProfile().folderName == QLatin1String("Shared");
         }},
        {"the scene bar asks the settings window to refresh its languages", [](Trevix *w) {
             emit w->sceneBar()->sigUpdateLanguageCombox();
             // The counter runs from the creation of the window, so this also requires that no
             // earlier row asked for a refresh. A new row that does so has to come after this one.
             return w->settingWindow()->languageComboRefreshes() == 1;
         }},
        {"a device renamed in the settings window is renamed in the bar and the chooser", [](Trevix *w) {
             const QString label = Trevix::deviceLabel(QStringLiteral("Tazmer"), QStringLiteral("NM-0001"));
             // The device must be in the bar's list under its old label first, or there would be
             // no entry to rename.
             w->sceneBar()->updateDisplayDeviceList(label, QStringLiteral("NM-0001"));
             // Lives on the stack while the chooser is given its address, so it has to be taken
             // out of the chooser before this function ends.
             NamedDevice device(QStringLiteral("Tazmer"), QStringLiteral("NM-0001"));
             w->deviceChooser()->appendDevice(&device);
             // The new name is stored before the signal is sent. The signal carries model and
             // serial number but no name, so the receivers have to look the name up.
             Utilities::setDeviceDisplayName(QStringLiteral("Tazmer"), QStringLiteral("NM-0001"), QStringLiteral("Desk"));
             emit w->settingWindow()->sigDeviceDisplayNameChanged(QStringLiteral("Tazmer"), QStringLiteral("NM-0001"));
             bool inPicker = false;
             // Goes through all entries, since the place of the device in the menu is of no
             // concern here.
             for (QAction *entry : w->sceneBar()->devicePicker()->menu()->actions())
                 inPicker = inPicker || entry->text() == QLatin1String("Desk");
             bool inChooser = false;
             for (KXDeviceConnectLabel *shown : w->deviceChooser()->stripLabels())
                 inChooser = inChooser || shown->text() == QLatin1String("Desk");
             // Comes after both results are read and before the device is destroyed; otherwise the
             // chooser would be left with a dangling pointer.
             w->deviceChooser()->removeDevice(&device);
             return inPicker && inChooser;
         }},
        {"a device forgotten in the settings window leaves the scene bar", [](Trevix *w) {
             // Two devices of the same model that differ in their serial number. Forgetting one
             // must leave the other, so a removal that goes by the model alone would fail the
             // check.
             const QString kept = Trevix::deviceLabel(QStringLiteral("Tazmer"), QStringLiteral("KP-0001"));
             const QString old = Trevix::deviceLabel(QStringLiteral("Tazmer"), QStringLiteral("OL-0002"));
             w->sceneBar()->updateDisplayDeviceList(kept, QStringLiteral("KP-0001"));
             w->sceneBar()->updateDisplayDeviceList(old, QStringLiteral("OL-0002"));
             emit w->settingWindow()->sigForgetDeviceRequested(QStringLiteral("Tazmer"), QStringLiteral("OL-0002"));
             return !w->sceneBar()->deviceLabels().contains(old) && w->sceneBar()->deviceLabels().contains(kept);
         }},
        {"the multi-action editor's done button returns to the canvas", [](Trevix *w) {
             // The editor is made visible first, then its real button is clicked, so the row
             // covers the way from the button to the canvas and not just a signal.
             w->multiActionConfigWidget()->show();
             w->multiActionConfigWidget()->doneButton()->click();
             return w->multiActionConfigWidget()->isHidden();
         }},
        {"the scene bar's transfer mode reaches the canvas", [](Trevix *w) {
             QSignalSpy spy(w->canvas(), &C::sigShowTransferMode);
             emit w->sceneBar()->sigShowTransferMode(true);
             return forwarded(spy, {true});
         }},
        {"the settings window's system choice reaches the canvas", [](Trevix *w) {
             QSignalSpy spy(w->canvas(), &C::sigOSComboxIndexChanged);
             emit w->settingWindow()->sigOSComboxIndexChanged(1, true);
             return forwarded(spy, {1, true});
         }},
        {"the virtual-device hot key is connected once only", [](Trevix *w) {
             // A second unique connection is refused only while the first one is there.
             return !QObject::connect(w->settingWindow(), &S::sigHotKeyToVirtualTrevix, w->canvas(),
                                      &C::toggleVirtualTrevix, Qt::UniqueConnection);
         }},
        {"the canvas asks the settings window to refresh its key caps", [](Trevix *w) {
             // The request goes from the canvas to the settings window, whose own signal of the
             // same name must be sent once in answer.
             QSignalSpy spy(w->settingWindow(), &S::sigUpdateKeycapSkinWidget);
             emit w->canvas()->sigUpdateKeycapSkinWidget();
             return spy.count() == 1;
         }},
        {"the scene bar's save sends the settings to the device", [](Trevix *w) { return QObject::disconnect(w->sceneBar(), &B::sigSaveSettings, w->canvas(), &C::sendSettingsToDevice); }},
        {"a lost device's message is logged and the title follows the device", [](Trevix *w) {
             // The message becomes a critical log line; without a device the title stays.
             static QStringList critical;
             // Static for the same reason as the warnings above: the handler cannot capture. It is
             // emptied because it keeps its content between runs of the row.
             critical.clear();
             const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
                 if (type == QtCriticalMsg)
                     critical << text;
             });
             // Sets a title that nothing else would produce, so an unwanted change by the signal
             // shows.
             w->setWindowTitle(QStringLiteral("unchanged"));
             emit w->canvas()->sigDeviceDisconnectNotification(nullptr, QStringLiteral("Device lost"));
             qInstallMessageHandler(previous);
             // The whole list is compared here, so a second critical message of any kind would
             // fail the row.
             return critical == QStringList{QStringLiteral("Device lost")} && w->windowTitle() == QLatin1String("unchanged");
         }},
        {"the canvas's brightness reaches the settings window", [](Trevix *w) {
             emit w->canvas()->sigUpdateSettingBrightDisply(QStringLiteral("Model"), QStringLiteral("S1"));
             // The settings window keeps model and serial number joined by a semicolon: "Model"
             // and "S1" become "Model;S1".
             return w->settingWindow()->brightnessDisplayDevice() == QLatin1String("Model;S1");
         }},
        {"devices connected and lost reach the window", [](Trevix *w) {
             return QObject::disconnect(w->canvas(), &C::sigDeviceDisconnected, w, &Trevix::onDeviceDisconnected)
                 && QObject::disconnect(w->canvas(), &C::sigDeviceConnected, w, &Trevix::onDeviceConnected);
         }},
        {"the canvas asks to be shown again instead of the editor", [](Trevix *w) {
             // Brings the editor to the front first, so that its disappearance is the work of the
             // signal.
             w->multiActionConfigWidget()->show();
             emit w->canvas()->sigShowActionCanvasWidget();
             return w->multiActionConfigWidget()->isHidden();
         }},
        {"the settings window's display angle redraws the canvas", [](Trevix *w) { return QObject::disconnect(w->settingWindow(), &S::sigDisplayAngleChanged, w->canvas(), nullptr); }},
        {"the settings window's global font redraws every view", [](Trevix *w) {
             return QObject::disconnect(w->settingWindow(), &S::sigFontStyleGlobalChanged, w->canvas(),
                                        &C::updateAllAndDeviceDisplayWidget);
         }},
        {"the plug-in server's commands reach the canvas", [](Trevix *w) {
             // The server is one object for the whole process and does not belong to the window;
             // the connections looked for are those between it and this window's canvas.
             P *server = P::instance();
             C *canvas = w->canvas();
             // One missing pair fails the row and leaves the pairs after it connected. The failure
             // names the row and not the pair, so narrow it down by testing the pairs singly. A
             // new server command needs its line in this chain.
             return QObject::disconnect(server, &P::sigSetTitle, canvas, &C::onSetTitle)
                 && QObject::disconnect(server, &P::sigShowAcTop, canvas, &C::onShowAcTop)
                 && QObject::disconnect(server, &P::sigExitAcTop, canvas, &C::onExitAcTop)
                 && QObject::disconnect(server, &P::sigSetImage, canvas, &C::onSetImage)
                 && QObject::disconnect(server, &P::sigShowAlert, canvas, &C::onShowAlert)
                 && QObject::disconnect(server, &P::sigShowOk, canvas, &C::onShowOk)
                 && QObject::disconnect(server, &P::sigGetSettings, canvas, &C::onGetSettings)
                 && QObject::disconnect(server, &P::sigSetSettings, canvas, &C::onSetSettings)
                 && QObject::disconnect(server, &P::sigGetGlobalSettings, canvas, &C::onGetGlobalSettings)
                 && QObject::disconnect(server, &P::sigSetGlobalSettings, canvas, &C::onSetGlobalSettings)
                 && QObject::disconnect(server, &P::sigSetState, canvas, &C::onSetState)
                 && QObject::disconnect(server, &P::sigSwitchFolderProfile, canvas, &C::onSwitchFolderProfile)
                 && QObject::disconnect(server, &P::sigSwitchFromFolderProfile, canvas, &C::onSwitchFromFolderProfile)
                 && QObject::disconnect(server, &P::sigTouchbarTofolder, canvas, &C::onTouchbarFolderProfile)
                 && QObject::disconnect(server, &P::sigTouchbarFormfolder, canvas, &C::onTouchbarFromFolderProfile)
                 && QObject::disconnect(server, &P::sigTouchbarEnterGatheringEvent, canvas, &C::onTouchbarEnterGatheringEvent)
                 && QObject::disconnect(server, &P::sigSetBackGround, canvas, &C::onSetBackGround)
                 && QObject::disconnect(server, &P::sigStopBackGround, canvas, &C::onStopBackGround);
         }},
        {"the canvas's log lines reach the log window", [](Trevix *w) {
             // The log window is shown for this check and hidden again afterwards; the lines are
             // read while it is still visible.
             w->debugger()->show();
             emit w->canvas()->sigPrintLog(QStringLiteral("from the canvas"));
             const bool shown = w->debugger()->lines().contains(QStringLiteral("from the canvas"));
             w->debugger()->hide();
             return shown;
         }},
        {"the canvas's upload shows the upload dialog with its size", [](Trevix *w) {
             // There is no device, just a size of 7. The dialog must take 7 as its maximum and
             // start at 0.
             emit w->canvas()->sigShowUploadProgressDialog(nullptr, 7);
             return w->uploadDialog()->isVisible() && w->uploadDialog()->maxProgressSize() == 7
                 && w->uploadDialog()->uploadProgress() == 0;
         }},
        {"the canvas's new display device reaches the scene bar", [](Trevix *w) {
             // The bar first lists "Pad" without a serial number, so that the signal refers to an
             // entry that exists. It then passes the old label and serial number followed by the
             // new ones, "Pad_0009" and "0009".
             w->sceneBar()->updateDisplayDeviceList(QStringLiteral("Pad"), QString());
             emit w->canvas()->sigChangeDisplayDevice(QStringLiteral("Pad"), QString(), QStringLiteral("Pad_0009"),
                                                      QStringLiteral("0009"));
             return w->sceneBar()->deviceLabels().contains(QStringLiteral("Pad_0009"));
         }},
        {"scene-switch requests, with or without a page, reach the bar from their one source", [](Trevix *w) {
             using R = SceneSwitchRequests;
             // Signal and slot each exist in a form with a page number and one without, so a bare
             // name would be ambiguous; qOverload picks the form by its parameter types. The int
             // of the signal fits the qint32 of the slot.
             return QObject::disconnect(R::instance(), qOverload<const QString &, const QString &, const QString &>(&R::sigSwitchProfile),
                                        w->sceneBar(), qOverload<const QString &, const QString &, QString>(&B::onSwitchProfile))
                 && QObject::disconnect(R::instance(),
                                        qOverload<const QString &, const QString &, int, const QString &>(&R::sigSwitchProfile),
                                        w->sceneBar(),
                                        qOverload<const QString &, const QString &, qint32, QString>(&B::onSwitchProfile));
         }},
        {"the canvas's default, previous and next scene reach the scene bar", [](Trevix *w) {
             return QObject::disconnect(w->canvas(), &C::sigSwitchToDefaultProfile, w->sceneBar(), &B::onSwitchToDefaultProfile)
                 && QObject::disconnect(w->canvas(), &C::sigSwitchToPreviousProfile, w->sceneBar(), &B::onSwitchToPreviousProfile)
                 && QObject::disconnect(w->canvas(), &C::sigSwitchToNextProfile, w->sceneBar(), &B::onSwitchToNextProfile);
         }},
        {"a sub-action dropped on a key goes to the editor pointed at that key", [](Trevix *w) {
             // Starts at (0, 0), so the value (3, 4) can only have come with the signal.
             QPoint received;
             QObject::connect(w->multiActionConfigWidget(), &KXMultiActionConfigWidget::sigAddMultiActionItem, w,
                              [&received](PluginData &, ActionData &, QPoint position) { received = position; });
             // Named objects are needed because the receiver above takes both by non-const
             // reference, which a temporary cannot be bound to.
             PluginData plugin;
             ActionData action;
             // The window serves as a stand-out non-null pointer. The canvas then names null as
             // the key, so a null pointer at the end proves that the editor took over the new
             // value.
             w->multiActionConfigWidget()->setMultiActionPointer(w); // any earlier key
             emit w->canvas()->sigAddMultiActionItem(nullptr, plugin, action, QPoint(3, 4));
             return received == QPoint(3, 4) && w->multiActionConfigWidget()->multiActionPointer() == nullptr;
         }},
        {"the inspector's sub-action removal reaches the editor", [](Trevix *w) {
             QSignalSpy spy(w->multiActionConfigWidget(), &KXMultiActionConfigWidget::sigDeleteMultiActionItemData);
             emit w->inspector()->sigDeleteMultiActionItemData();
             return spy.count() == 1;
         }},
        {"the editor shows and hides the inspector's delay settings", [](Trevix *w) {
             // The panel itself needs a selected sub-action (tests/trevix/multiaction); here the wiring.
             using E = KXMultiActionConfigWidget;
             using P = KXPropertyInspectorWidget;
             // Inside this check P means the inspector; it hides the P of the enclosing function,
             // which is the plug-in server.
             return QObject::disconnect(w->multiActionConfigWidget(), &E::sigShowMultiActionDelaysConfigWidget, w->inspector(),
                                        &P::onShowMultiActionDelaysConfigWidget)
                 && QObject::disconnect(w->multiActionConfigWidget(), &E::sigHideMultiActionDelaysConfigWidget, w->inspector(),
                                        &P::onHideMultiActionDelaysConfigWidget);
         }},
        {"the editor's current sub-action reaches the inspector", [](Trevix *w) {
             // The panel follows the editor's selection only while the editor is open.
             w->inspector()->onShowMultiActionConfigWidget();
             // Sent after the inspector was told that the editor is open. Without that step the
             // inspector would ignore the selection and the row would fail.
             emit w->multiActionConfigWidget()->sigMultiActionCurrentItemChanged(2, QStringLiteral("hotkey"));
             const bool reached = w->inspector()->multiActionCurrentItem() == 2
                 && w->inspector()->multiActionCurrentAction() == QLatin1String("hotkey");
             // Closes the panel again once the values are read, so that the following rows find
             // the inspector as it was.
             w->inspector()->onHideMultiActionConfigWidget();
             return reached;
         }},
        {"a sub-action title set in the inspector reaches the editor", [](Trevix *w) {
             // The title lands on the row of the sub-action (tests/trevix/multiaction); here the wiring.
             return QObject::disconnect(w->inspector(), &KXPropertyInspectorWidget::sigMultiActionItemTitleChanged,
                                        w->multiActionConfigWidget(), &KXMultiActionConfigWidget::setMultiActionTitle);
         }},
        {"the inspector's settings and state reach the canvas", [](Trevix *w) {
             // The plug-in server's state signal is wired to the same canvas slot in an earlier
             // row. As disconnect also matches the sender, that row has no effect on this one.
             return QObject::disconnect(w->inspector(), &KXPropertyInspectorWidget::sigSetSettings, w->canvas(),
                                        &C::onSetPrivatePluginActionSettings)
                 && QObject::disconnect(w->inspector(), &KXPropertyInspectorWidget::sigSetState, w->canvas(), &C::onSetState);
         }},
        {"the inspector's log lines reach the log window", [](Trevix *w) {
             w->debugger()->show();
             // A text other than the canvas's line, so that the line left in the log window by the
             // earlier row cannot satisfy this one.
             emit w->inspector()->sigPrintLog(QStringLiteral("from the inspector"));
             const bool shown = w->debugger()->lines().contains(QStringLiteral("from the inspector"));
             w->debugger()->hide();
             return shown;
         }},
        {"a finished screenshot shows the window again", [](Trevix *w) {
             // Hides the window first, as it would be during a screenshot; only then does its
             // visibility afterwards say something.
             w->hide();
             emit w->inspector()->getActionPropertyInspectorLabel()->sigScreenshotCompleted();
             return w->isVisible();
         }},
        {"the canvas's keyboard system request reaches the window", [](Trevix *w) {
             // A function object of the main window, which takes the device out of its guard.
             return QObject::disconnect(w->canvas(), &C::sigVarnokProChangeControl, w, nullptr);
         }},
        {"the plug-in manager's device cache reaches the action list", [](Trevix *w) {
             // The pointer is tested before it is used as a sender, so a missing manager makes the
             // row fail and does not reach disconnect.
             KXPluginManager *plugins = KXPluginManager::instance();
             return plugins && QObject::disconnect(plugins, &KXPluginManager::pluginDeviceCacheUpdated, w->actionList(),
                                                   &KXActionTreeWidget::requestShowPlugin);
         }},
        {"installing or uninstalling a plug-in shows the select-action tips", [](Trevix *w) {
             // Earlier rows have already caused tips by sending the install signal, so the count
             // is taken relative to its present value: one for installing, one for uninstalling.
             const int before = w->inspector()->tipsShown();
             // Nothing exists at "/nowhere"; the tips have to appear regardless of whether a
             // plug-in can be read there.
             emit w->actionList()->sigInstallPlugin(QStringLiteral("Plug"), QStringLiteral("/nowhere"));
             emit w->actionList()->sigUninstallPlugin(QStringLiteral("Plug"), QStringLiteral("/nowhere"), false);
             return w->inspector()->tipsShown() == before + 2;
         }},
        {"uninstalling a plug-in deletes its key on the device library's controller: its global settings go", [](Trevix *w) {
             KXGlobalSettingsManager &store = KXGlobalSettingsManager::instance();
             // Two plug-ins with equal settings: one is to lose them, the other shows that nothing
             // else is touched.
             const QString gone = QStringLiteral("com.example.gone.doVideva");
             const QString kept = QStringLiteral("com.example.kept.doVideva");
             const QJsonObject settings{{QStringLiteral("token"), QStringLiteral("t1")}};
             // If the settings cannot be stored, finding them absent later would prove nothing, so
             // the row fails at once.
             if (!store.writeData(gone, settings) || !store.writeData(kept, settings))
                 return false;
             // The last argument decides whether the key is deleted. With false the settings have
             // to survive the uninstall.
             emit w->actionList()->sigUninstallPlugin(kept, QStringLiteral("/nowhere"), false);
             const bool keptWithoutTheFlag = store.readData(kept) == settings;
             emit w->actionList()->sigUninstallPlugin(gone, QStringLiteral("/nowhere"), true);
             // The key with the flag is gone and the other one is unchanged. deleteKey must also
             // return an empty result when asked again for the deleted key and when asked for a
             // name that climbs out of its folder, "../x".
             return keptWithoutTheFlag && store.readData(gone).isEmpty() && store.readData(kept) == settings
                 && KXController::instance()->deleteKey(gone).isEmpty() && KXController::instance()->deleteKey(QStringLiteral("../x")).isEmpty();
         }},
        {"the search panel filters the action list and sets its controller in one direct connection", [](Trevix *w) {
             KXSearchWidget *search = w->searchPanel();
             // The first two signals go to named slots of the action list; the controller signal
             // is wired to a function object whose context is the search panel itself, hence the
             // panel appears as both sender and receiver.
             return QObject::disconnect(search, &KXSearchWidget::sigCancelSearch, w->actionList(), &KXActionTreeWidget::onCancelSearch)
                 && QObject::disconnect(search, &KXSearchWidget::sigSearchContentChanged, w->actionList(),
                                        &KXActionTreeWidget::onSearchContentChanged)
                 && QObject::disconnect(search, &KXSearchWidget::sigControllerChanged, search, nullptr)
                 // One connection sets the controller and reloads the action visibility.
                 && !QObject::disconnect(search, &KXSearchWidget::sigControllerChanged, nullptr, nullptr);
         }},
        {"the store and the settings window show, hide and refresh plug-ins in the action list", [](Trevix *w) {
             // Showing uses the same slot of the action list as the plug-in manager's device cache
             // does, but from another sender, so the earlier row has not removed this connection.
             return QObject::disconnect(w->storeWindow(), &KXStore::sigShowRedownloadedPlugin, w->actionList(),
                                        &KXActionTreeWidget::requestShowPlugin)
                 && QObject::disconnect(w->storeWindow(), &KXStore::sigHideRedownloadedPlugin, w->actionList(),
                                        &KXActionTreeWidget::requestHidePlugin)
                 && QObject::disconnect(w->settingWindow(), &S::sigUpdateActionList, w->actionList(),
                                        &KXActionTreeWidget::onUpdateActionList);
         }},
        {"the touch check boxes switch touch slide and touch click on the canvas", [](Trevix *w) {
             // The boxes themselves are switched, as a user would do it, so the way from the check
             // box to the canvas is covered.
             w->settingWindow()->touchSlideCheckBox()->setChecked(true);
             w->settingWindow()->touchClickCheckBox()->setChecked(true);
             const bool on = w->canvas()->isTouchSlideEnabled() && w->canvas()->isTouchClickEnabled();
             // Switching off is checked as well, since a canvas that could only be switched on
             // would pass the first half. It also leaves both options off for later rows.
             w->settingWindow()->touchSlideCheckBox()->setChecked(false);
             w->settingWindow()->touchClickCheckBox()->setChecked(false);
             return on && !w->canvas()->isTouchSlideEnabled() && !w->canvas()->isTouchClickEnabled();
         }},
        {"the settings window's theme cards reach the search panel", [](Trevix *w) {
             return QObject::disconnect(w->settingWindow(), &S::sigThemeCardsVisibilityChanged, w->searchPanel(),
                                        &KXSearchWidget::setThemeCardsVisible);
         }},
        {"the account's key pad pack reaches the canvas", [](Trevix *w) {
             // The canvas must pass on name and path in the same order. The path need not exist,
             // as just the arguments are compared.
             QSignalSpy spy(w->canvas(), &C::sigAddKeyPadPack);
             emit w->user()->sigAddKeyPadPack(QStringLiteral("pack"), QStringLiteral("/pack.zip"));
             return forwarded(spy, {QStringLiteral("pack"), QStringLiteral("/pack.zip")});
         }},
        {"the account's key cap skin reaches the settings window", [](Trevix *w) {
             // Works like the row before, with the settings window as the receiver that sends the
             // signal on.
             QSignalSpy spy(w->settingWindow(), &S::sigAddKeycapSkin);
             emit w->user()->sigAddKeycapSkin(QStringLiteral("skin"), QStringLiteral("/skin.zip"));
             return forwarded(spy, {QStringLiteral("skin"), QStringLiteral("/skin.zip")});
         }},
    };
}

} // namespace

TEST_F(MainWindowTest, EverySignalOfTheMapReachesItsReceiver)
{
    // One window serves the whole table, which is why rows see what earlier rows changed.
    makeWindow();
    for (const Connection &connection : connectionsOfTheWindow()) {
        // Adds the row's sentence to any failure in this round; without it a failure would only
        // point at the same EXPECT line for every row.
        SCOPED_TRACE(connection.behaviour);
        // An EXPECT and not an ASSERT, so a failing row does not keep the rest of the table from
        // running.
        EXPECT_TRUE(connection.reaches(window.get()));
    }
}

TEST_F(MainWindowTest, ApplicationSceneSwitchesOnlyWhileTheWindowIsHidden)
{
    makeWindow();
    const QString device = QStringLiteral("Tazmer");
    const QString serial = QStringLiteral("FA-0001");
    Utilities::saveCurrentDevice(device);
    KXProfileManager *store = KXProfileManager::instance();
    ASSERT_NE(store, nullptr);
    // A first scene is created whose data is not needed, so that the scene bound below is not the
    // only one made for this device.
    store->createProfile(device, serial);
    const ProfileData bound = store->createProfile(device, serial);
    // The helper makes up a path, so it is replaced by the real one from the store; model and
    // serial number are added because the helper leaves them empty.
    ProfileInformation front = scene(bound.folderName);
    front.folderPath = bound.folderPath;
    front.DeviceUUID = device;
    front.DeviceSerialNumber = serial;
    // The monitor's signal carries a QVariant, so the record is wrapped once and the same report
    // is sent both while the window is shown and while it is hidden.
    const QVariant report = QVariant::fromValue(front);

    QSignalSpy selected(window->sceneBar(), &KXDeviceProfileManageWidget::sigSelectProfile);
    window->show();
    // The monitors are connected at the window's first show. Sent earlier, the report would have
    // no receiver, and the count of 0 below would prove nothing.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    emit MonitorDisplayFrontApplicationTool::instance()->sigTargetApplicationDisplayFront(report);
    EXPECT_EQ(selected.count(), 0);
    // The first show's other connections: the plug-in restart and the application monitor.
    EXPECT_TRUE(QObject::disconnect(MonitorPluginProgressTool::instance(),
                                    &MonitorPluginProgressTool::sigPluginProgressNeedToRestart, window.get(), nullptr));
    EXPECT_TRUE(QObject::disconnect(MonitorApplicationsTool::instance(),
                                    &MonitorApplicationsTool::applicationLaunchedStateChanged, window.get(), nullptr));

    window->hide();
    emit MonitorDisplayFrontApplicationTool::instance()->sigTargetApplicationDisplayFront(report);
    // An ASSERT, because the next line reads the first entry and must not do so on an empty spy.
    ASSERT_GE(selected.count(), 1);
    // The first argument of the signal is the scene, which is turned back from its QVariant and
    // compared by folder name.
    EXPECT_EQ(selected.first().first().value<ProfileInformation>().folderName, bound.folderName);

    // A scene without folder name or path switches nothing.
    selected.clear();
    // Keeps the folder name and empties just the path, which shows that one missing part is enough
    // to stop the switch.
    ProfileInformation unnamed = front;
    unnamed.folderPath.clear();
    emit MonitorDisplayFrontApplicationTool::instance()->sigTargetApplicationDisplayFront(QVariant::fromValue(unnamed));
    EXPECT_EQ(selected.count(), 0);
}

// Walks a device with two scenes through requests by name, by page and by step. Each step starts
// from the scene the step before has selected, so the order of the emissions cannot be changed
// freely.
TEST_F(MainWindowTest, SceneBarSwitchesFindTheSceneOfTheDevice)
{
    makeWindow();
    const QString device = QStringLiteral("Tazmer");
    const QString serial = QStringLiteral("SB-0001");
    KXProfileManager *store = KXProfileManager::instance();
    // The order of creation matters: the steps to the next and previous scene below count on the
    // first scene coming before the second.
    const ProfileData first = store->createProfile(device, serial);
    const ProfileData second = store->createProfile(device, serial);
    // Records the first scene as the shown one for this device and serial number, which gives the
    // walk a known start.
    Utilities::saveDeviceConfig(device, first.folderName, first.folderPath, serial, QString());
    KXDeviceProfileManageWidget *bar = window->sceneBar();
    QSignalSpy selected(bar, &KXDeviceProfileManageWidget::sigSelectProfile);
    QSignalSpy paged(bar, &KXDeviceProfileManageWidget::sigSelectProfileAndUpdatePage);
    // Takes the entry out of the spy as it reads it, so each later count of 1 speaks of the latest
    // request alone. Call it only after the count was asserted, since takeFirst needs a filled
    // list.
    auto selectedName = [&selected] { return selected.takeFirst().first().value<ProfileInformation>().folderName; };

    SceneSwitchRequests *requests = SceneSwitchRequests::instance();
    emit requests->sigSwitchProfile(device, second.folderName, serial);
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selectedName(), second.folderName);
    // The number in third place selects the overload with a page. This request must end in the
    // other spy; had it also sent the plain signal, the next count below would be 2.
    emit requests->sigSwitchProfile(device, second.folderName, 2, serial); // with a page
    ASSERT_EQ(paged.count(), 1);
    // The scene is argument 0 and the page argument 1.
    EXPECT_EQ(paged.first().at(1).toInt(), 2);
    // Back to the first scene, so that the step to the next one has a scene to go to without
    // wrapping round.
    emit requests->sigSwitchProfile(device, first.folderName, serial);
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selectedName(), first.folderName);

    emit window->canvas()->sigSwitchToNextProfile(device, serial); // the one after the shown scene
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selectedName(), second.folderName);
    // The switch is carried out: the second scene is shown now.
    emit window->canvas()->sigSwitchToPreviousProfile(device, serial); // the one before it
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selectedName(), first.folderName);
    // The first scene is shown at this point, so the step back wraps round and ends at the second,
    // which is the last.
    emit window->canvas()->sigSwitchToPreviousProfile(device, serial); // and round to the last
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selectedName(), second.folderName);

    // An unknown scene steps on to the next one.
    emit requests->sigSwitchProfile(device, QStringLiteral("no such scene"), serial);
    ASSERT_EQ(selected.count(), 1);
    // The second scene was shown, so the next one after it is the first again, by wrapping round
    // at the end.
    EXPECT_EQ(selectedName(), first.folderName);
}

TEST_F(MainWindowTest, DefaultSceneSwitchSelectsTheSceneForEveryApplication)
{
    makeWindow();
    const QString device = QStringLiteral("Tazmer");
    const QString serial = QStringLiteral("DF-0001");
    Utilities::saveCurrentDevice(device);
    KXProfileManager *store = KXProfileManager::instance();
    const ProfileData first = store->createProfile(device, serial);
    const ProfileData second = store->createProfile(device, serial);
    // The first scene is shown to begin with, so a switch to the second is a real change that the
    // spy can see.
    Utilities::saveDeviceConfig(device, first.folderName, first.folderPath, serial, QString());
    QSignalSpy selected(window->sceneBar(), &KXDeviceProfileManageWidget::sigSelectProfile);
    MonitorDisplayFrontApplicationTool *monitor = MonitorDisplayFrontApplicationTool::instance();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

    // No scene for every application and no keyboard: nothing switches; nor for a model
    // without scenes.
    emit monitor->sigSwitchToDefaultScene(device);
    // A model the store knows nothing about has an empty scene list; the request must pass without
    // any selection.
    emit monitor->sigSwitchToDefaultScene(QStringLiteral("NoSuchModel"));
    EXPECT_EQ(selected.count(), 0);

    // This is a copy of the store's list for the model. Changes to it take effect only when it is
    // written back below.
    QList<ProfileInformation> scenes = store->getManifestProfileNameList().value(device);
    // The list is kept by model and not by serial number, so scenes of other devices of this model
    // may be in it. At least two are required, and the right one is found by its folder name.
    ASSERT_GE(scenes.size(), 2);
    for (ProfileInformation &listed : scenes) {
        if (listed.folderName == second.folderName)
            listed.AppIdentifiers[0] = QStringLiteral("*");
    }
    // The whole list is handed back, including the unchanged scenes, before the signal is sent
    // again.
    store->updateDeviceProfileData(device, scenes);
    // The same request that selected nothing above now selects the second scene; the "*" entry is
    // the only thing that has changed.
    emit monitor->sigSwitchToDefaultScene(device);
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.first().first().value<ProfileInformation>().folderName, second.folderName);

    // Closing the window to the tray sends every model back to its default scene (here from
    // the first scene again).
    Utilities::saveDeviceConfig(device, first.folderName, first.folderPath, serial, QString());
    // Forgets the switch just counted, so that the 1 expected below belongs to the closing of the
    // window.
    selected.clear();
    // Replaces the question whether there is a tray by a fixed yes, so the result does not depend
    // on the desktop the test runs on.
    window->setTrayAvailableQuery([] { return true; });
    window->close();
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.first().first().value<ProfileInformation>().folderName, second.folderName);

    // The themed pad keeps its theme.
    selected.clear();
    // Only the current device changes; the request still names the same model as before, whose
    // default scene is still set. The count of 0 therefore shows that the current device alone
    // holds the switch back.
    Utilities::saveCurrentDevice(QStringLiteral("Trevix[Wimbo]"));
    emit monitor->sigSwitchToDefaultScene(device);
    EXPECT_EQ(selected.count(), 0);
}
