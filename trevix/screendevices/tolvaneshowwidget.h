#pragma once

#include "keys/keyclipboard.h"
#include "keys/screendevicewidget.h"
#include "deviceview/tolvanestriptarget.h"
#include "keyimages/keystripanimationhost.h"
#include "model/actiondata.h"

#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QPointer>
#include <QRecursiveMutex>
#include <QWaitCondition>
#include <QWidget>

#include <functional>

class BackgroundWidget;
class KXActionCanvasLabel;
#include "devicecontrol/devicecontroller.h"
class QLabel;
class QMimeData;
class QPushButton;
class QThread;
class QTimer;

// The Tolvane keyboard's touch strip (1680 x 176 device pixels) in the editor and on the
// device: a scrolling row of 36 pages of 560 x 176, three of them visible, each holding one
// card or up to four units of keys. The editor shows the strip at a third of the device scale
// (568 x 58) on a picture of the keyboard. The widget keeps the strip in the current scene,
// composes a device frame every 40 ms and writes it as three JPEG parts, turns touches on the
// strip into key actions, card taps and scrolling, and lets the user edit the strip by drag
// and drop, copy, paste and delete. Its implementation is split by concern:
// tolvaneshowwidget.cpp (items and layout), _frames.cpp, _scene.cpp, _touch.cpp, _editing.cpp.
class TolvaneShowWidget : public QWidget, public KeyStripAnimationHost, public TolvaneStripTarget, public ScreenDeviceWidget
{
    Q_OBJECT

public:
    static constexpr int kPageCount = 36;
    static constexpr int kUnitsPerPage = 4;
    static constexpr int kPageStep = 191;
    static constexpr int kVisiblePages = 3;
    static constexpr int kMaxItems = 36;
    static constexpr int kFrameIntervalMs = 40;
    static constexpr int kEmptyStripBlackMs = 999;
    static constexpr int kResumeAfterReloadMs = 50;
    static constexpr int kTapKeyUpDelayMs = 50;

    TolvaneShowWidget(DeviceController *controller, QWidget *parent = nullptr);
    ~TolvaneShowWidget() override;

    // ---- Items and layout ----
    KXActionCanvasLabel *createBtn(const ActionData &record, int location, int widthUnits);
    void configureTolvaneCardLabel(KXActionCanvasLabel *card, int page);
    static bool isTolvaneCardLabel(const KXActionCanvasLabel *label);
    static int getCardPageIndex(const KXActionCanvasLabel *card);
    static void setCardPageIndex(KXActionCanvasLabel *card, int page);
    int getWidgetCurrx() const { return widgetCurrX; }
    QList<KXActionCanvasLabel *> getListLable() const { return labelList; }
    QList<KXActionCanvasLabel *> getVisibleCardActionLabels() const;
    QList<QPair<KXActionCanvasLabel *, int>> getVisibleCardActionLabelScreens() const;
    void addOneBtn();
    int currentPageIndex() const { return currentPage; }
    int usedPageCount() const { return pageCount; }
    bool themeMode() const { return isTheme; }
    QWidget *pageWidget(int page) const { return pageWidgets.value(page); }
    QWidget *stripContent() const { return contentWidget; }
    BackgroundWidget *stripArea() const { return backgroundWidget; }
    DeviceController *currentDevice() const;

    // ---- Frames ----
    QImage getSendDeviceImage();
    QImage getWidgetImage(QWidget *page);
    void sendDeviceImage(const QImage &frame);
    // One step of the 40 ms frame timer (public so that a test drives it).
    void sendFrameTick();
    QTimer *frameTimer() const { return m_frameTimer; }
    bool isSendPaused() const { return sendPaused; }
    // The strip's shared precise 10 ms timer for animated cards.
    QTimer *stripFrameTimer() override;
    // The last frame counter used by any strip of the program.
    static quint8 lastFrameCounter();

    // The keyboard's serial number as its view knows it (also before the device opened): the
    // items tell their plug-ins which device they are on with it.
    void setSerialNumber(const QString &serialNumber);

    // ---- Scene ----
    void hideWidget() override { hide(); }
    bool followsMainScene() const override { return true; }
    void setCurrentMainProfileName(const QString &name) override;
    void setCurrentMainProfilePath(const QString &path) override;
    QString getCurrentMainProfilePath() const override { return currentMainProfilePath; }
    void updateData() override;
    bool saveWidgetCurrXToProfile();
    int getWidgetCurrXFormProfile();
    void saveAllProfile();

    // ---- Touch (device points on the strip) ----
    int gridIndexAtDevicePos(const QPoint &pos) const;
    KXActionCanvasLabel *gridLabelAtDevicePos(const QPoint &pos) const;
    QPoint devicePointInLabel(KXActionCanvasLabel *label, const QPoint &pos) const;
    void touchTolvanePressed(QPoint pos) override;
    void touchTolvaneLongPressed(QPoint pos) override;
    void touchTolvaneMove(QPoint pos) override;
    void touchTolvaneReleased(QPoint pos) override;
    void touchTolvaneMoveReleased(QPoint pos) override;
    void touchCancel(QPoint pos) override;
    void switchToNextScene() override;
    void switchToPreviousScene() override;
    void sendKeyboardAreaEvent(int area) override;
    void passRequestsOn(QObject *context, const Requests &requests) override;

    // ---- Editing ----
    int gridIndexForButton(KXActionCanvasLabel *label) const { return int(labelList.indexOf(label)); }
    int indexAtGlobalPos(const QPoint &globalPos) const;
    int cardPageAtGlobalPos(const QPoint &globalPos) const;
    bool moveCardToPage(KXActionCanvasLabel *card, int page);
    void startButtonDrag(const QPoint &globalPos);
    void updateDragGhostPos(const QPoint &globalPos);
    void finishButtonDrag(const QPoint &globalPos);
    bool canAddAction();
    void deleteActionItem(KXActionCanvasLabel *item);
    void copyItem(KXActionCanvasLabel *item);
    static KeyClipboard::CopiedItems &sharedMimeDataList();

    // What tests and the device view inject: a monotonic clock (ms) for the empty strip's black
    // second, and the one-shot scheduler of the delayed steps (the reload's 50 ms pause, a
    // tap's key-up); both default to the real ones.
    using Clock = std::function<qint64()>;
    using Scheduler = std::function<void(int ms, std::function<void()> step)>;
    void setClock(Clock clock) { m_clock = std::move(clock); }
    void setScheduler(Scheduler scheduler) { m_scheduler = std::move(scheduler); }
    // The theme drop's folder copy (the real one by default), replaceable to test a failure.
    using FolderCopy = std::function<bool(const QString &from, const QString &to)>;
    void setFolderCopy(FolderCopy copy) { m_folderCopy = std::move(copy); }
    // How a card's settings reach its plug-in (the plug-in server's didReceiveSettings by
    // default).
    using SettingsNotifier = std::function<void(KXActionCanvasLabel *card)>;
    void setSettingsNotifier(SettingsNotifier notifier) { m_settingsNotifier = std::move(notifier); }
    // How a warning reaches the user (non-modal box by default).
    using Warning = std::function<void(const QString &title, const QString &text)>;
    void setWarning(Warning warning) { m_warning = std::move(warning); }

public slots:
    void updateDisplay();
    void showPrev();
    void showNext();
    int getTotalWidth() const;
    void initGridData() {}
    void setBackgroundImage(const QImage &image) override;
    void setWidgetBackgroundImage(const QImage &image) override;
    void startSendImageLoop();
    void stopSendImageLoop();
    void pasteAction();
    void copyAction() {}

signals:
    void sigTouchbarCurrentItemChanged(KXActionCanvasLabel *label);
    void sigTouchbarSettingShow(KXActionCanvasLabel *label);
    void sigShowAddActionTipsWidget();
    void sigStartAudioPlay(KXActionCanvasLabel *actionCanvasLabel, int index);
    void sigAdjustAudioPlayVolume(KXActionCanvasLabel *actionCanvasLabel, const QString &actionID, double volume);
    void sigStopAudioPlay(const QString &actionID);
    void sigSwitchToDefaultProfile(const QString &deviceUUID, QString serialNumber);
    void sigSwitchToPreviousProfile(const QString &deviceUUID, QString serialNumber);
    void sigSwitchToNextProfile(const QString &deviceUUID, QString serialNumber);
    void sigPreviousPage();
    void sigNextPage();
    void sigGotoPage(int page);
    void sigControllerChanged(const QString &controller);
    void sigSwitchProfile(const QString &deviceUUID, const QString &ProfileUUID, QString serialNumber);
    void sigSwitchProfile(const QString &deviceUUID, const QString &ProfileUUID, int page, QString serialNumber);
    void doubleClickedMultiAction(KXActionCanvasLabel *sigSender);
    void sigDoubleClickedMultiActionLunBo(KXActionCanvasLabel *sigSender);
    void sigDoubleClickedMultiActionToggle(KXActionCanvasLabel *sigSender);
    void sigSendDeviceImage(const QImage &image);
    void sigSendTouchbarImage(QImage image);
    void sigSendTouchbarBackgroundImage(QImage backgroundImage);
    void sigNewDeviceFrame(const QImage &frameImg);
    // A card's action changed a level of the device (its brightness).
    void sigUpdateActionProgressDisplay(DeviceController *controller);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void clearPages();
    void layoutTheme();
    void layoutPages();
    void snapContent();
    void connectItem(KXActionCanvasLabel *item);
    void notifyCardSettings(KXActionCanvasLabel *card);
    void schedule(int ms, std::function<void()> step);
    qint64 nowMs() const;
    void showWarning(const QString &title, const QString &text);
    void endGestures();
    void snapAfterTouch();
    void itemMenu(KXActionCanvasLabel *item, const QPoint &globalPos);
    void backgroundMenu(const QPoint &globalPos);
    void addBackgroundRows(class QMenu *menu, KXActionCanvasLabel *target);
    void addMacroRow(class QMenu *menu);
    void openMacroRecorder();
    void dropTheme(const QMimeData *mime);
    void dropAction(QDropEvent *event, int targetPage);
    bool acceptsActionDrag(const QMimeData *mime, QObject *source);
    void sendImageLoop();
    void requestWorkerFrame();

    // ---- Model and layout ----
    QPointer<DeviceController> device;
    // The editor of the keyboard's on-board macros, one for the strip (its menus open it).
    QPointer<class MacroRecorder> macroRecorder;
    QString serialNumber;
    QString currentProfileName, currentProfilePath;
    QString currentMainProfileName, currentMainProfilePath;
    bool isTheme = false;
    BackgroundWidget *backgroundWidget = nullptr;
    QWidget *contentWidget = nullptr;
    QPushButton *prevButton = nullptr;
    QPushButton *nextButton = nullptr;
    QList<QWidget *> pageWidgets;
    QList<KXActionCanvasLabel *> labelList;
    QList<KXActionCanvasLabel *> cardLabelList;
    int currentPage = 0;
    int widgetCurrX = 0;
    KXActionCanvasLabel *backgroundProxyLabel = nullptr;
    int pageCount = 0;
    QImage keyboardImage;
    QRecursiveMutex stripLock;
    // What each card's plug-in was last told (page, width, height): a card is told again only
    // when it is placed anew or its page or size changed.
    QHash<const KXActionCanvasLabel *, QPair<int, QSize>> m_cardSettingsSent;

    // ---- Frames ----
    QRecursiveMutex backgroundLock;
    QImage backgroundImage;
    bool editorBackgroundShown = false;
    bool emptyStripStarted = false;
    qint64 m_emptyStripStartMs = 0;
    bool sendPaused = false;
    QTimer *m_frameTimer = nullptr;
    QTimer *m_stripFrameTimer = nullptr;
    // The worker driver: its thread only encodes and writes; frames are composed on the GUI
    // thread and handed over here.
    QThread *sendThread = nullptr;
    bool loopRunning = false;
    QMutex loopMutex;
    QWaitCondition loopWake;
    QImage m_workerFrame;
    DeviceController *m_workerDevice = nullptr;
    bool m_workerFrameRequested = false;
    QLabel *previewLabel = nullptr;

    // ---- Touch ----
    QPointer<KXActionCanvasLabel> pressedLabel;
    bool keyDownSent = false;
    // The long press of a card was its tap (hold true): the release sends no second one.
    bool holdTapSent = false;
    bool touchActive = false;
    int lastTouchX = 0;

    // ---- Editing ----
    KXActionCanvasLabel *dragSourceLabel = nullptr;
    int dragSourceIndex = -1;
    QPoint dragGrabOffset;
    QPoint dragStartGlobalPos;
    bool dragging = false;
    QLabel *dragGhost = nullptr;
    KXActionCanvasLabel *dropTargetLabel = nullptr;
    ActionData copyActionData;
    QMimeData *copyMimeData = nullptr;

    Clock m_clock;
    Scheduler m_scheduler;
    FolderCopy m_folderCopy;
    Warning m_warning;
    SettingsNotifier m_settingsNotifier;
};
