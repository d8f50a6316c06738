/*
 * Routes raw bytes between web pages and the devices behind views. A page first binds its socket
 * to a view by model and serial number; its base64 commands then go to that view's controller, and
 * reports matching the commands it registers come back through onDeviceToWebsocket. Two hashes
 * hold the binding in both directions and a third holds the registered commands. Their keys are
 * raw pointers, so entries are removed when the view or socket is destroyed.
 */
#include "pluginserver/pluginwebpagebindings.h"

#include <QDebug>

#include "devicecontrol/devicecontroller.h"
#include "deviceview/deviceviewservices.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "pluginserver/kxpluginserver.h"

PluginWebPageBindings::PluginWebPageBindings(KXPluginServer *server, Views views, KeyboardDevice keyboard,
                                             QObject *parent)
    : QObject(parent), m_server(server), m_views(std::move(views)), m_keyboard(std::move(keyboard))
{
    if (!server)
        return;
    connect(server, &KXPluginServer::sigWebConnectDevice, this, &PluginWebPageBindings::onWebConnectDevice);
    connect(server, &KXPluginServer::sigWebSendToDevice, this, &PluginWebPageBindings::onWebSendToDevice);
    connect(server, &KXPluginServer::sigRegisterWebRequiredCommand, this,
            &PluginWebPageBindings::onRegisterWebRequiredCommand);
    // A keyboard scene's page goes to the web page bound to its view (before the view tells
    // the device); a view without a bound page tells none.
    const QPointer<PluginWebPageBindings> bindings(this);
    // The hook sits in a process-wide service and can outlive this object, hence the guarded
    // pointer in place of a captured this.
    DeviceViewServices::instance().changeKeyboardWebPage = [bindings](KXDeviceDisplayWidget *view, int page) {
        if (bindings && bindings->m_server)
            bindings->m_server->sendChangeWebPage(bindings->getDisplayWebsocket(view), page);
    };
}

QPointer<QWebSocket> PluginWebPageBindings::getDisplayWebsocket(KXDeviceDisplayWidget *view) const
{
    return m_webSocketByView.value(view);
}

QPointer<KXDeviceDisplayWidget> PluginWebPageBindings::viewOfWebsocket(const QWebSocket *socket) const
{
    return m_viewByWebSocket.value(socket);
}

QList<QByteArray> PluginWebPageBindings::webRequiredCommands(const KXDeviceDisplayWidget *view) const
{
    return m_requiredCommands.value(view);
}

bool PluginWebPageBindings::isSendWeb(const KXDeviceDisplayWidget *view, const QByteArray &report) const
{
    return DeviceController::isWebPageReport(report, m_requiredCommands.value(view));
}

// Sets a view up once. The entry in m_requiredCommands, empty at first, doubles as the mark that
// the signals are connected; without that test each new bind would connect them again.
void PluginWebPageBindings::watch(KXDeviceDisplayWidget *view)
{
    if (m_requiredCommands.contains(view))
        return;
    m_requiredCommands.insert(view, {});
    const QPointer<KXDeviceDisplayWidget> guarded(view);
    passReports(view);
    // A device's second interface comes with a controller of its own.
    connect(view, &KXDeviceDisplayWidget::sigControllerAdded, this, [this, guarded](const QPointer<DeviceController> &controller) {
        if (guarded && controller)
            passReports(guarded, controller.data());
    });
    // An address can be reused by a new view: nothing of the old one may stick to it.
    connect(view, &QObject::destroyed, this, [this, view] {
        m_requiredCommands.remove(view);
        m_webSocketByView.remove(view);
    });
}

// Binds the socket to the first view with this model and serial number. A request that fits no
// view is dropped and leaves earlier bindings as they were.
void PluginWebPageBindings::onWebConnectDevice(const QPointer<QWebSocket> &socket, const QString &modelKey,
                                               const QString &serialNumber)
{
    if (!socket || modelKey.isEmpty() || serialNumber.isEmpty() || !m_views)
        return;
    for (KXDeviceDisplayWidget *view : m_views()) {
        if (!view || view->getCurrentDeviceUUID() != modelKey || view->getCurrentDeviceSerialNumber() != serialNumber)
            continue;
        // A page that binds again leaves its old view: that device's reports no longer reach it.
        const QPointer<KXDeviceDisplayWidget> previous = m_viewByWebSocket.value(socket.data());
        // Another page may have taken the old view meanwhile, so its entry goes only if it still
        // points to this socket.
        if (previous && previous != view && m_webSocketByView.value(previous) == socket)
            m_webSocketByView.remove(previous);
        watch(view);
        // Connected at the socket's first bind only. The raw address is captured because a
        // QPointer is already null when destroyed is emitted.
        if (!m_viewByWebSocket.contains(socket.data()))
            connect(socket.data(), &QObject::destroyed, this,
                    [this, raw = socket.data()] { m_viewByWebSocket.remove(raw); });
        m_viewByWebSocket.insert(socket.data(), view);
        m_webSocketByView.insert(view, socket);
        return;
    }
}

void PluginWebPageBindings::onWebSendToDevice(const QString &, const QString &, const QJsonObject &payload,
                                              const QPointer<QWebSocket> &socket)
{
    if (!socket)
        return;
    const QByteArray bytes = QByteArray::fromBase64(payload.value(QStringLiteral("command")).toString().toUtf8());
    const QPointer<KXDeviceDisplayWidget> view = m_viewByWebSocket.value(socket.data());
    // The keyboard stands in only for a socket bound to no view. A bound view without a controller
    // gives no device, and the command is dropped.
    const QPointer<DeviceController> device =
        view ? QPointer<DeviceController>(view->currentController()) : (m_keyboard ? m_keyboard() : nullptr);
    // Raw bytes go only to a device that is open.
    if (!device || !device->isOpen())
        return;
    // The keyboard's light colours come from its page only while the page is shown.
    if (view && DeviceController::isKeyboardLightColours(bytes) && view->keyboardWebWidget() && view->keyboardWebWidget()->isHidden())
        return;
    device->relayPacket(bytes);
}

// The page must have bound to a view first: a command registered earlier is dropped, not kept for
// later.
void PluginWebPageBindings::onRegisterWebRequiredCommand(const QString &command, const QPointer<QWebSocket> &socket)
{
    if (!socket)
        return;
    const QPointer<KXDeviceDisplayWidget> view = m_viewByWebSocket.value(socket.data());
    if (!view)
        return;
    const QByteArray bytes = QByteArray::fromBase64(command.toUtf8());
    // fromBase64 skips characters outside its alphabet instead of failing, so unusable text shows
    // only as an empty result.
    if (bytes.isEmpty()) {
        qWarning() << "Invalid command";
        return;
    }
    QList<QByteArray> &commands = m_requiredCommands[view.data()];
    if (commands.contains(bytes))
        return;
    if (commands.size() >= kMaxRequiredCommands) {
        qWarning() << "registerWebRequiredCommand: the view already passes" << kMaxRequiredCommands << "commands";
        return;
    }
    commands.append(bytes);
    // The controllers were handed a copy of the list, so they learn of the new command only by
    // getting the whole list again.
    passReports(view.data());
}

void PluginWebPageBindings::passReports(KXDeviceDisplayWidget *view)
{
    const QPointer<KXDeviceDisplayWidget> guarded(view);
    for (DeviceController *controller : view->deviceControllers())
        passReports(guarded, controller);
}

void PluginWebPageBindings::passReports(const QPointer<KXDeviceDisplayWidget> &view, DeviceController *controller)
{
    if (!view || !controller)
        return;
    // The controller keeps this callback, so both this object and the view are held by guarded
    // pointers and tested when a report arrives.
    const QPointer<PluginWebPageBindings> self(this);
    controller->setWebPageReports(m_requiredCommands.value(view.data()), [self, view](const QByteArray &report) {
        if (self)
            self->onDeviceToWebsocket(report, view);
    });
}

void PluginWebPageBindings::onDeviceToWebsocket(const QByteArray &data, const QPointer<KXDeviceDisplayWidget> &view)
{
    if (!view || !m_server)
        return;
    const QPointer<QWebSocket> socket = m_webSocketByView.value(view.data());
    if (socket)
        m_server->onDeviceSendToWeb(data, socket);
}
