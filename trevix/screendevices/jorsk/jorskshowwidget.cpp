// JorskShowWidget: construction, the top bar and its controls, the middle-view switch, the
// panel styles, the background and card-opacity menu, destruction.
#include "screendevices/jorsk/jorskshowwidget.h"
#include "devicecontrol/devicecontroller.h"

#include "devicemodels/devicemodelrecord.h"

#include "common/languageutilities.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "keys/kxactioncanvaslabel.h"
#include "devicecontrol/devicecontroller.h"
#include "model/sceneswitchrequests.h"
#include "screendevices/jorsk/jorskdeviceframesendthread.h"
#include "screendevices/jorsk/jorskdeviceimagedisplaywidget.h"
#include "screendevices/jorsk/jorsknavigationwidget.h"
#include "screendevices/jorsk/jorskpulldownpanel.h"
#include "screendevices/jorsk/jorsksceneoverviewpanel.h"

#include <QContextMenuEvent>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLoggingCategory>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

// The static is made on first use and lives until the program ends, so the reference stays valid.
// Its threshold leaves debug and info messages off unless logging rules turn them on.
const QLoggingCategory &jorskComposeTimingLog()
{
    static const QLoggingCategory category("trevix.jorsk.compose", QtWarningMsg);
    return category;
}

// Makes a screen owned by the view. The view's serial number replaces the one the constructor took
// from the controller.
QWidget *JorskShowWidget::createForView(KXDeviceDisplayWidget *view, DeviceController *controller, const QString &modelKey)
{
    auto *screen = new JorskShowWidget(controller, modelKey, view);
    screen->setSerialNumber(view->viewSerialNumber());
    // The view keeps the lambda and may call it after the screen is gone; the weak pointer then
    // yields an empty list. The labels are fetched at each call, so cards rebuilt later are
    // included.
    const QPointer<JorskShowWidget> guarded(screen);
    view->addKeyLabelSource([guarded] { return guarded ? guarded->getListLable() : QList<KXActionCanvasLabel *>(); });
    return screen;
}

// Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3. The sizes below share this
// rounding, so widths derived from the same division agree to the pixel.
int JorskShowWidget::roundHalfAway(double value)
{
    return int(std::round(value));
}

QString JorskShowWidget::greetingText()
{
    return QStringLiteral("☀  ") + LanguageUtilities::text("JorskGreeting", "今天也按自己的节奏来。");
}

QStringList JorskShowWidget::middleViewNames()
{
    return {LanguageUtilities::text("JorskDailyView", "日常"), LanguageUtilities::text("JorskQuickView", "快捷"),
            LanguageUtilities::text("JorskFocusView", "专注")};
}

// The weights of each layout add up to 6, and an unknown layout value falls back to two cards of 2
// and two of 1.
QList<int> JorskShowWidget::defaultCardWeights(int layout)
{
    switch (layout) {
    case SixSmallCards: return {1, 1, 1, 1, 1, 1};
    case OneLargeThreeSmall: return {3, 1, 1, 1};
    case ThreeLargeCards: return {2, 2, 2};
    case OneFullWidthCard: return {6};
    default: return {2, 2, 1, 1};
    }
}

int JorskShowWidget::deviceImageHeight() const
{
    return DeviceModelRecords::of(modelKey).jorskScreenHeight();
}

// Device pixels divided by displayScale give the size on the desktop; the lower bound of 1 keeps
// the widget from ending up with no width.
int JorskShowWidget::surfaceWidth() const
{
    return std::max(1, roundHalfAway(deviceImageWidth() / displayScale));
}

int JorskShowWidget::surfaceHeight() const
{
    return std::max(1, roundHalfAway(deviceImageHeight() / displayScale));
}

int JorskShowWidget::contentWidth() const
{
    // The bound is applied before the subtraction, so the result is at least 1. A surface 640 wide
    // gives 626.
    return std::max(15, roundHalfAway(deviceImageWidth() / displayScale)) - 14;
}

// The 78 is what the rest of the surface takes: margins 2 + 8, two gaps of 3, the top bar's 30 and
// the key row's 32. Change any of these in createUi and this number must follow.
int JorskShowWidget::cardHeight() const
{
    return std::max(79, roundHalfAway(deviceImageHeight() / displayScale)) - 78;
}

bool JorskShowWidget::supportsPullDown() const
{
    return DeviceModelRecords::of(modelKey).hasPullDownPanel();
}

DeviceController *JorskShowWidget::liveDevice() const
{
    return device.data();
}

DeviceController *JorskShowWidget::keyBinding() const
{
    return device;
}

// The order matters: the image window comes first because a button made in createUi opens it, the
// serial number goes out once the labels exist, and the frame timer starts last, when the widgets
// and the sender are in place.
JorskShowWidget::JorskShowWidget(DeviceController *controller, const QString &modelKey, QWidget *parent)
    : QWidget(parent), device(controller), modelKey(modelKey)
{
    if (device)
        serialNumber = device->serialNumber();
    setObjectName(QStringLiteral("jorskV2ShowWidget"));
    setProperty("jorskV2SelectionScope", true);
    // The extra 40 is the root layout's margin of 20 on each side of the device surface.
    setFixedSize(surfaceWidth() + 40, surfaceHeight() + 40);
    // A QWidget subclass does not paint a style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QWidget#jorskV2ShowWidget{background:#070b0e;border-radius:14px;}"));
    setContextMenuPolicy(Qt::DefaultContextMenu);

    deviceImageView = new JorskDeviceImageDisplayWidget(this);
    connect(this, &JorskShowWidget::sigSendDeviceImage, deviceImageView, &JorskDeviceImageDisplayWidget::setDeviceImage);

    createUi();
    // The scene chosen in the overview goes to the scene bar.
    connect(this, &JorskShowWidget::sigSwitchProfile, SceneSwitchRequests::instance(),
            qOverload<const QString &, const QString &, const QString &>(&SceneSwitchRequests::sigSwitchProfile));

    // The label exists only for models with a screen switch, and only after createUi. A new
    // connection puts the screen back to its normal picture by hiding it.
    if (device && onboardScreenLabel) {
        connect(device, &DeviceController::sigConnected, this, [this] {
            onboardTouchActive = false;
            if (onboardScreenLabel)
                onboardScreenLabel->hide();
        });
    }
    // Repeats the number already stored so that the labels made by createUi receive it.
    setSerialNumber(serialNumber);
    syncPullDownControlValues();

    frameSender = new JorskDeviceFrameSendThread(device.data(), this);
    // Queued, so onFrameSent runs in this widget's thread through its event loop and not in the
    // sending thread. Connected before the start, so that no signal is missed.
    connect(frameSender, &JorskDeviceFrameSendThread::frameSent, this, &JorskShowWidget::onFrameSent,
            Qt::QueuedConnection);
    frameSender->start(QThread::InheritPriority);

    frameTimer = new QTimer(this);
    // The default coarse timer may be off by about 5 percent; the precise type keeps the frame
    // interval to the millisecond as far as the system can.
    frameTimer->setTimerType(Qt::PreciseTimer);
    frameTimer->setInterval(kFrameIntervalMs);
    connect(frameTimer, &QTimer::timeout, this, &JorskShowWidget::refreshDeviceFrame);
    frameTimer->start();
}

// The timer stops first so that no more frames are asked for. The sender is then told to stop and
// waited for, because destroying a QThread that still runs ends the program.
JorskShowWidget::~JorskShowWidget()
{
    if (frameTimer)
        frameTimer->stop();
    if (frameSender) {
        frameSender->stop();
        frameSender->wait();
    }
    // The slots go with their parents; a touch in progress refers to them only weakly.
    resetDeviceTouchState();
}

// Builds the widgets from back to front, since later siblings stack above earlier ones:
// background, on-board picture, bar and rows, then the two overlays. The labels behind the content
// are placed by geometry and not by a layout, so they take no room from the rows.
void JorskShowWidget::createUi()
{
    frameLabel = new QLabel(this);
    frameLabel->setGeometry(rect());
    frameLabel->setStyleSheet(QStringLiteral("QLabel{background:#070b0e;border:1px solid #151d21;border-radius:14px;}"));
    // Lets clicks through, as the label fills the whole widget and is there for its frame only.
    frameLabel->setAttribute(Qt::WA_TransparentForMouseEvents);

    rootLayout = new QVBoxLayout(this);
    rootLayout->setContentsMargins(20, 20, 20, 20);

    deviceSurface = new QWidget(this);
    deviceSurface->setObjectName(QStringLiteral("jorskV2DeviceSurface"));
    deviceSurface->setFixedSize(surfaceWidth(), surfaceHeight());
    deviceSurface->setStyleSheet(QStringLiteral("QWidget#jorskV2DeviceSurface{background:#102329;border:0;border-radius:7px;}"));

    backgroundLabel = new QLabel(deviceSurface);
    backgroundLabel->setGeometry(0, 0, surfaceWidth(), surfaceHeight());
    backgroundLabel->setScaledContents(true);
    backgroundLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    backgroundFrame = defaultBackground();
    updateDeviceBackgroundWidget();

    if (DeviceModelRecords::of(modelKey).hasScreenSwitch()) {
        onboardScreenLabel = new QLabel(deviceSurface);
        onboardScreenLabel->setGeometry(0, 0, surfaceWidth(), surfaceHeight());
        QPixmap picture(surfaceWidth(), surfaceHeight());
        // The plain fill is what remains visible when there is no default background image.
        picture.fill(QColor(QStringLiteral("#102329")));
        QPainter painter(&picture);
        const QImage background = defaultBackground();
        if (!background.isNull())
            painter.drawImage(picture.rect(), background);
        // Darkens the picture so that the white text stands out.
        painter.fillRect(picture.rect(), QColor(0, 0, 0, 150));
        painter.setPen(Qt::white);
        painter.drawText(picture.rect(), Qt::AlignCenter, LanguageUtilities::text("JorskOnboardScreen", "板载界面"));
        // Painting on the pixmap has to end before it is handed to the label.
        painter.end();
        onboardScreenLabel->setPixmap(picture);
        onboardScreenLabel->hide();
    }

    // These margins and the spacing are part of the 78 in cardHeight, and the side margins of 2
    // make up the 4 taken off the top bar's width.
    auto *surfaceLayout = new QVBoxLayout(deviceSurface);
    surfaceLayout->setContentsMargins(2, 2, 2, 8);
    surfaceLayout->setSpacing(3);

    topBar = new QWidget(deviceSurface);
    topBar->setObjectName(QStringLiteral("jorskV2TopBar"));
    topBar->setFixedSize(std::max(5, roundHalfAway(deviceImageWidth() / displayScale)) - 4, 30);
    topBar->setStyleSheet(QStringLiteral(
        "QWidget#jorskV2TopBar{background:transparent;border:0;}QLabel{color:#f1f4f1;background:transparent;font-size:9px;}"
        "QWidget#jorskV2Navigation{background:transparent;border:0;}QWidget#jorskV2Navigation "
        "QPushButton{color:rgba(226,233,228,217);background:transparent;border:0;border-radius:10px;padding:0;font-size:9px;}"
        "QWidget#jorskV2Navigation "
        "QPushButton:checked{color:#f3f4f1;background:rgba(45,51,47,235);border:0;border-radius:10px;font-weight:600;}"
        "QPushButton#jorskV2RightButton{padding:0;background:rgba(244,239,229,20);color:#f3f5f0;border:1px solid "
        "rgba(255,255,255,41);border-radius:10px;}QPushButton#jorskV2RightButton:hover{background:rgba(244,239,229,38);}"));
    auto *grid = new QGridLayout(topBar);
    grid->setContentsMargins(7, 3, 6, 3);
    grid->setHorizontalSpacing(2);
    // Equal stretch on both sides with none in the middle keeps the view buttons centred as long
    // as the side texts leave room.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 0);
    grid->setColumnStretch(2, 1);
    grid->addWidget(new QLabel(greetingText(), topBar), 0, 0, Qt::AlignLeft | Qt::AlignVCenter);

    auto *navigation = new JorskNavigationWidget(topBar);
    navigation->setAttribute(Qt::WA_TranslucentBackground);
    navigation->setObjectName(QStringLiteral("jorskV2Navigation"));
    navigation->setFixedSize(112, 24);
    auto *navigationLayout = new QHBoxLayout(navigation);
    navigationLayout->setContentsMargins(2, 2, 2, 2);
    navigationLayout->setSpacing(0);
    const QStringList names = middleViewNames();
    for (int i = 0; i < 3; ++i) {
        auto *button = new QPushButton(names.at(i), navigation);
        button->setCheckable(true);
        // Exclusive among the buttons of the same parent, so checking one releases the others.
        button->setAutoExclusive(true);
        button->setFixedHeight(20);
        navigationLayout->addWidget(button, 1);
        viewButtons.append(button);
        // clicked comes from the user and not from setChecked, so setMiddleView can update the
        // buttons without being called again.
        connect(button, &QPushButton::clicked, this, [this, i] { setMiddleView(i, true); });
    }
    viewButtons.first()->setChecked(true);
    grid->addWidget(navigation, 0, 1, Qt::AlignCenter);

    auto *right = new QWidget(topBar);
    right->setAttribute(Qt::WA_TranslucentBackground);
    auto *rightLayout = new QHBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(3);
    auto *imageButton = new QPushButton(QStringLiteral("□"), right);
    imageButton->setObjectName(QStringLiteral("jorskV2RightButton"));
    imageButton->setToolTip(LanguageUtilities::text("JorskDeviceImageTips", "查看设备下发画面"));
    imageButton->setFixedSize(20, 20);
    connect(imageButton, &QPushButton::clicked, this, [this] {
        // The window may already be open behind others, so showing it alone would not bring it
        // forward.
        deviceImageView->show();
        deviceImageView->raise();
        deviceImageView->activateWindow();
    });
    auto *sceneButton = new JorskSceneButton(right);
    sceneButton->setFlat(true);
    sceneButton->setObjectName(QStringLiteral("jorskV2SceneButton"));
    sceneButton->setToolTip(LanguageUtilities::text("JorskSceneOverview", "场景总览"));
    sceneButton->setFixedSize(20, 20);
    connect(sceneButton, &QPushButton::clicked, this, &JorskShowWidget::showSceneOverview);
    rightLayout->addWidget(imageButton);
    rightLayout->addWidget(sceneButton);
    grid->addWidget(right, 0, 2, Qt::AlignRight | Qt::AlignVCenter);
    surfaceLayout->addWidget(topBar, 0, Qt::AlignHCenter);

    cardRow = new QWidget(deviceSurface);
    cardRow->setAttribute(Qt::WA_TranslucentBackground);
    cardRow->setFixedSize(contentWidth(), cardHeight());
    cardRowLayout = new QHBoxLayout(cardRow);
    cardRowLayout->setContentsMargins(0, 0, 0, 0);
    cardRowLayout->setSpacing(4);
    surfaceLayout->addWidget(cardRow, 0, Qt::AlignHCenter);

    keyRow = new QWidget(deviceSurface);
    keyRow->setAttribute(Qt::WA_TranslucentBackground);
    keyRow->setFixedSize(contentWidth(), 32);
    keyRowLayout = new QHBoxLayout(keyRow);
    keyRowLayout->setContentsMargins(0, 0, 0, 0);
    keyRowLayout->setSpacing(4);
    surfaceLayout->addWidget(keyRow, 0, Qt::AlignHCenter);

    rootLayout->addWidget(deviceSurface, 0, Qt::AlignCenter);
    // Two calls because the labels have different parents: one goes under the surface's children,
    // the other under the surface itself.
    backgroundLabel->lower();
    frameLabel->lower();

    // Never shown: it only lends its background actions to the context menu. It is not in
    // getListLable, so setSerialNumber has to handle it separately.
    backgroundActionLabel = new KXActionCanvasLabel(keyBinding(), this);
    backgroundActionLabel->hide();

    // Comes after the two rows and their layouts have been made, and before the overlays, which
    // must lie above the cards and keys.
    rebuildCards();
    rebuildKeys();

    if (supportsPullDown()) {
        pullDownPanel = new JorskPullDownPanel(deviceSurface);
        pullDownPanel->setAttribute(Qt::WA_TranslucentBackground);
        // The panel is only a picture, so mouse events pass through to what lies below.
        pullDownPanel->setAttribute(Qt::WA_TransparentForMouseEvents);
        pullDownPanel->setObjectName(QStringLiteral("jorskPullDownPanel"));
        // On a surface 640 wide this is 628 x 140, exactly a third of the 1884 x 420 the panel
        // paints in; other widths stretch it sideways.
        pullDownPanel->setFixedSize(std::max(13, roundHalfAway(deviceImageWidth() / displayScale)) - 12, 140);
        pullDownPanel->hide();
        updatePullDownPanel();
    }

    // Created last and as large as the surface, so it covers the rows and the pull-down panel.
    // Unlike that panel it takes the mouse, and its callbacks bring the outcome back here.
    sceneOverviewPanel = new JorskSceneOverviewPanel(deviceSurface);
    sceneOverviewPanel->setAttribute(Qt::WA_TranslucentBackground);
    sceneOverviewPanel->setObjectName(QStringLiteral("jorskSceneOverviewPanel"));
    sceneOverviewPanel->setGeometry(0, 0, surfaceWidth(), surfaceHeight());
    sceneOverviewPanel->hide();
    sceneOverviewPanel->onActivate = [this](int target) { activateSceneOverviewTarget(target); };
    sceneOverviewPanel->onChanged = [this] { markOverlayChanged(); };
}

void JorskShowWidget::setSerialNumber(const QString &serial)
{
    serialNumber = serial;
    for (KXActionCanvasLabel *label : getListLable())
        label->setThisSerialNumber(serial);
    // The background menu's label finds the device's scene by this serial number.
    if (backgroundActionLabel)
        backgroundActionLabel->setThisSerialNumber(serial);
}

// Joins the labels of all three middle views and the keys into a new list, so callers can change
// theirs freely.
QList<KXActionCanvasLabel *> JorskShowWidget::getListLable() const
{
    return cardLabels + quickLabels + focusLabels + keyLabels;
}

// Asking for the view already shown does nothing, not even a save. Callers that only apply a
// stored view pass save as false.
void JorskShowWidget::setMiddleView(int view, bool save)
{
    view = std::clamp(view, 0, 2);
    if (view == activeView)
        return;
    // A card being dragged belongs to the view about to be cleared, so the drag is dropped before
    // the widgets go.
    if (dragSourceCard)
        dragSourceCard->setCursor(Qt::OpenHandCursor);
    dragSourceCard = nullptr;
    dragActive = false;
    activeView = view;
    // Needed for calls that do not come from a click, where the buttons have not changed by
    // themselves.
    for (int i = 0; i < viewButtons.size(); ++i)
        viewButtons.at(i)->setChecked(i == activeView);
    clearSceneWidgets();
    rebuildCards();
    rebuildKeys();
    if (save)
        saveLayoutData();
}

// The factor thins the fill for panels that sit on others. At opacity 50 and factor 0.38, p is 19,
// the fill's alpha 48 and the border's 77; at factor 1 they are 50, 128 and 108. The border never
// drops below 58, so a panel with opacity 0 keeps its outline.
QString JorskShowWidget::panelStyleSheet(const QString &selector, int radius, double opacityFactor) const
{
    const int p = std::clamp(roundHalfAway(panelOpacity * opacityFactor), 0, 100);
    const int alpha = roundHalfAway(p * 255 / 100.0);
    return QStringLiteral("%1{background:rgba(35,62,72,%2);border:1px solid rgba(255,255,255,%3);border-radius:%4px;}")
        .arg(selector)
        .arg(alpha)
        .arg(p + 58)
        .arg(radius);
}

void JorskShowWidget::refreshPanelStyles()
{
    const QString cardSheet = panelStyleSheet(QStringLiteral("KXActionCanvasLabel"), 11, 1.0);
    for (KXActionCanvasLabel *label : cardLabels + quickLabels + focusLabels)
        label->setStyleSheet(cardSheet);
    const QString moduleSheet = panelStyleSheet(QStringLiteral("QFrame#jorskV2KeyModule"), 7, 1.0);
    for (QFrame *module : std::as_const(keyModules))
        module->setStyleSheet(moduleSheet);
    const QString keySheet = panelStyleSheet(QStringLiteral("KXActionCanvasLabel"), 5, 0.38);
    for (KXActionCanvasLabel *key : std::as_const(keyLabels))
        key->setStyleSheet(keySheet);
    // The stored base image shows the old styles, so it is dropped together with its key and the
    // frame is marked as changed.
    baseImage = QImage();
    baseKey = 0;
    frameChanged = true;
    update();
}

// Values are brought into 0 to 100 before the comparison, so an out-of-range request that ends at
// the present opacity neither restyles nor saves.
void JorskShowWidget::applyPanelOpacity(int value)
{
    value = std::clamp(value, 0, 100);
    if (value == panelOpacity)
        return;
    panelOpacity = value;
    refreshPanelStyles();
    saveLayoutData();
}

void JorskShowWidget::contextMenuEvent(QContextMenuEvent *event)
{
    // A right click on a card or key opens that slot's own menu (copy, paste, delete) at the
    // release: the window system's menu request of the press is not the screen's.
    for (QWidget *under = childAt(event->pos()); under && under != this; under = under->parentWidget()) {
        if (qobject_cast<KXActionCanvasLabel *>(under) && under != backgroundActionLabel) {
            // Ignoring the event hands it on to the parent widget instead of opening the
            // background menu here.
            event->ignore();
            return;
        }
    }
    QMenu menu(this);
    // If the style resource cannot be opened, the menu simply keeps its default look.
    QFile sheet(QStringLiteral(":/qss/QMenu.qss"));
    if (sheet.open(QIODevice::ReadOnly))
        menu.setStyleSheet(QString::fromUtf8(sheet.readAll()));
    const auto text = [](const char *key, const char *fallback) {
        return LanguageUtilities::text(key, QString::fromUtf8(fallback));
    };
    // The hidden label receives the actions directly; it carries the serial number by which the
    // device's scene is found.
    KXActionCanvasLabel *target = backgroundActionLabel;
    connect(menu.addAction(text("VideoBackgroundLibrary", "视频背景库")), &QAction::triggered, target,
            &KXActionCanvasLabel::onSelectBackgroundLib);
    connect(menu.addAction(text("CapImage", "选择本地文件")), &QAction::triggered, target, &KXActionCanvasLabel::ShowCapImage);
    connect(menu.addAction(text("CapShotScreen", "自由截图")), &QAction::triggered, target,
            &KXActionCanvasLabel::ShowCapShotScreen);
    connect(menu.addAction(text("ReCordVedio", "自由录制")), &QAction::triggered, target,
            &KXActionCanvasLabel::ShowReCordVedio);
    connect(menu.addAction(text("ResetBackground", "重置背景")), &QAction::triggered, target,
            &KXActionCanvasLabel::ClearCapImage);
    menu.addSeparator();
    // The dialog starts at the present opacity and limits the entry to 0 to 100. Cancelling leaves
    // confirmed false, and nothing is applied or saved.
    connect(menu.addAction(text("JorskCardOpacityMenu", "卡片透明度…")), &QAction::triggered, this, [this] {
        bool confirmed = false;
        const int value = QInputDialog::getInt(this, LanguageUtilities::text("JorskCardOpacity", "卡片透明度"),
                                               LanguageUtilities::text("JorskCardOpacityPrompt", "卡片不透明度（0-100）"),
                                               panelOpacity, 0, 100, 1, &confirmed);
        if (confirmed)
            applyPanelOpacity(value);
    });
    // exec blocks until the menu closes, so the menu can live on the stack and its connections end
    // with it.
    menu.exec(event->globalPos());
}
