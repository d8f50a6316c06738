#pragma once

#include <QHash>
#include <QImage>
#include <QJsonObject>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>

#include "keys/screendevicewidget.h"

class JorskDeviceFrameSendThread;
class JorskDeviceImageDisplayWidget;
class JorskPullDownPanel;
class JorskSceneOverviewPanel;
class KXActionCanvasLabel;
class DeviceController;
class KXDeviceDisplayWidget;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLoggingCategory;
class QPushButton;
class QTimer;
class QVBoxLayout;
struct ProfileData;

// The timing lines of the Jorsk composition and sender (info level, off unless enabled).
const QLoggingCategory &jorskComposeTimingLog();

// The screen of a Jorsk-family device (1920 pixels wide, 408 rows; 462 on a Zebrun) in the
// editor at a third of its size, and the owner of its 22 action slots: six daily cards, six
// quick keys, one focus card and nine keys. The widget keeps its layout in the scene,
// composes the whole device frame every 33 ms when something changed, hands it to a sender
// thread that writes it as one JPEG, and turns the device's touches into key actions, card
// taps, plug-in touch streams, the pull-down control panel (Jorsk only) and the scene
// overview. Its implementation is split by concern: jorskshowwidget.cpp (construction, top
// bar, middle views, styles, menu), _layout.cpp (the scene's list records), _cards.cpp (the
// card and key rows, card drag), _compose.cpp (frames), _touch.cpp, _pulldown.cpp,
// _overview.cpp.
class JorskShowWidget : public QWidget, public ScreenDeviceWidget
{
    Q_OBJECT

public:
    enum CardLayout : int {
        SixSmallCards = 0,
        OneLargeThreeSmall = 1,
        TwoLargeTwoSmall = 2,
        ThreeLargeCards = 3,
        OneFullWidthCard = 4,
    };
    Q_ENUM(CardLayout)

    static constexpr int kFrameIntervalMs = 33;
    static constexpr int kResendAfterTicks = 99;
    static constexpr int kPullDownHeight = 420;
    static constexpr int kPullDownStartRows = 83;

    JorskShowWidget(DeviceController *controller, const QString &modelKey, QWidget *parent = nullptr);
    ~JorskShowWidget() override;

    // The screen of a device view: a child of the view whose slots the view lists among its keys.
    static QWidget *createForView(KXDeviceDisplayWidget *view, DeviceController *controller, const QString &modelKey);

    static QList<int> defaultCardWeights(int layout);

    // ---- Geometry (device pixels are three editor pixels)
    QSize deviceImageSize() const { return QSize(deviceImageWidth(), deviceImageHeight()); }
    int deviceImageWidth() const { return 1920; }
    int deviceImageHeight() const;
    int surfaceWidth() const;
    int surfaceHeight() const;
    int contentWidth() const;
    int cardHeight() const;
    bool supportsPullDown() const;
    double scale() const { return displayScale; }
    QString getModelKey() const { return modelKey; }

    // ---- Slots and views
    void setSerialNumber(const QString &serialNumber);
    QList<KXActionCanvasLabel *> getListLable() const;
    QList<KXActionCanvasLabel *> cards() const { return cardLabels; }
    QList<KXActionCanvasLabel *> quickKeys() const { return quickLabels; }
    QList<KXActionCanvasLabel *> keys() const { return keyLabels; }
    QList<QFrame *> shownCardFrames() const { return cardFrames; }
    QList<QFrame *> shownKeyModules() const { return keyModules; }
    QList<QPushButton *> navigationButtons() const { return viewButtons; }
    QList<int> weights() const { return cardWeights; }
    int layout() const { return cardLayout; }
    int middleView() const { return activeView; }
    int opacity() const { return panelOpacity; }
    int shownKeyCount() const { return visibleKeyCount; }
    QWidget *surface() const { return deviceSurface; }
    QWidget *topBarWidget() const { return topBar; }
    QLabel *onboardScreen() const { return onboardScreenLabel; }
    JorskPullDownPanel *pullDown() const { return pullDownPanel; }
    JorskSceneOverviewPanel *overviewPanel() const { return sceneOverviewPanel; }
    JorskDeviceImageDisplayWidget *deviceImageWindow() const { return deviceImageView; }
    JorskDeviceFrameSendThread *sender() const { return frameSender; }
    QTimer *refreshTimer() const { return frameTimer; }

    void setMiddleView(int view, bool save);
    QString panelStyleSheet(const QString &selector, int radius, double opacityFactor) const;
    void refreshPanelStyles();
    // The card-opacity dialog's answer; unchanged or cancelled changes nothing.
    void applyPanelOpacity(int value);

    // ---- Layout data in the scene
    Q_INVOKABLE void setSceneLayout(int layout, int count);
    void saveLayoutData();
    void loadLayoutData(const ProfileData &scene);
    void hideWidget() override { hide(); }
    bool followsMainScene() const override { return true; }
    void updateData() override;
    void setCurrentMainProfileName(const QString &name) override;
    void setCurrentMainProfilePath(const QString &path) override;
    QString getCurrentMainProfilePath() const override { return mainProfilePath; }

    // ---- Rows
    void rebuildCards();
    void rebuildKeys();
    void clearSceneWidgets();
    bool syncLabelDeviceSize(KXActionCanvasLabel *label, bool notify);
    bool syncVisibleLabelDeviceSizes(bool notify);
    // The daily card in the card list under the widget point, or -1.
    static int roundHalfAway(double value);

    // ---- Frames
    QImage getDeviceImage();
    bool lastCompositionChanged() const { return frameChanged; }
    // Regions redrawn by the last composition (the timing line's dirtyLabels).
    int lastDirtyRegionCount() const { return m_lastDirtyRegions; }
    bool lastBaseRebuilt() const { return m_lastBaseRebuilt; }
    void setDeviceBackgroundFrame(const QImage &frame) override;
    void setSoftwareBackgroundFrame(const QImage &frame) override;
    void updateDeviceBackgroundWidget();
    void markOverlayChanged();
    static QImage coverScaled(const QImage &image, const QSize &size);
    static QImage defaultBackground();
    // The top bar's greeting and the names of the three middle views (daily, quick, focus),
    // in the user's language.
    static QString greetingText();
    static QStringList middleViewNames();
    QRect deviceRectOf(const QWidget *widget) const;

    // ---- Touch (device frame points)
    QObject *touchTargetAtDevicePoint(const QPoint &point) const;
    QPoint devicePointInActionLabel(KXActionCanvasLabel *label, const QPoint &point) const;
    bool sendsPluginTouchEvents(KXActionCanvasLabel *label) const;
    void setOnboardScreenVisible(bool visible);

    // ---- Pull-down panel
    void setPullDownProgress(double progress);
    double pullDownProgressValue() const { return pullDownProgress; }
    bool isPullDownOpen() const { return pullDownOpen; }
    void updatePullDownPanel();
    void syncPullDownControlValues();
    void setPullDownVolumeFromPosition(const QPoint &point);
    void setPullDownBrightnessFromPosition(const QPoint &point);
    void setPullDownVibrationFromPosition(const QPoint &point);
    void finishPullDownGesture();
    QRectF pullDownVolumeRegion() const;
    QRectF pullDownBrightnessRegion() const;
    QRectF pullDownVibrationRegion() const;
    QRectF pullDownCollapseRegion() const;
    int volume() const { return systemVolume; }
    int brightness() const { return screenBrightness; }
    int vibration() const { return vibrationStrength; }
    static int sliderValue(double x, double trackX, double trackWidth);

    // ---- Scene overview
    void showSceneOverview();
    void closeSceneOverview();
    void activateSceneOverviewTarget(int target);
    QPoint sceneOverviewPointFromDevice(const QPoint &point) const;
    bool isSceneOverviewShown() const { return sceneOverviewVisible; }
    QStringList overviewFolders() const { return overviewSceneFolders; }
    QImage sceneThumbnail(const ProfileData &scene, bool current) const;

public slots:
    void touchJorskPressed(const QPoint &point) override;
    void touchJorskMoved(const QPoint &point) override;
    void touchJorskReleased(const QPoint &point) override;
    void touchJorskCanceled(const QPoint &point = QPoint());
    void updateSystemVolumeFromMonitor(int volume) override;
    void refreshDeviceFrame();

signals:
    void sigSendDeviceImage(const QImage &image);
    void sigSwitchProfile(const QString &deviceUUID, const QString &profileUUID, QString serialNumber);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    struct PluginTouchCapture
    {
        bool active = false;
        QString actionUUID;
        QString context;
        QString deviceUUID;
        QString controller;
        QJsonObject settings;
        QString serialNumber;
        QPoint origin;
        int width = 0;
        int height = 0;
    };
    struct FrameRegion
    {
        KXActionCanvasLabel *label = nullptr;
        QRect rect;
        bool fitAspect = false;
        double cornerRadius = 0;
    };

    void createUi();
    DeviceController *liveDevice() const;
    // The device object the key labels bind to (null once the controller is gone).
    DeviceController *keyBinding() const;
    void configureActionLabel(KXActionCanvasLabel *label, const QString &controller, const QString &coordinates,
                              int index);
    void applyProfileToLabel(KXActionCanvasLabel *label);
    const QList<KXActionCanvasLabel *> &activeCardList() const;
    bool dropCard(KXActionCanvasLabel *target);
    void runCardDrag(KXActionCanvasLabel *card);
    void onFrameSent(const QImage &frame, qint64 composeMicros, qint64 encodeMicros, qint64 sendMicros, int jpegBytes,
                     bool reconnect, bool sent, bool pending);
    QImage renderKeyRowImage(KXActionCanvasLabel *label) const;
    void drawPanelFrame(class QPainter &painter, QFrame *frame, int radius, qint64 &panelsMicros);
    bool capturePluginTouchTarget(KXActionCanvasLabel *label, const QPoint &point);
    void sendPluginTouchEvent(const QString &phase, const QPoint &point);
    void resetDeviceTouchState();
    bool touchInProgress() const;
    void undoSliderDrags(bool &undone);

    QPointer<DeviceController> device;
    QString modelKey;
    QString serialNumber;
    QString mainProfileName;
    QString mainProfilePath;
    QImage backgroundFrame;
    bool hasBackgroundFrame = false;
    bool baseDirty = true;
    bool layoutLoading = false;
    bool foreignLayoutVersion = false;
    int cardLayout = TwoLargeTwoSmall;
    int volumeModuleCount = 0;
    QVBoxLayout *rootLayout = nullptr;
    QWidget *deviceSurface = nullptr;
    QLabel *frameLabel = nullptr;
    QLabel *backgroundLabel = nullptr;
    QLabel *onboardScreenLabel = nullptr;
    QPoint onboardTouchStart;
    bool onboardTouchActive = false;
    QWidget *topBar = nullptr;
    QWidget *cardRow = nullptr;
    QHBoxLayout *cardRowLayout = nullptr;
    QWidget *keyRow = nullptr;
    QHBoxLayout *keyRowLayout = nullptr;
    JorskDeviceImageDisplayWidget *deviceImageView = nullptr;
    JorskSceneOverviewPanel *sceneOverviewPanel = nullptr;
    bool sceneOverviewVisible = false;
    QStringList overviewSceneFolders;
    QList<bool> overviewSceneIsCurrent;
    QList<QFrame *> cardFrames;
    QList<KXActionCanvasLabel *> cardLabels;
    QList<int> cardWeights;
    QList<KXActionCanvasLabel *> quickLabels;
    QList<KXActionCanvasLabel *> focusLabels;
    QList<QFrame *> keyModules;
    QList<KXActionCanvasLabel *> keyLabels;
    QList<QPushButton *> viewButtons;
    JorskPullDownPanel *pullDownPanel = nullptr;

    // Touch
    QPointer<KXActionCanvasLabel> pressedLabel;
    QPointer<QPushButton> pressedButton;
    PluginTouchCapture pluginTouch;
    QPoint touchPressPoint;
    // When the label touch began (ActionClock): a card's tap says whether it was held.
    qint64 touchPressTime = 0;
    QPoint touchLastPoint;
    bool touchLeftTarget = false;
    bool keyDownSent = false;
    bool pullDownGesture = false;
    bool pressedWithPanelOpen = false;
    QPoint panelPressPoint;
    bool volumeDrag = false;
    bool brightnessDrag = false;
    bool vibrationDrag = false;

    // Pull-down values
    double pullDownProgress = 0;
    bool pullDownOpen = false;
    int systemVolume = 50;
    bool systemMuted = false;
    int screenBrightness = 70;
    int vibrationStrength = 40;
    int volumeAtPress = 50;
    bool mutedAtPress = false;
    int brightnessAtPress = 70;
    int vibrationAtPress = 40;

    // Card drag
    QWidget *dragSourceCard = nullptr;
    QPoint dragPressPosition;
    bool dragActive = false;

    int visibleCardCount = 0;
    int visibleKeyCount = 0;
    int activeView = 0;
    int panelOpacity = 25;
    KXActionCanvasLabel *backgroundActionLabel = nullptr;
    QTimer *frameTimer = nullptr;
    JorskDeviceFrameSendThread *frameSender = nullptr;

    // Composition
    QHash<KXActionCanvasLabel *, QImage> regionImageCache;
    QImage labelsLayer;
    quint64 labelsLayerKey = 0;
    QImage scaledBackground;
    qint64 scaledBackgroundKey = 0;
    QImage topBarImage;
    quint64 topBarKey = 0;
    QImage baseImage;
    quint64 baseKey = 0;
    QImage deviceFrame;
    quint64 overlayRevision = 0;
    quint64 composedOverlayRevision = 0;
    bool frameChanged = true;
    bool deviceWasOpen = false;
    int m_lastDirtyRegions = 0;
    bool m_lastBaseRebuilt = false;

    double displayScale = 3.0;
    int unchangedTicks = 0;
};
