// The hidden web page of start phase 2: it warms the browser engine up, so the plug-ins'
// pages and the property inspectors open faster after it.
#include "mainwindow/trevix.h"
#include "mainwindow/trevix_p.h"

#include "pluginmanager/qtcefviewwidget.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>

void Trevix::createPreloadPage()
{
    const QString page = QDir::toNativeSeparators(QCoreApplication::applicationDirPath()
                                                  + QStringLiteral("/../Resources/CoreConfiguration/preload_dummy.html"));
    QCefSetting setting;
    setting.backgroundColor = QColor::fromString(getCefBackgroundColor());
    auto *view = new QtCefViewWidget(page, &setting, nullptr);
    view->setPageAttribute(WebPageAttribute::JavascriptEnabled, true);
    view->setPageAttribute(WebPageAttribute::JavascriptCanAccessClipboard, true);
    // A load that starts before the browser exists is no early load to recover from here.
    connect(view, &QtCefViewWidget::sigLoadStarted, view, [view] { view->setLoadStateChangedBeforeCefBrowserCreated(false); });
    view->setObjectName(QStringLiteral("KXPreloadWebView"));
    view->hide();
    // A top-level window without a parent: it goes with the main window at the latest.
    connect(this, &QObject::destroyed, [guard = QPointer<QtCefViewWidget>(view)] { delete guard.data(); });
    d->preloadView = view;
    d->preloadCreated = true;
}
