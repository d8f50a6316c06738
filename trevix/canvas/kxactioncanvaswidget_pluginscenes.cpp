// Scene switches a plug-in asks for: one of the scenes it installed, on one device, and the
// way back to the scene that device showed before the plug-in's first switch. The canvas
// only decides; the scene bar switches (a scene-switch request), as for scene-switch keys.
#include "canvas/kxactioncanvaswidget_p.h"

#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "keys/kxactioncanvaslabel.h"
#include "model/sceneswitchrequests.h"
#include "pluginmanager/kxpluginmanager.h"
#include "sceneeditor/kxpages.h"
#include "scenes/kxprofilemanager.h"

#include <QDebug>
#include <QDir>
#include <QJsonArray>

namespace {

// The manifest "UUID" of a plug-in folder, or the folder's name when it declares none.
QString manifestUUIDOfFolder(const QString &folder)
{
    // A UUID of blanks only counts as none. A folder ending in "/com.example.clock" without a UUID
    // then yields "com.example.clock".
    const QString uuid = Utilities::getManifestJsonData(folder).value(QStringLiteral("UUID")).toString().trimmed();
    return uuid.isEmpty() ? QDir(folder).dirName() : uuid;
}

} // namespace

// Finds the view a command is meant for from its device id, its key context, or both. With both
// given, either match is enough, but two different views cancel the command. For example, an
// unknown device id with a context found on view 2 gives view 2.
QPointer<KXDeviceDisplayWidget> KXActionCanvasWidget::findPluginProfileDevice(const QString &device,
                                                                               const QString &context)
{
    QPointer<KXDeviceDisplayWidget> deviceMatch;
    QPointer<KXDeviceDisplayWidget> contextMatch;
    for (const QPointer<KXDeviceDisplayWidget> &view : getDeviceWidgetList()) {
        if (!view)
            continue;
        if (!device.isEmpty()) {
            const QJsonObject description =
                Utilities::getDeviceInfo(view->getCurrentDeviceUUID(), view->getCurrentDeviceSerialNumber());
            // The loop goes on after a match, so if two views had the same id, the later one would
            // be taken.
            if (description.value(QStringLiteral("id")).toString() == device)
                deviceMatch = view;
        }
        if (!context.isEmpty()) {
            for (PluginEventKey *key : view->getActionCanvasLabelList()) {
                if (key && key->getContext() == context) {
                    contextMatch = view;
                    // This leaves only the key loop; the remaining views are still searched, since
                    // the device id may match one of them.
                    break;
                }
            }
        }
    }
    if (deviceMatch && contextMatch && deviceMatch != contextMatch) {
        qWarning() << "findPluginProfileDevice" << "device and context point to different devices" << device
                   << context;
        return nullptr;
    }
    if (deviceMatch)
        return deviceMatch;
    if (contextMatch)
        return contextMatch;
    // The view on display stands in only when the command names no target at all. An id or context
    // that matches nothing gives null, so a switch never lands on a device the command did not
    // mean.
    if (device.isEmpty() && context.isEmpty())
        return getCurrentDisplayWidget();
    return nullptr;
}

// The context is tried first as a registration id, then as the context of a placed key. An empty
// result means the sender could not be identified, and the caller then drops the command.
QString KXActionCanvasWidget::resolveProfileSwitchManifestUUID(const QString &context, const QString &)
{
    // The server lets a command through only with the sender's own registration id or the
    // context of one of the sender's keys. Both name the sender; the command's "action" is
    // the sender's word and could name another plug-in's scenes, so it is not used.
    const QString id = context.trimmed();
    if (id.isEmpty())
        return QString();
    KXPluginManager *manager = KXPluginManager::instance();
    const PluginCode record = manager->getPluginCode(id);
    // A record with a blank pluginUUID is treated as no registration, and the search moves on to
    // the keys.
    if (!record.pluginUUID.trimmed().isEmpty()) {
        // The UUID stored with the registration is preferred; the manifest on disk is read only
        // when that is blank.
        const QString stored = record.manifestUUID.trimmed();
        return stored.isEmpty() ? manifestUUIDOfFolder(record.pluginPath) : stored;
    }
    for (KXActionCanvasLabel *key : getAllActionCanvasLabel()) {
        if (key->getContext() != id)
            continue;
        const QString action = key->getActionUUID().trimmed();
        if (action.isEmpty())
            return QString();
        const QString folder = manager->findPluginPathByUUID(action);
        // An unknown folder must give an empty string here, because manifestUUIDOfFolder would
        // otherwise be asked about an empty path.
        return folder.isEmpty() ? QString() : manifestUUIDOfFolder(folder);
    }
    return QString();
}

// Remembering and restoring must both build their key here, or a saved scene would not be found
// again. Plug-in and model are lower-cased, the serial number is kept as it is:
// "Com.Example.Clock" on model "M1" with serial "Ab7" gives "com.example.clock", "m1" and "Ab7"
// joined by line feeds. Empty means there is no view or no plug-in.
QString KXActionCanvasWidget::pluginProfileRestoreKey(const QPointer<KXDeviceDisplayWidget> &view,
                                                      const QString &manifestUUID) const
{
    const QString plugin = manifestUUID.trimmed().toLower();
    if (!view || plugin.isEmpty())
        return QString();
    return plugin + QLatin1Char('\n') + view->getCurrentDeviceUUID().toLower() + QLatin1Char('\n')
        + view->getCurrentDeviceSerialNumber();
}

// True means a way back exists, whether saved now or earlier; the caller switches only then.
bool KXActionCanvasWidget::rememberPluginProfileState(const QPointer<KXDeviceDisplayWidget> &view,
                                                      const QString &manifestUUID)
{
    const QString key = pluginProfileRestoreKey(view, manifestUUID);
    if (key.isEmpty() || !view->pageBar())
        return false;
    // The first remembered scene stays until the plug-in switches back.
    if (d->m_pluginProfileStates.contains(key))
        return true;
    const QString name = view->pageBar()->getCurrentMainProfileName();
    const QString path = view->pageBar()->getCurrentMainProfilePath();
    // A scene without a name or path could not be found again later, so nothing is stored and the
    // caller gives up the switch.
    if (name.isEmpty() || path.isEmpty()) {
        qWarning() << "rememberPluginProfileState" << "current profile is empty" << view->getCurrentDeviceUUID()
                   << view->getCurrentDeviceSerialNumber() << name << path << view->getCurrentDeviceUUID();
        return false;
    }
    d->m_pluginProfileStates.insert(key, PluginProfileState{name, path});
    qInfo() << "1122222222221111111:::  " << key << path << name << 1;
    return true;
}

bool KXActionCanvasWidget::restorePluginProfileState(const QPointer<KXDeviceDisplayWidget> &view,
                                                     const QString &manifestUUID)
{
    const QString key = pluginProfileRestoreKey(view, manifestUUID);
    qInfo() << "111111111111:::  " << key;
    if (key.isEmpty() || !d->m_pluginProfileStates.contains(key)) {
        qWarning() << "restorePluginProfileState" << "no saved profile to restore" << manifestUUID;
        return false;
    }
    // Taking the entry removes it, even if the scene turns out to be gone below. A second request
    // to go back finds nothing, and the plug-in's next switch saves the scene shown at that time.
    const PluginProfileState state = d->m_pluginProfileStates.take(key);
    const ProfileData scene =
        KXProfileManager::instance()->getProfileData(state.mainProfileName, state.mainProfilePath);
    // An empty manifest is taken as the sign that the saved scene no longer exists.
    if (scene.manifest.object().isEmpty()) {
        qWarning() << "restorePluginProfileState" << "saved profile no longer exists" << state.mainProfileName
                   << state.mainProfilePath;
        return false;
    }
    emit SceneSwitchRequests::instance()->sigSwitchProfile(view->getCurrentDeviceUUID(), state.mainProfileName, view->getCurrentDeviceSerialNumber());
    return true;
}

// Runs in a fixed order: find the view, identify the plug-in, then either go back or look up the
// scene, save the present one and ask for the switch. Each failing step ends the command before a
// switch is requested.
void KXActionCanvasWidget::onSwitchToProfile(const QString &context, const QString &action, const QString &device,
                                             const QString &profile, qint32 page)
{
    qInfo() << "onSwitchToProfile" << context << action << device << profile << page;
    const QPointer<KXDeviceDisplayWidget> view = findPluginProfileDevice(device, context);
    if (!view) {
        qWarning() << "onSwitchToProfile" << "target device not found" << device << context;
        return;
    }
    const QString plugin = resolveProfileSwitchManifestUUID(context, action);
    if (plugin.isEmpty()) {
        qWarning() << "onSwitchToProfile" << "failed to resolve manifest UUID from registration context" << context;
        return;
    }
    // An empty profile name is the request to go back to the remembered scene.
    if (profile.isEmpty()) {
        restorePluginProfileState(view, plugin);
        return;
    }
    // Plug-ins written for other systems send back-slashes.
    const QString name = QDir::fromNativeSeparators(QString(profile).replace(QLatin1Char('\\'), QLatin1Char('/')));
    KXProfileManager *store = KXProfileManager::instance();
    ProfileInformation found;
    // The search is bound to the sender's manifest UUID and to this view's model and serial
    // number, so a scene name alone cannot reach another plug-in's scenes.
    if (!store->findPluginProfile(plugin, name, &found, view->getCurrentDeviceUUID(),
                                  view->getCurrentDeviceSerialNumber())) {
        qWarning() << "onSwitchToProfile" << "plugin profile is not installed" << plugin << name;
        return;
    }
    const QJsonArray pages = store->getProfileData(found.folderName, found.folderPath)
                                 .manifest.object()
                                 .value(QStringLiteral("Pages"))
                                 .toObject()
                                 .value(QStringLiteral("Pages"))
                                 .toArray();
    // Pages count from 1, and 0 stands for no particular page. With three pages, page 3 stays 3,
    // while 4, 0 and -1 all become 0, and the scene is then opened without naming a page.
    const int effectivePage = page > 0 && pages.size() >= page ? page : 0;
    KXPages *bar = view->pageBar();
    // When the scene is already shown, nothing is saved or sent; otherwise the plug-in's own scene
    // could be remembered as the one to go back to. Without a particular page, whichever page is
    // open will do.
    if (bar && bar->getCurrentMainProfileName() == found.folderName
        && (effectivePage == 0 || bar->currentPage() == effectivePage))
        return;
    // This must come before the signal, because it reads the present scene from the page bar,
    // which a switch would change. A view without a page bar fails here, so it is never switched.
    if (!rememberPluginProfileState(view, plugin)) {
        qWarning() << "onSwitchToProfile" << "failed to save current profile" << view->getCurrentDeviceUUID()
                   << view->getCurrentDeviceSerialNumber();
        return;
    }
    // The two overloads differ in the page argument; the one without it is used when no valid page
    // was asked for.
    if (effectivePage != 0)
        emit SceneSwitchRequests::instance()->sigSwitchProfile(found.DeviceUUID, found.folderName, effectivePage, view->getCurrentDeviceSerialNumber());
    else
        emit SceneSwitchRequests::instance()->sigSwitchProfile(found.DeviceUUID, found.folderName, view->getCurrentDeviceSerialNumber());
}
