#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWebSocket>
#include <functional>

class DeviceController;
class KXDeviceDisplayWidget;
class KXPluginServer;

// Binds Trevix's keyboard web pages to device views: which page belongs to which view, the
// raw commands a page writes to its device, and the device reports it registered for, which
// the view's device controllers hand to it (no window between: the page's own bytes).
class PluginWebPageBindings : public QObject
{
    Q_OBJECT
public:
    static constexpr int kMaxRequiredCommands = 64;
    using Views = std::function<QList<KXDeviceDisplayWidget *>()>;
    // The keyboard that connected last, for pages bound to no view.
    using KeyboardDevice = std::function<QPointer<DeviceController>()>;

    PluginWebPageBindings(KXPluginServer *server, Views views, KeyboardDevice keyboard, QObject *parent = nullptr);

    QPointer<QWebSocket> getDisplayWebsocket(KXDeviceDisplayWidget *view) const;
    QPointer<KXDeviceDisplayWidget> viewOfWebsocket(const QWebSocket *socket) const;
    QList<QByteArray> webRequiredCommands(const KXDeviceDisplayWidget *view) const;
    // Whether a report of the view's device begins with a command its page registered (the
    // controllers' rule, DeviceController::isWebPageReport; they also pass a keyboard's web
    // replies, a size header and the reports it announced among them).
    bool isSendWeb(const KXDeviceDisplayWidget *view, const QByteArray &report) const;

public slots:
    void onWebConnectDevice(const QPointer<QWebSocket> &socket, const QString &modelKey, const QString &serialNumber);
    void onWebSendToDevice(const QString &context, const QString &action, const QJsonObject &payload,
                           const QPointer<QWebSocket> &socket);
    void onRegisterWebRequiredCommand(const QString &command, const QPointer<QWebSocket> &socket);
    void onDeviceToWebsocket(const QByteArray &data, const QPointer<KXDeviceDisplayWidget> &view);

private:
    void watch(KXDeviceDisplayWidget *view);
    // The view's controllers hand the reports its page registered for to the page.
    void passReports(KXDeviceDisplayWidget *view);
    void passReports(const QPointer<KXDeviceDisplayWidget> &view, DeviceController *controller);

    QPointer<KXPluginServer> m_server;
    Views m_views;
    KeyboardDevice m_keyboard;
    QHash<const QWebSocket *, QPointer<KXDeviceDisplayWidget>> m_viewByWebSocket;
    QHash<const KXDeviceDisplayWidget *, QPointer<QWebSocket>> m_webSocketByView;
    QHash<const KXDeviceDisplayWidget *, QList<QByteArray>> m_requiredCommands;
};
