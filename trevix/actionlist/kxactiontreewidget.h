#pragma once

#include <QHash>
#include <QList>
#include <QPersistentModelIndex>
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
#include "common/packagestaging.h"
#include "pluginmanager/plugindata.h"

struct ActionData;
class KXActionCanvasLabel;
class QDrag;
class QMimeData;
class SettingsStore;
class KXActionTreeWidgetItemDelegate;
class KXSearchWidget;
class QLabel;
class QMenu;
class ZipManager;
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
    // modelKey empty: the current device's model.
    using PluginEnabledCheck =
        std::function<bool(const QString &title, const QString &fileName, const QString &modelKey)>;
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
    QLabel *searchFailureLabel() const { return m_searchFailureLabel; }

    // ---- The click a check box takes (kxactiontreewidget_events.cpp)
    QString recordedClickText() const { return m_recordedClickText; }
    QPoint recordedClickPosition() const { return m_recordedClickPosition; }
    void recordClick(const QString &displayText, const QPoint &viewportPosition);
    void clearRecordedClick();

    KXSearchWidget *searchWidget() const { return m_searchWidget; }

    // ---- Plug-in management (kxactiontreewidget_manage.cpp)
    static bool hasPluginSuffix(const QString &folderName);
    // A plug-in folder name of one component inside the installed plug-ins folder.
    static bool isRemovablePluginFolder(const QString &folderName, const QString &pluginsRoot);
    // The uninstall question (title, text); true for OK. Tests answer it; by default a box asks.
    using UninstallConfirmation = std::function<bool(const QString &title, const QString &text)>;
    void setUninstallConfirmation(UninstallConfirmation confirmation);
    // The plug-in menu of a row; null when the row has none. The caller owns it.
    QMenu *buildRightClickMenu(QTreeWidgetItem *item);
    void showRightClickMenu(QTreeWidgetItem *item, const QPoint &globalPos);
    void showPlugin(const QString &kxPluginName, const QString &kxPluginPath, bool newlyInstalled);

    // ---- Importing packages (kxactiontreewidget_import.cpp)
    // True when the file was taken and unpacking started; the rest follows the unpacker.
    // Without `done` the list loads the installed plug-in itself; with it, the outcome goes to
    // `done` once the import is over (also when it failed), and an installed plug-in is left
    // for the asker to record and load. An installed plug-in is replaced only by a newer
    // version, unless the asker has had the user agree to replace the one the archive names
    // (AnyVersion).
    enum class ReplaceRule { OnlyNewer, AnyVersion };
    bool importThirdPartyPlugins(const QString &filePath, PackageImportDone done = {},
                                 ReplaceRule rule = ReplaceRule::OnlyNewer);
    // A plug-in folder (".doVideva" or ".polvekPlugin", a trailing "/" allowed) copied into
    // the installed plug-ins: staged beside an installed one of that name, which is replaced
    // only once the copy is complete. The folder must hold a readable manifest. False when the
    // path is no plug-in folder; otherwise `done` gets the outcome before this returns.
    bool importThirdPartyPluginFolder(const QString &folderPath, PackageImportDone done = {});
    // Starts a plug-in an import put in place and lists its actions (what an import without
    // `done` does itself); false when it did not load.
    bool startInstalledPlugin(const QString &name, const QString &root, bool newlyInstalled);
    // A keyboard-screen theme package (".kxtheme"): always replaces the installed theme of its
    // name. True when the file was taken and unpacking started; `done`, when given, gets the
    // outcome once the import is over (Installed once the theme is in place and listed,
    // otherwise Failed with the reason). With removeSource the opened file goes once unpacked.
    bool importThemePlugins(const QString &filePath, bool removeSource, PackageImportDone done = {});
    // Copies a package to its staging folder (tests make it fail).
    using ImportCopier = PackageStaging::Copier;
    void setImportCopier(ImportCopier copier);

    // ---- Dragging, double-click placement and reordering (kxactiontreewidget_drag.cpp)
    // Where a double-clicked action goes: the keys of the page the canvas shows and its page
    // bar. The main window supplies it; without one a double-click places nothing.
    class PlacementSurface
    {
    public:
        virtual ~PlacementSurface() = default;
        // The keys of the page shown, in the order placement tries them.
        virtual QList<KXActionCanvasLabel *> currentPageKeys() const = 0;
        // Adds a page directly after the current one and shows it; false when refused.
        virtual bool addPageAfterCurrent() = 0;
        // The shown main scene is a keyboard scene: nothing is placed by double-click.
        virtual bool isKeyboardScene() const { return false; }
        // Shows the info overlay over the key that received the action.
        virtual void showPlacedOverlay(KXActionCanvasLabel *) {}
    };
    void setPlacementSurface(PlacementSurface *surface) { m_placementSurface = surface; }
    // Runs a drag the list starts (QDrag::exec by default; tests answer without a modal loop).
    using DragRunner = std::function<Qt::DropAction(QDrag *drag, Qt::DropActions allowed)>;
    void setDragRunner(DragRunner runner) { m_dragRunner = std::move(runner); }
    // The payload of an action (or theme) drag of the row; every drop target reads it.
    static QMimeData *createActionDragPayload(const QTreeWidgetItem *row);
    static bool FindKeyForJson(const QString &key, const QJsonObject &object);
    // Places the action on the first free key of the page shown that takes it; a full page
    // gets a new page after it.
    void AddAction(ActionData action);
    // Where a reorder drop of top-level row `source` at the viewport position puts it.
    int reorderTargetIndex(int source, const QPoint &dropPosition) const;
    // Moves top-level row `source` there and stores the order; false when it stays.
    bool reorderPluginRow(int source, const QPoint &dropPosition);

signals:
    void sigUpdateTrevixStoreDownloadedData(QString module, QString pluginName);
    void sigInstallPlugin(QString kxPluginName, QString kxPluginPath);
    void sigClickUninstallPlugin(QString kxPluginName, QString kxPluginPath);
    void sigUninstallPlugin(QString kxPluginName, QString kxPluginPath, bool deleteKey = true);
    void sigPluginDragResult(bool isSuccess);
    void sigUpdateMyself();

public slots:
    void onUpdateMyself();
    void requestUninstallPlugin(const QString &kxPluginName, const QString &kxPluginPath);
    // The same removal with the folder moved to the desktop's trash instead of deleted; false,
    // and the plug-in left installed and running, when the trash cannot take it.
    bool requestUninstallPluginToTrash(const QString &kxPluginName, const QString &kxPluginPath);
    void requestShowPlugin(const QString &kxPluginName, const QString &kxPluginPath);
    void requestShowInstalledPlugin(const QString &kxPluginName, const QString &kxPluginPath);
    void requestHidePlugin(const QString &kxPluginName, const QString &kxPluginPath);
    // Rebuild of one plug-in's rows from the manifest the plug-in manager now holds.
    void updatePluginShow(const QString &kxPluginName, const QString &kxPluginPath);
    void requestUpdatePlugin(const QString &kxPluginName, const QString &kxPluginPath);
    void onUpdateActionList(const QString &kxPluginName, const QString &kxPluginPath, bool isEnable);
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
    static QString tutorialUrlForAction(const QJsonObject &action);
    static QString tutorialUrlForPlugin(const QJsonObject &pluginData);
    void openItemTutorial(QTreeWidgetItem *item);
    // The tooltip over a group row's tutorial button (not in Chinese); empty elsewhere.
    QString tutorialToolTipAt(const QPoint &viewportPosition, QRect *button = nullptr) const;
    void openTutorialFallback(const QString &unused);
    // The edition's general guide page; empty for editions without one.
    static QString tutorialFallbackAddress();
    // Opens an http or https address; other schemes are logged and not opened.
    static bool openTutorialAddress(const QString &address);
    // Opens a web address (Utilities::openWebUrl by default; tests record it).
    using UrlOpener = std::function<void(const QString &address)>;
    static void setUrlOpener(UrlOpener opener);
    void applyPluginTutorialToTopItem(QTreeWidgetItem *groupRow, const QJsonObject &manifest);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private slots:
    void displayConfirmationUninstallPluginWindow(PluginData pluginData);

private:
    // The plug-in's rows leave the list and its process or page ends; its folder is untouched.
    void removePluginFromList(const QString &kxPluginName, const QString &kxPluginPath);
    // Copies the store cache's devices into the plug-in's rows; false when it has none.
    bool refreshPluginDeviceLists(const QString &kxPluginName, const QString &kxPluginPath);
    void scheduleRightClickMenu(QTreeWidgetItem *item);
    // Replaces the plug-in's rows in the group that holds them; false when it has none.
    bool rebuildPluginRows(const QString &kxPluginName, const QString &kxPluginPath);
    UninstallConfirmation m_uninstallConfirmation;
    ZipManager *startUnpacking(const QString &filePath, const QString &target, const QString &unpackFolder,
                               std::function<void(ZipManager *, QString, QString)> onFinish,
                               std::function<void(QString)> onError);
    // archiveName: the package's name, which the refusals name; agreedName: the plug-in the
    // user agreed to replace whatever its version (empty: none).
    void installUnpackedPlugin(const QString &unpackFolder, const QString &root, const QString &archiveName,
                               const QString &agreedName, const PackageImportDone &done);
    // Stages `source` as the plug-in `name` of `root` and swaps it in; the installed one of
    // that name stops first. The outcome goes to `done`, or without it the list loads it.
    void installPluginFolder(const QString &source, const QString &name, const QString &root,
                             const QJsonObject &installedManifest, const PackageImportDone &done);
    void installUnpackedTheme(const QString &unpackFolder, const QString &themeName, const QString &root,
                              const PackageImportDone &done);
    bool stageFolder(const QString &source, const QString &staging);
    ImportCopier m_importCopier;
    QTreeWidgetItem *makeGroupRow(const QString &iconPath, const QString &displayText, const QStringList &devices);
    QTreeWidgetItem *findCustomRow() const;
    // A plug-in's language file (action type id -> "Name", "Tooltip"), read once for all of
    // its rows; empty when it is missing or no JSON object.
    static QJsonObject languageTexts(const QString &languageFile);
    // An action row with the roles every action row carries (name and tooltip translated).
    QTreeWidgetItem *makeActionRow(const QJsonObject &action, const QJsonObject &manifest, const QString &pluginsRoot,
                                   const QString &folderName, const QJsonObject &languageTexts);
    static bool isObsEnabledForCurrentDevice();
    static bool isObsEnabledFor(const QString &modelKey);
    void followObsSwitch(const QString &modelKey);
    static void registerInteractiveBackground(const QJsonObject &manifest, const QString &root, const QString &folder);
    void reloadActionState();

    KXSearchWidget *m_searchWidget = nullptr;
    KXActionTreeWidgetItemDelegate *m_delegate = nullptr;
    ActionListModelLists m_modelLists;
    QTimer *m_newIndicatorSaveTimer = nullptr;
    QHash<QString, QSet<QString>> m_pendingNewIndicatorStates;
    SettingsStore *m_newIndicatorBatch = nullptr; // the new-mark file while the plug-in list loads
    bool m_pluginListEditMode = false;
    bool m_privatePluginsLoaded = false;

    QString m_currentController;
    QString m_searchText;
    bool m_multiActionSetup = false;
    QString m_editorController;
    bool m_actionRingSetup = false;
    QLabel *m_searchFailureLabel = nullptr;

    // Mouse state of the viewport (kxactiontreewidget_drag.cpp).
    bool handleLeftPress(QMouseEvent *event);
    void handleMouseMove(QMouseEvent *event);
    void handleRelease(QMouseEvent *event);
    void startActionDrag();
    void clearPressState();
    void clearDragState();
    // One placement pass; true when the action was placed or refused with the message.
    bool placeOnFirstFreeKey(const ActionData &action, const QList<KXActionCanvasLabel *> &keys, bool &refused);
    PlacementSurface *m_placementSurface = nullptr;
    DragRunner m_dragRunner;
    Qt::DropAction runDrag(QDrag *drag, Qt::DropActions allowed);
    QPersistentModelIndex m_pressedGroupIndex;
    QPoint m_pressedGroupPosition;
    bool m_pressTogglesGroup = false;
    bool m_actionDragArmed = false;
    QPoint m_actionDragPosition;
    QPersistentModelIndex m_actionDragIndex;
    QRect m_actionDragRect;

    QString m_recordedClickText;
    QPoint m_recordedClickPosition;
};
