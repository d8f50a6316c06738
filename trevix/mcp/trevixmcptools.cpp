#include "mcp/trevixmcptools.h"

#include "actions/pluginactionlookup.h"
#include "canvas/kxactioncanvaswidget.h"
#include "common/guithreadmailbox.h"
#include "common/utilities.h"
#include "devicecontrol/devicecontroller.h"
#include "devicemodels/utilities_devicemodels.h"
#include "deviceview/kxdevicedisplaywidget.h"
// The key constructor still takes the device object.
#include "model/actiondata.h"
#include "keys/kxactioncanvaslabel.h"
#include "scenes/kxprofilemanager.h"
#include "scenes/scenefolders.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutexLocker>
#include <QPointer>
#include <QTimer>

#include <atomic>
#include <functional>
#include <optional>

namespace {

std::atomic<int> s_runDelayMs{50};
std::atomic<long long> s_guiWaitMs{5000};

// The device the window shows, with its scenes, when its view and open device are there.
struct ToolDevice
{
    QString modelKey;
    QString serialNumber;
    QList<ProfileInformation> scenes;
};

// GUI thread.
KXDeviceDisplayWidget *currentView(const QString &modelKey, const QString &serialNumber)
{
    KXActionCanvasWidget *canvas = KXActionCanvasWidget::thisWidgetIntaface;
    return canvas ? canvas->getDeviceWidget(modelKey, serialNumber) : nullptr;
}

// GUI thread: the device checks of both tools.
std::optional<ToolDevice> takeToolDevice()
{
    QMutexLocker lock(&KXActionCanvasWidget::s_interfaceMutex);
    ToolDevice device;
    device.modelKey = Utilities::getCurrentDevice();
    device.serialNumber = Utilities::getCurrentSerialNumber();
    KXDeviceDisplayWidget *view = currentView(device.modelKey, device.serialNumber);
    if (!view || !view->currentController() || !view->currentController()->isOpen())
        return std::nullopt;
    device.scenes = KXProfileManager::instance()->getDeviceSerialNumberProfileNameList(device.modelKey,
                                                                                        device.serialNumber);
    return device;
}

std::optional<ToolDevice> toolDevice()
{
    return GuiThreadMailbox::callOnGuiThread<std::optional<ToolDevice>>(takeToolDevice, TrevixMcpTools::guiWait())
        .value_or(std::nullopt);
}

// Walks every page of every scene (scene order, then the order of each scene's pages; a
// scene without a page list is its own one page) and hands each placed action to visit until
// it returns true. Any thread.
bool walkActions(const QList<ProfileInformation> &scenes, const std::function<bool(const QJsonObject &)> &visit)
{
    KXProfileManager *store = KXProfileManager::instance();
    for (const ProfileInformation &scene : scenes) {
        const ProfileData main = store->getProfileData(scene.folderName, scene.folderPath);
        const QJsonObject root = main.manifest.object();
        const QJsonObject pages = root.value(QLatin1String("Pages")).toObject();
        for (const QString &name : KXProfileManager::pageNamesOf(pages, scene.folderName)) {
            QJsonObject page;
            if (name == scene.folderName) {
                page = root;
            } else {
                // A page name comes from the manifest: only a generated name inside "profiles".
                const QString path = SceneFolders::subSceneFolder(scene.folderPath, name);
                if (path.isEmpty())
                    continue;
                page = store->getProfileData(name, path).manifest.object();
            }
            for (const QJsonObject &action :
                 TrevixMcpTools::flattenPageActions(page.value(QLatin1String("Actions")).toObject())) {
                if (visit(action))
                    return true;
            }
        }
    }
    return false;
}

// GUI thread: installs the action on the view's transfer key and runs it there (willAppear
// first, the action one run delay later). The view made and wired that key as it does its
// grid keys, so what the action asks of the view, the canvas and the window reaches them.
// False when the view, its device or its transfer key is gone.
bool runOnTransferKey(const QString &modelKey, const QString &serialNumber, const ActionData &action)
{
    QMutexLocker lock(&KXActionCanvasWidget::s_interfaceMutex);
    KXDeviceDisplayWidget *view = currentView(modelKey, serialNumber);
    if (!view || !view->currentController())
        return false;
    auto *key = dynamic_cast<KXActionCanvasLabel *>(view->getTransferActionLabel());
    if (!key)
        return false;
    // The key runs nothing of a plug-in that is gone: the caller is told so.
    if (PluginActionLookup::instance()->isPluginRemoved(modelKey, action.UUID))
        return false;
    key->setThisSerialNumber(key->getSerialNumber());
    key->setLocation(KXActionCanvasLabel::kNoLocation);
    key->setActionData(action, false);
    emit key->sigWillAppear();
    QPointer<KXActionCanvasLabel> target(key);
    QTimer::singleShot(TrevixMcpTools::runDelay(), key, [target] {
        if (target)
            emit target->sigExecPerformAction(true, true, 50, QString(), -1);
    });
    return true;
}

} // namespace

namespace TrevixMcpTools {

nlohmann::json textResult(const QString &text)
{
    return nlohmann::json::array({{{"type", "text"}, {"text", text.toStdString()}}});
}

QString contextOf(const QString &actionId)
{
    QString context = actionId;
    return context.remove(QLatin1Char('-'));
}

QString describeOf(const QJsonObject &action)
{
    const QJsonArray states = action.value(QLatin1String("States")).toArray();
    if (states.isEmpty())
        return QString();
    const int state = action.value(QLatin1String("State")).toInt(0);
    const int index = state >= 0 && state < states.size() ? state : 0;
    return states.at(index).toObject().value(QLatin1String("Title")).toString();
}

QList<QJsonObject> flattenPageActions(const QJsonObject &actions)
{
    QList<QJsonObject> flat;
    const auto appendObjects = [&flat](const QJsonArray &items) {
        for (const QJsonValue &item : items)
            if (item.isObject())
                flat.append(item.toObject());
    };
    for (auto it = actions.begin(); it != actions.end(); ++it) {
        const QString key = it.key();
        if (key.contains(QLatin1String("-1")) || !it.value().isObject())
            continue;
        const QJsonObject member = it.value().toObject();
        if (key == QLatin1String("cardList")) {
            for (const QJsonValue &card : member.value(QLatin1String("Actions")).toArray())
                appendObjects(card.toObject().value(QLatin1String("Actions")).toArray());
        } else if (key.startsWith(QLatin1String("touchbar"))) {
            appendObjects(member.value(QLatin1String("Actions")).toArray());
        } else {
            flat.append(member);
        }
    }
    return flat;
}

void setRunDelay(int ms)
{
    s_runDelayMs = ms;
}

int runDelay()
{
    return s_runDelayMs.load();
}

void setGuiWait(std::chrono::milliseconds wait)
{
    s_guiWaitMs = wait.count();
}

std::chrono::milliseconds guiWait()
{
    return std::chrono::milliseconds(s_guiWaitMs.load());
}

} // namespace TrevixMcpTools

nlohmann::json use_trevix_handler(const nlohmann::json &arguments, const std::string &)
{
    using TrevixMcpTools::textResult;
    if (!arguments.is_object() || !arguments.contains("context") || !arguments.at("context").is_string())
        return textResult(QStringLiteral("Execution failed1"));
    const QString context =
        TrevixMcpTools::contextOf(QString::fromStdString(arguments.at("context").get<std::string>()));
    const std::optional<ToolDevice> device = toolDevice();
    if (!device || context.isEmpty())
        return textResult(QStringLiteral("Execution failed1"));

    std::optional<ActionData> found;
    walkActions(device->scenes, [&](const QJsonObject &object) {
        ActionData action(object);
        action.State = object.value(QLatin1String("State")).toInt(0);
        if (TrevixMcpTools::contextOf(action.ActionID) != context)
            return false;
        found = action;
        return true;
    });
    if (!found)
        return textResult(QStringLiteral("Execution failed!!end"));

    const ActionData action = *found;
    const QString modelKey = device->modelKey;
    const QString serialNumber = device->serialNumber;
    const std::optional<bool> ran =
        GuiThreadMailbox::callOnGuiThread<bool>([=] { return runOnTransferKey(modelKey, serialNumber, action); },
                                                TrevixMcpTools::guiWait());
    if (!ran.value_or(false))
        return textResult(QStringLiteral("Execution failed2"));
    return textResult(QStringLiteral("Successfully executed"));
}

nlohmann::json get_trevix_handler(const nlohmann::json &, const std::string &)
{
    const std::optional<ToolDevice> device = toolDevice();
    if (!device)
        return TrevixMcpTools::textResult(QString());
    QJsonArray entries;
    walkActions(device->scenes, [&entries](const QJsonObject &action) {
        const QString context = TrevixMcpTools::contextOf(action.value(QLatin1String("ActionID")).toString());
        if (!context.isEmpty())
            entries.append(QJsonObject{{"context", context}, {"describe", TrevixMcpTools::describeOf(action)}});
        return false;
    });
    return TrevixMcpTools::textResult(QString::fromUtf8(QJsonDocument(entries).toJson(QJsonDocument::Compact)));
}
