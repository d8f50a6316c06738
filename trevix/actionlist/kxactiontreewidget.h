#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QPoint>
#include <QRect>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTreeWidget>

#include <functional>

#include "actionlist/actionlistmodellists.h"
#include "actionlist/actionstatemap.h"

class KXActionCanvasLabel;
class KXActionTreeWidgetItemDelegate;
class KXSearchWidget;
class QLabel;
class QTimer;

// The action list: built-in categories, installed plug-ins, the shared custom row and screen
// themes, each a top-level row with its actions below; filtered per device, controller tab,
// editor and search text, with the user's plug-in order, hidden actions and NEW badges.
// Implementation by concern: kxactiontreewidget_<concern>.cpp.
class KXActionTreeWidget : public QTreeWidget
{
    Q_OBJECT
public:
    // What the main window supplies later; until then these do nothing.
    // Reapplies the persisted visibility of the current device to the list and the panel.
    using ActionStateReloader = std::function<void(KXActionTreeWidget *, KXSearchWidget *)>;
    // Adds a plug-in's actions to the interactive background library.
    using InteractiveBackgroundRegistrar =
        std::function<void(const QJsonObject &manifest, const QString &pluginsRoot, const QString &folderName)>;
    // Whether the store cache enables a plug-in (by title or file name) for the current device.
    using PluginEnabledCheck = std::function<bool(const QString &title, const QString &fileName)>;
    static void setActionStateReloader(ActionStateReloader reloader);
    static void setInteractiveBackgroundRegistrar(InteractiveBackgroundRegistrar registrar);
    static void setPluginEnabledCheck(PluginEnabledCheck check);

    KXActionTreeWidget(QWidget *parent, KXSearchWidget *searchWidget);
    ~KXActionTreeWidget() override;

    // ---- Construction and loading (kxactiontreewidget.cpp, _plugins.cpp)
    void loadThirdPartyPlugins();
    void loadThemePlugins();
    bool loadThirdPartyPluginActions(const QJsonObject &manifest, const QString &pluginsRoot, const QString &folderName,
                                     bool newlyInstalled);
    bool loadThemePluginActions(const QJsonObject &manifest, const QString &themeRoot, const QString &folderName);
    QStringList GetNameFromUUID(QString actionTypeId);
    const ActionListModelLists &modelLists() const { return m_modelLists; }
    static QString builtinPluginsRoot();
    QString customCategoryName() const;

    // ---- Built-in categories and actions (kxactiontreewidget_builtins.cpp)
    void loadPrivatePlugins();
    bool loadPrivatePluginActions(QTreeWidgetItem *groupRow, const QHash<QString, QJsonObject> &privatePlugins,
                                  const QString &pluginsRoot, const QString &folderName);

    // ---- Order, visibility and NEW marks (kxactiontreewidget_state.cpp)
    void restorePluginOrder();
    QString pluginOrderKey(const QTreeWidgetItem *row) const;
    QStringList currentPluginOrder() const;
    void savePluginOrder() const;
    void updatePluginDragFlags();
    void setPluginListEditMode(bool on);
    bool isPluginListEditMode() const { return m_pluginListEditMode; }
    void cacheCurrentActionState() const;
    ActionStateMap traverseAllItemsNonRecursive();
    ActionStateMap normalizeLegacyActionState(const ActionStateMap &legacy) const;
    void initializeNewIndicatorStates(QTreeWidgetItem *groupRow, const QString &pluginKeyToReset);
    void refreshParentNewIndicatorState(QTreeWidgetItem *row);
    void queueNewIndicatorStateSave(const QString &pluginKey, const QString &actionId);
    void flushPendingNewIndicatorStates();
    void handleNewIndicatorItemEntered(QTreeWidgetItem *row);
    static QString newIndicatorFilePath();
    QTimer *newIndicatorSaveTimer() const { return m_newIndicatorSaveTimer; }
    const QHash<QString, QSet<QString>> &pendingNewIndicatorStates() const { return m_pendingNewIndicatorStates; }

    // The visibility map of the current device.
    ActionStateMap cachedActionState;

    // ---- Filtering (kxactiontreewidget_filter.cpp)
    QJsonArray updatePluginsDisplay(const QString &modelKey);
    void onMulticationsSetup(KXActionCanvasLabel *key);
    void onKnobOperatingGroupActionSetup();
    void onNormalSetup();
    void setOnConfigActionRing(bool on);
    QString currentController() const { return m_currentController; }
    QLabel *searchFailureLabel() const { return m_searchFailureLabel; }

    // ---- The click a check box takes (kxactiontreewidget_events.cpp)
    QString recordedClickText() const { return m_recordedClickText; }
    QPoint recordedClickPosition() const { return m_recordedClickPosition; }
    void recordClick(const QString &displayText, const QPoint &viewportPosition);
    void clearRecordedClick();

    KXSearchWidget *searchWidget() const { return m_searchWidget; }

signals:
    void sigUpdateTrevixStoreDownloadedData(QString module, QString pluginName);
    void sigInstallPlugin(QString kxPluginName, QString kxPluginPath);
    void sigClickUninstallPlugin(QString kxPluginName, QString kxPluginPath);
    void sigUninstallPlugin(QString kxPluginName, QString kxPluginPath, bool deleteKey = true);
    void sigPluginDragResult(bool isSuccess);
    void sigUpdateMyself();

public slots:
    void onUpdateMyself();
    QJsonArray setCurrentController(const QString &controller);
    void onCancelSearch();
    void onSearchContentChanged(const QString &searchContent);
    void loadPlugin(const QString &kxPluginName, const QString &kxPluginPath, bool newlyInstalled = false);
    // ---- Tutorials (kxactiontreewidget_tutorial.cpp)
    bool actionSupportsTutorial(const QJsonObject &action) const;
    bool pluginSupportsTutorial(const QJsonObject &pluginData) const;
    bool treeItemSupportsTutorial(const QTreeWidgetItem *item) const;
    QRect actionTutorialButtonRect(QRect itemRect, bool hasNewPluginBlueDot = false) const;

public:
    void applyPluginTutorialToTopItem(QTreeWidgetItem *groupRow, const QJsonObject &manifest);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTreeWidgetItem *makeGroupRow(const QString &iconPath, const QString &displayText, const QStringList &devices);
    QTreeWidgetItem *findCustomRow() const;
    // An action row with the roles every action row carries (name and tooltip translated).
    QTreeWidgetItem *makeActionRow(const QJsonObject &action, const QJsonObject &manifest, const QString &pluginsRoot,
                                   const QString &folderName, const QString &languageFile);
    static bool isObsEnabledForCurrentDevice();
    static void registerInteractiveBackground(const QJsonObject &manifest, const QString &root, const QString &folder);
    void reloadActionState();

    KXSearchWidget *m_searchWidget = nullptr;
    KXActionTreeWidgetItemDelegate *m_delegate = nullptr;
    ActionListModelLists m_modelLists;
    QTimer *m_newIndicatorSaveTimer = nullptr;
    QHash<QString, QSet<QString>> m_pendingNewIndicatorStates;
    bool m_pluginListEditMode = false;
    bool m_privatePluginsLoaded = false;

    QString m_currentController;
    QString m_searchText;
    bool m_multiActionSetup = false;
    QString m_editorController;
    bool m_actionRingSetup = false;
    QLabel *m_searchFailureLabel = nullptr;

    QString m_recordedClickText;
    QPoint m_recordedClickPosition;
};
