#include "mainwindow/toolbarspane.h"

#include "account/kxuser.h"
#include "devicebar/kxdebugger.h"
#include "devicebar/kxdeviceconnectlistwidget.h"
#include "devicecontrol/devicecontroller.h"
#include "kxlibrary/kxwebsocketserver.h"
#include "mainwindow/kxnotificationwidget.h"
#include "mainwindow/kxtoolbarwidget.h"
#include "mainwindow/trevix.h"
#include "storewindow/kxdownloadprogresswidget.h"

#include <QCoreApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QTimer>
#include <QtDebug>

ToolbarsPane::ToolbarsPane(Trevix *window) : QObject(window), m_window(window)
{
    m_topBar = new QHBoxLayout;
    m_topBar->setContentsMargins(0, 0, 0, 0);
    m_topBar->setSpacing(0);
    m_deviceChooser = new KXDeviceConnectListWidget(window);
    m_deviceChooser->hide();
    m_topBarFiller = new QWidget(window);
    m_topBarFiller->setObjectName(QStringLiteral("topBarFiller"));
    m_topBarFiller->setStyleSheet(QStringLiteral("background-color : #2D2D2D"));
    m_topBar->addWidget(m_deviceChooser, 0);
    m_topBar->addWidget(m_topBarFiller, 0);

    qInfo() << "initWidget _ KXToolbarWidget start ";
    m_toolbar = new KXToolbarWidget(window->user(), window);
    m_rightToolbar = new KXToolbarRightWidget(window->user(), window);
}

ToolbarsPane::~ToolbarsPane()
{
    if (m_topBar && !m_topBar->parent())
        delete m_topBar.data();
}

QHBoxLayout *ToolbarsPane::topBar() const { return m_topBar; }

void ToolbarsPane::wire()
{
    Trevix *window = m_window;
    KXUser *user = window->user();
    KXNotificationWidget *notification = window->notificationWidget();
    connect(m_rightToolbar, &KXToolbarRightWidget::sigShowNotificationWidget, notification,
            &KXNotificationWidget::showNotificationWidget);
    connect(user, &KXUser::sigLoadingMessageNotification, notification, &KXNotificationWidget::loadingMessageNotification);
    connect(notification, &KXNotificationWidget::sigClearUnreadMessageNotifications, m_rightToolbar,
            &KXToolbarRightWidget::updateNotificationButtonState);
    connect(user, &KXUser::sigUpdateNotificationButtonState, m_rightToolbar,
            &KXToolbarRightWidget::updateNotificationButtonState);
    connect(KXWebsocketServer::instance(), &KXWebsocketServer::sigGetUserToken, m_rightToolbar,
            &KXToolbarRightWidget::onGetUserToken);
    connect(user, &KXUser::sigPrintLog, window, &Trevix::printToLogWindow);
    m_topBar->addWidget(m_rightToolbar, 0);
    connect(window, &Trevix::sigDeviceListed, m_deviceChooser, &KXDeviceConnectListWidget::appendDevice);
    connect(window, &Trevix::sigDeviceUnlisted, m_deviceChooser, &KXDeviceConnectListWidget::removeDevice);
    connect(m_toolbar, &KXToolbarWidget::sigShowTrevixStoreInterface, window, &Trevix::showStoreWindow);
    connect(m_toolbar, &KXToolbarWidget::sigShowTrevixSettingInterface, window, &Trevix::showSettingWindow);
    connect(KXWebsocketServer::instance(), &KXWebsocketServer::sigGetUserToken, m_toolbar,
            &KXToolbarWidget::onGetUserToken);
    connect(m_rightToolbar, &KXToolbarRightWidget::sigShowdownloadprogressWidget, window->downloadList(),
            &KXDownloadProgressWidget::showDownloadProgressWidget);
    // A bundle the account downloaded opens as a second start would; the file goes once the
    // open request has read it.
    connect(user, &KXUser::sigInstallBundle, window, [this, window](const QString &path) {
        window->restoreWindow(QStringLiteral("exe;") + path);
        QTimer::singleShot(m_bundleRemovalDelayMs, window, [path] { QFile::remove(path); });
    });
    // Content the account installs and updates; it gives (folder, name), the window's slots
    // take (name, folder).
    connect(user, &KXUser::sigLoadPlugin, window,
            [window](const QString &path, const QString &name) { window->loadPlugin(name, path); });
    connect(user, &KXUser::sigUpdatePlugin, window,
            [window](const QString &path, const QString &name) { window->updatePlugin(name, path); });
    connect(user, &KXUser::sigLoadIconPack, window,
            [window](const QString &path, const QString &name) { window->loadIconPack(name, path); });
    connect(user, &KXUser::sigUpdateIconPack, window,
            [window](const QString &path, const QString &name) { window->updateIconPack(name, path); });
    // Purchased content downloads in the same list as the store's, cancellable there; every
    // download stops at quit.
    if (KXDownloadProgressWidget *downloads = window->downloadList()) {
        connect(user, &KXUser::sigAddDownloadItem, downloads, &KXDownloadProgressWidget::addDownloadItem);
        connect(user, &KXUser::sigUpdateDownloadProgress, downloads, [downloads](const QString &id, qint64 received, qint64 total) {
            // The list's bars count KiB, so files past 2 GiB still fit an int.
            downloads->updateDownloadProgress(id, int(received / 1024), int(qMax<qint64>(total, 0) / 1024));
        });
        connect(user, &KXUser::sigRemoveDownloadItem, downloads, &KXDownloadProgressWidget::removeDownloadItem);
        connect(downloads, &KXDownloadProgressWidget::sigCancelDownload, user, &KXUser::onCancelDownload);
    }
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, user, &KXUser::cancelAllDownloads);
}
