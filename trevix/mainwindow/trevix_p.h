#pragma once

// The main window's own state, behind its implementation pointer: only its own sources see it.
#include "mainwindow/trevix.h"

#include "keys/keyclipboard.h"

#include <QFuture>
#include <QHash>
#include <QMutex>
#include <QMap>
#include <QPointer>
#include <QRect>
#include <QSet>
#include <QSize>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <vector>

namespace Utilities {
struct ApplicationScan;
}

class QBoxLayout;
class QHBoxLayout;
class QVBoxLayout;

class PasteWidget;

struct TrevixPrivate
{
    int loadingPhase = 0;
    bool preloadCreated = false;
    bool restartRequested = false;
    bool shownOnce = false;
    // What the first window does not show, made once it is shown, one task per turn of the
    // event loop.
    QList<std::function<void()>> afterFirstShow;
    // Earlier versions' data made owner-only on a worker after the first show.
    QFuture<void> dataTightening;
    // The application icon cache: entries read on a worker, icons drawn in slices, files
    // written on a worker.
    QFuture<std::shared_ptr<Utilities::ApplicationScan>> applicationsRead;
    std::shared_ptr<Utilities::ApplicationScan> applicationScan;
    QFuture<void> iconWriting;
    bool maximized = false;
    QRect savedGeometry{0, 0, -1, -1};
    QObject *cefContext = nullptr;
    QTemporaryDir temporaryDir;
    QMap<QString, int> eventCounters;
    // The paste overlay over the canvas; the mutex guards its replacement and show requests.
    QPointer<PasteWidget> pasteWidget;
    QMutex pasteWidgetMutex;
    QHash<QString, int> dialPodStates;
    QPointer<KXUser> user;
    KXNotificationWidget *notification = nullptr;
    QPointer<QWidget> preloadView;
    TrayPane *tray = nullptr;
    KeyPressSocket *keyPressSocket = nullptr;
    LogWindowPane *logWindow = nullptr;
    SettingsWindowPane *settings = nullptr;
    StoreWindowPane *storePane = nullptr;
    ToolbarsPane *toolbars = nullptr;
    SceneBarPane *sceneBarPane = nullptr;
    MultiActionEditorPane *editorPane = nullptr;
    CanvasPane *canvasPane = nullptr;
    InspectorPane *inspectorPane = nullptr;
    ActionListPane *actionListPane = nullptr;
    QVBoxLayout *leftColumn = nullptr;
    QVBoxLayout *centreColumn = nullptr;
    QBoxLayout *centreBody = nullptr;
    QVBoxLayout *rightColumn = nullptr;
    QHBoxLayout *windowLayout = nullptr;
    DeviceAdmission *admission = nullptr;
    QSet<QString> noViewNoticeModels;
    bool soundNoticeShown = false;
    // From the background start until the user brings the window back: no show activates it.
    bool keptInBackground = false;
    std::function<bool()> clipboardOwned;
    bool firstDeviceSelectionWindow = false;
    int infoPacketDelayMs = 100;
    int modeCommandDelayMs = 1000;
    Trevix::SessionTimings sessionTimings;
    QPointer<QTimer> wakeUpTimer;
    bool systemSignalsConnected = false;
    QPointer<QDialog> exitDialog;
    std::function<bool()> trayAvailable;
    std::function<void(int)> applicationExit;
    std::function<void(const QString &, const QStringList &)> restartStart;
    QPointer<QWidget> iconLibrary;
    KXPropertyAnimationTips *tips = nullptr;
    QTimer *packetRateTimer = nullptr;
    KXUploadDialog *uploadDialog = nullptr;
    KXDownloadProgressWidget *downloadList = nullptr;
    QSize lookMinimumSize;
    QSize canvasMinimumSize;
    bool fitPending = false;
    // The centre's fit came while the window was minimised: it runs once the window is restored.
    bool fitWhenRestored = false;
    mcpServer *mcp = nullptr;
    KeyClipboard::CopiedItems keyClipboard;
    bool multiSelect = false;
    int lastCreatedSceneLayout = -1;
    std::function<bool(const QString &, const QString &)> openConfirmation;
    std::function<void(const QString &)> openRequestObserver;
    std::function<void(const Trevix::PluginProfileImport &)> pluginProfileImporter;
    // Unpacked actions and bundles: private folders, removed with the window, since the
    // clipboard and the imports they start read them afterwards.
    std::vector<std::unique_ptr<QTemporaryDir>> openFolders;
};
