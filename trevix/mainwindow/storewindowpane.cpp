#include "mainwindow/storewindowpane.h"

#include "devicebar/kxdebugger.h"
#include "mainwindow/trevix.h"
#include "storewindow/kxdownloadprogresswidget.h"
#include "storewindow/kxstore.h"

#include <QtDebug>

StoreWindowPane::StoreWindowPane(Trevix *window) : QObject(window), m_window(window)
{
    qInfo() << "initWidget _ KXStore start ";
    m_widget = new KXStore;
}

void StoreWindowPane::wire()
{
    Trevix *window = m_window;
    KXStore *store = m_widget;
    connect(store, &KXStore::sigPrintLog, window, &Trevix::printToLogWindow);
    connect(store, &KXStore::sigShowTrevix, window, &Trevix::showTrevix);
    // The store gives (folder, name); the window's slots take (name, folder).
    connect(store, &KXStore::sigLoadPlugin, window,
            [window](const QString &path, const QString &name) { window->loadPlugin(name, path); });
    connect(store, &KXStore::sigUninstallPlugin, window,
            [window](const QString &path, const QString &name) { window->uninstallPlugin(name, path); });
    connect(store, &KXStore::sigLoadIconPack, window,
            [window](const QString &path, const QString &name) { window->loadIconPack(name, path); });
    connect(store, &KXStore::sigUninstallIconPack, window, &Trevix::uninstallIconPack);
    connect(store, &KXStore::sigUninstallScenes, window, &Trevix::uninstallScenes);
    // The store's downloads are shown, and cancelled, in the download list.
    if (KXDownloadProgressWidget *downloads = window->downloadList()) {
        connect(store, &KXStore::sigAddDownloadItem, downloads, &KXDownloadProgressWidget::addDownloadItem);
        connect(store, &KXStore::sigUpdateDownloadProgress, downloads, &KXDownloadProgressWidget::updateDownloadProgress);
        connect(store, &KXStore::sigRemoveDownloadItem, downloads, &KXDownloadProgressWidget::removeDownloadItem);
        connect(downloads, &KXDownloadProgressWidget::sigCancelDownload, store, &KXStore::cancelDownload);
    }
    store->hide();
}
