// The plug-in's own settings page: found in its manifest, shown in a browser view, and
// registered with the plug-in server after each finished load of its main frame.
#include "inspector/kxpropertyinspectorwidget_p.h"

#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "edition/kxcoreconfiguration.h"
#include "inspector/inspectorpluginpage.h"
#include "inputwidgets/kxactionpropertyinspectorlabel.h"
#include "keys/kxactioncanvaslabel.h"
#include "pluginmanager/webenginestartup.h"
#include "pluginmanager/kxpluginmanager.h"
#include "pluginmanager/pluginlaunchcontract.h"
#include "pluginmanager/qtcefviewwidget.h"
#include "pluginserver/kxpluginserver.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QUrl>
#include <QVBoxLayout>

// Goes from action id to plug-in folder, from there to the page named for the action, and then to
// the browser view. If a step finds nothing, the method returns before loadPropertyInspectorHtml,
// so a view already open is not released here.
void KXPropertyInspectorWidget::showPluginPagePath(KXActionCanvasLabel *key, const QString &actionUUID)
{
    Q_UNUSED(key)
    const QString folder = KXPluginManager::instance()->findPluginPathByUUID(actionUUID);
    if (folder.isEmpty())
        return;
    QString refusal;
    const QString page = InspectorPluginPage::pagePath(folder, Utilities::getManifestJsonData(folder), actionUUID, &refusal);
    if (page.isEmpty()) {
        // Only a refusal whose text contains "outside" is logged; the others end quietly. The test
        // depends on the wording produced by InspectorPluginPage, so the two must change together.
        if (refusal.contains(QLatin1String("outside")))
            qWarning().noquote() << "Property inspector page not shown:" << refusal << "in" << QFileInfo(folder).fileName();
        return;
    }
    // Encoded, so a "#", "?" or "%" in the plug-in's folder name stays part of the path.
    loadPropertyInspectorHtml(QUrl::fromLocalFile(page).toString(QUrl::FullyEncoded));
}

void KXPropertyInspectorWidget::loadPropertyInspectorHtml(const QString &url)
{
    ensureBody();
    // There is one page at a time: the old view and its registration id go before the new view
    // takes their place in m_page.
    releasePropertyInspectorWebView();
    KXActionCanvasLabel *key = shownActionCanvasLabel();
    // The folder is fixed at load time and captured below, so each later load of this view is
    // checked against the plug-in it was opened for, even if another key is shown by then.
    const QString folder = key ? KXPluginManager::instance()->findPluginPathByUUID(key->getActionUUID()) : QString();

    QCefSetting setting;
    const QColor background = QColor::fromString(WebEngineStartup::cefBackgroundColor());
    // The same colour goes to the browser and to the widget's palette, so the area looks the same
    // whichever of the two paints it.
    setting.backgroundColor = background;
    auto *view = new QtCefViewWidget(QString(), &setting, d->m_pageContainer);
    // Set before any load signal can arrive, because the handler below compares its view with
    // m_page.
    d->m_page = view;
    view->setPageAttribute(WebPageAttribute::JavascriptEnabled, true);
    // Pages may copy to the clipboard but never read it: passwords pass through it.
    view->setPageAttribute(WebPageAttribute::JavascriptCanAccessClipboard, true);
    view->setPageAttribute(WebPageAttribute::JavascriptCanPaste, false);
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, background);
    view->setPalette(palette);
    const QString icon = QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + QLatin1Char('/')
                                                  + KXCoreConfiguration::getSoftwareIcon());
    view->setProperty("newPopupIcon", QIcon(icon));
    view->setProperty("newPopupTitle", KXCoreConfiguration::getSoftwareName());
    view->setObjectName(QStringLiteral("PropertyInspectorWebView"));
    view->setMinimumHeight(175);
    view->setBrowserContextMenuPolicy(Qt::NoContextMenu);
    d->m_pageContainer->layout()->addWidget(view);

    // The handlers hold a guarded pointer, which turns null when the view is destroyed, so a late
    // signal cannot reach a deleted view.
    const QPointer<QtCefViewWidget> guarded(view);
    connect(view, &QtCefViewWidget::sigLoadStarted, this, [guarded] {
        if (guarded)
            guarded->setLoadStateChangedBeforeCefBrowserCreated(false);
    });
    // Qt WebEngine reports the main frame's loads only: sub-frames never register.
    connect(view, &QtCefViewWidget::sigLoadingChanged, this, [this, guarded, folder](const WebLoading &loading) {
        if (!guarded)
            return;
        // Registration needs a successful load of the view that is still current. A failed load,
        // or one from a view already replaced, registers nothing.
        if (loading.status == WebLoading::Started)
            guarded->setLoadStateChangedBeforeCefBrowserCreated(false);
        else if (loading.status == WebLoading::Succeeded && guarded == d->m_page)
            registerPluginPage(folder);
    });
    // Loading starts last, after the signals are connected, so the first start and finish are not
    // missed.
    view->load(QUrl(url));
}

// Runs after every successful load. It withdraws the previous id, checks where the page now is,
// records the new registration and only then runs the script that tells the page its port and id.
void KXPropertyInspectorWidget::registerPluginPage(const QString &folderPath)
{
    d->m_pageContainer->show();
    d->m_pageContainer->raise();
    KXActionCanvasLabel *key = shownActionCanvasLabel();
    if (!d->m_page || !key)
        return;
    KXPluginManager *manager = KXPluginManager::instance();
    // The old id goes at every new load: a page that navigated away keeps none, and only
    // the newest registration of the page is admitted.
    manager->revokeInspectorRegistrationId(d->m_registrationId);
    d->m_registrationId.clear();
    d->m_registeredKey = nullptr;
    // The page may have navigated by itself. Anything not in the plug-in's folder gets neither
    // port nor id, and the key's inspector context is emptied so that it names no earlier
    // registration.
    if (!InspectorPluginPage::isPageOfFolder(folderPath, d->m_page->url())) {
        qWarning().noquote() << "Property inspector left its plug-in's page; not registered:"
                             << d->m_page->url().toString().left(200);
        key->setPropertyInspectorContext(QString());
        return;
    }
    const quint16 port = KXPluginServer::instance()->getServerPort();
    const QString id = manager->getPluginUUID();
    const QJsonObject info = Utilities::prepareInfo(KXCoreConfiguration::getSoftwareUUID(), folderPath,
                                                    KXCoreConfiguration::getDeviceUUIDandSerialNumber());
    const QJsonObject manifest = Utilities::getManifestJsonData(folderPath);
    const QString script = InspectorPluginPage::registrationScript(manifest, key->getActionUUID(), port, id, info,
                                                                   InspectorPluginPage::actionInfo(key));
    // The registration is recorded before the script runs, because the script's answer comes back
    // later through a callback.
    d->m_registrationId = id;
    d->m_registeredKey = key;
    key->setPropertyInspectorContext(id);
    const QString page = QStringLiteral("The property inspector of %1").arg(QFileInfo(folderPath).fileName());
    // The callback captures only the text for the log, so it still works if this widget or the key
    // is gone when the answer arrives.
    d->m_page->runJavaScript(script, [page](const QVariant &answer) { PluginLaunchContract::logConnectAnswer(page, answer); });
    // Once the page has been given its script, window activation and keyboard focus go to the key.
    key->activateWindow();
    key->setFocus(Qt::OtherFocusReason);
}

// Null when no page is open, or once the view has been destroyed.
QtCefViewWidget *KXPropertyInspectorWidget::pluginPage() const { return d->m_page.data(); }

QString KXPropertyInspectorWidget::shownInspectorContext() const
{
    // The context is that of the key the page was registered for, which need not be the key shown
    // now. It is empty before registration and after that key has been destroyed.
    if (d->m_registrationId.isEmpty() || !d->m_registeredKey)
        return QString();
    return static_cast<const KXActionCanvasLabel *>(d->m_registeredKey.data())->getContext();
}

// Ends the registration first and then the view. It may be called with neither present.
void KXPropertyInspectorWidget::releasePropertyInspectorWebView()
{
    if (!d->m_registrationId.isEmpty()) {
        // During shutdown the manager may already have been released; instance() is then not
        // called and only the local id is dropped.
        if (!KXPluginManager::isInstancePointerRelease())
            KXPluginManager::instance()->revokeInspectorRegistrationId(d->m_registrationId);
        d->m_registrationId.clear();
        d->m_registeredKey = nullptr;
    }
    if (!d->m_page)
        return;
    QtCefViewWidget *page = d->m_page.data();
    // Disconnected first, so that closing the view sends no more signals to this widget.
    page->disconnect();
    page->close();
    // Deletion waits for the event loop, so this can run inside one of the view's own signal
    // handlers. m_page is cleared straight away, so nothing uses the closing view meanwhile.
    page->deleteLater();
    d->m_page.clear();
}
