#include "mainwindow/actionlistpane.h"
#include "kxlibrary/kxcontroller.h"

#include "account/kxglobalsettingsmanager.h"
#include "account/kxuser.h"
#include "actionlist/kxactiontreewidget.h"
#include "actionlist/kxsearchwidget.h"
#include "appearance/kxbackgroundlibraryelbrin.h"
#include "canvas/kxactioncanvaswidget.h"
#include "common/utilities.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "inspector/kxpropertyinspectorwidget.h"
#include "mainwindow/actionplacementsurface.h"
#include "mainwindow/trevix.h"
#include "pluginmanager/kxpluginmanager.h"
#include "settings/kxsetting.h"
#include "storewindow/kxstore.h"
#include "support/kxsupportwidget.h"

#include <QCheckBox>
#include <QPointer>

ActionListPane::ActionListPane(Trevix *window) : QObject(window), m_window(window)
{
    m_searchPanel = new KXSearchWidget(window, true);
    m_searchPanel->setFixedWidth(260);
    m_searchPanel->setMinimumHeight(50);
    // The device's tabs before the first show lays them out; the device change after it
    // chooses the first one.
    m_searchPanel->showTabsOf(Utilities::getCurrentDevice());
}

ActionListPane::~ActionListPane()
{
    KXActionTreeWidget::setActionStateReloader(nullptr);
    KXBackgroundLibraryElbrin::setPluginUninstaller(nullptr);
}

void ActionListPane::wire()
{
    Trevix *window = m_window;
    KXActionCanvasWidget *canvas = window->canvas();
    connect(canvas, &KXActionCanvasWidget::sigControllerChanged, m_searchPanel, &KXSearchWidget::sigOnclickController);

    m_actionList = new KXActionTreeWidget(window, m_searchPanel);
    const QPointer<KXActionCanvasWidget> shownCanvas = canvas;
    const QPointer<Trevix> shownWindow = window;
    m_placement = std::make_unique<ActionPlacementSurface>(
        [shownCanvas]() -> KXDeviceDisplayWidget * {
            return shownCanvas ? shownCanvas->getCurrentDisplayWidget().data() : nullptr;
        },
        [shownWindow](KXActionCanvasLabel *key) {
            if (shownWindow)
                shownWindow->showPasteOverlay({key});
        });
    m_actionList->setPlacementSurface(m_placement.get());
    connect(m_actionList, &KXActionTreeWidget::sigInstallPlugin, window,
            [window](const QString &pluginName, const QString &pluginPath) {
                if (KXPropertyInspectorWidget *inspector = window->inspector())
                    inspector->showSelectActionTipsWidget();
                if (KXActionCanvasWidget *canvas = window->canvas())
                    canvas->isPluginHaveBeenDeleted(QString(), pluginName, pluginPath);
                window->installBundledPluginProfiles(pluginName, pluginPath);
            });
    connect(m_searchPanel, &KXSearchWidget::sigCancelSearch, m_actionList, &KXActionTreeWidget::onCancelSearch);
    connect(m_searchPanel, &KXSearchWidget::sigSearchContentChanged, m_actionList,
            &KXActionTreeWidget::onSearchContentChanged);
    connect(
        m_searchPanel, &KXSearchWidget::sigControllerChanged, m_searchPanel,
        [this, window](const QString &controller) {
            m_actionList->setCurrentController(controller);
            window->UpDateActionState(m_actionList, m_searchPanel);
        },
        Qt::DirectConnection);
    m_support = new KXSupportWidget(window);
    connect(window, &Trevix::sigCurrentDeviceChanged, m_support, &KXSupportWidget::updateSupportWidget);

    if (KXPluginManager *plugins = KXPluginManager::instance())
        connect(plugins, &KXPluginManager::pluginDeviceCacheUpdated, m_actionList, &KXActionTreeWidget::requestShowPlugin,
                Qt::QueuedConnection);
    connect(m_actionList, &KXActionTreeWidget::sigClickUninstallPlugin, window, &Trevix::uninstallPlugin);
    connect(m_actionList, &KXActionTreeWidget::sigUninstallPlugin, window,
            [window](const QString &pluginName, const QString &pluginPath, bool deleteKey) {
                if (KXPropertyInspectorWidget *inspector = window->inspector())
                    inspector->showSelectActionTipsWidget();
                if (KXActionCanvasWidget *canvas = window->canvas())
                    canvas->isPluginHaveBeenDeleted(QString(), pluginName, pluginPath);
                if (deleteKey)
                    KXController::instance()->deleteKey(pluginName);
            });
    // The background library's Uninstall removes a plug-in as the action list's own does.
    const QPointer<KXActionTreeWidget> list = m_actionList;
    KXBackgroundLibraryElbrin::setPluginUninstaller([list](const QString &pluginFolder, const QString &pluginsPath) {
        if (list)
            list->requestUninstallPlugin(pluginFolder, pluginsPath);
    });
    // What is kept under a plug-in's name goes with the plug-in: its global settings.
    KXController::instance()->addKeyStore(QStringLiteral("GlobalSettings"), [](const QString &pluginName) {
        return KXGlobalSettingsManager::instance().removeData(pluginName);
    });
    KXStore *store = window->storeWindow();
    connect(store, &KXStore::sigShowRedownloadedPlugin, m_actionList, &KXActionTreeWidget::requestShowPlugin);
    connect(store, &KXStore::sigHideRedownloadedPlugin, m_actionList, &KXActionTreeWidget::requestHidePlugin);
    window->whenSettingWindowMade([this, window](KXSetting *setting) {
        connect(setting, &KXSetting::sigUpdateActionList, m_actionList, &KXActionTreeWidget::onUpdateActionList);
        connect(setting->touchSlideCheckBox(), &QCheckBox::stateChanged, window, [window](int state) {
            if (KXActionCanvasWidget *canvas = window->canvas())
                canvas->setEnableTouchSlide(state == Qt::Checked);
        });
        connect(setting->touchClickCheckBox(), &QCheckBox::stateChanged, window, [window](int state) {
            if (KXActionCanvasWidget *canvas = window->canvas())
                canvas->setEnableTouchClick(state == Qt::Checked);
        });
        connect(setting, &KXSetting::sigThemeCardsVisibilityChanged, m_searchPanel,
                &KXSearchWidget::setThemeCardsVisible);
    });
    connect(window->user(), &KXUser::sigAddKeyPadPack, window, [window](const QString &first, const QString &second) {
        if (KXActionCanvasWidget *canvas = window->canvas())
            emit canvas->sigAddKeyPadPack(first, second);
    });
    connect(window->user(), &KXUser::sigAddKeycapSkin, window, [window](const QString &first, const QString &second) {
        if (KXSetting *setting = window->settingWindow())
            emit setting->sigAddKeycapSkin(first, second);
    });
    connect(m_actionList, &KXActionTreeWidget::sigUpdateTrevixStoreDownloadedData, window,
            &Trevix::onUninstallUpdateTrevixStoreDownloadedData);
    // The action list asks for its stored visibility after it rebuilt itself.
    const QPointer<Trevix> guarded = window;
    KXActionTreeWidget::setActionStateReloader([guarded](KXActionTreeWidget *list, KXSearchWidget *panel) {
        if (guarded)
            guarded->UpDateActionState(list, panel);
    });
}
