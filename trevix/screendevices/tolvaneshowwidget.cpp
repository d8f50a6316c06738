// TolvaneShowWidget: construction, the strip's items and their layout on pages, page steps.
#include "screendevices/tolvaneshowwidget.h"
#include "devicecontrol/devicecontroller.h"

#include "keys/kxactioncanvaslabel.h"
#include "devicecontrol/devicecontroller.h"
#include "model/sceneswitchrequests.h"
#include "pluginmanager/kxpluginmanager.h"
#include "pluginserver/kxpluginserver.h"
#include "screendevices/backgroundwidget.h"
#include "screendevices/tolvaneconstants.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QMimeData>
#include <QMutexLocker>
#include <QPainter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStyleOption>
#include <QTimer>
#include <QtMath>

#include <cmath>

namespace {

// Pages and cards in the editor are a third of the device size, cut to whole pixels: 560 / 3 gives
// 186 and 176 / 3 gives 58.
constexpr int kPageWidth = 186;
constexpr int kStripHeight = 58;
constexpr int kContentWidth = 8640;
constexpr int kCardDeviceWidth = 560;
constexpr int kCardDeviceHeight = 176;
constexpr int kDefaultRecordSize = 72;
// Keys are 36 high in the editor, which is 108 / 3.
constexpr int kKeyDeviceHeight = 108;
constexpr int kThemeDefaultSize = 108;

// A number, or a text reading as one, rounded half away from zero; else the fallback.
int jsonValueToInt(const QJsonValue &value, int fallback)
{
    if (value.isDouble())
        return int(std::round(value.toDouble()));
    // The text "12.5" gives 13; an empty or non-numeric text falls through to the fallback.
    if (value.isString()) {
        bool ok = false;
        const double number = value.toString().toDouble(&ok);
        if (ok)
            return int(std::round(number));
    }
    return fallback;
}

// A whole number stored in a JSON value; else the fallback.
int wholeNumber(const QJsonValue &value, int fallback)
{
    if (!value.isDouble())
        return fallback;
    // 3.0 gives 3, while 2.5 gives the fallback rather than a rounded number.
    const double number = value.toDouble();
    return number == std::floor(number) ? int(number) : fallback;
}

void clearLayout(QLayout *layout)
{
    // takeAt() hands over the item, so it is deleted here; its widget is only detached and lives
    // on without a parent.
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget())
            widget->setParent(nullptr);
        delete item;
    }
}

} // namespace

TolvaneShowWidget::TolvaneShowWidget(DeviceController *controller, QWidget *parent)
    : QWidget(parent), device(controller)
{
    // Has no parent, so the destructor deletes it.
    copyMimeData = new QMimeData;
    setFixedSize(740, 320);
    keyboardImage.load(QStringLiteral(":/images/Tolvane/tolvane_3.png"));
    // The strip's style sheets name the widgets they are for: a rule without a selector would
    // reach every window opened from the strip too (a message box drawn transparent, black).
    setStyleSheet(QStringLiteral("TolvaneShowWidget { background-color: transparent; }"));

    auto *holder = new QWidget(this);
    holder->move(64, 14);
    holder->setFixedWidth(616);
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(10, 6, 10, 0);
    row->setSpacing(4);
    const auto makeButton = [holder](const char *icon) {
        auto *button = new QPushButton(QString(), holder);
        button->setFixedSize(10, 32);
        button->setIconSize(QSize(32, 32));
        button->setIcon(QIcon(QString::fromLatin1(icon)));
        button->hide();
        return button;
    };
    prevButton = makeButton(":/images/Tolvane/01.png");
    nextButton = makeButton(":/images/Tolvane/02.png");
    connect(prevButton, &QPushButton::clicked, this, &TolvaneShowWidget::showPrev);
    connect(nextButton, &QPushButton::clicked, this, &TolvaneShowWidget::showNext);

    backgroundWidget = new BackgroundWidget(holder);
    // Room for three pages with two gaps: 3 x 186 + 2 x 5 = 568.
    backgroundWidget->setFixedSize(568, kStripHeight);
    backgroundWidget->setStyleSheet(QStringLiteral("BackgroundWidget { background-color:#070707;border-radius:2px; }"));
    backgroundWidget->setMouseTracking(true);
    backgroundWidget->setFocusPolicy(Qt::StrongFocus);
    backgroundWidget->installEventFilter(this);

    // A child of the background but in no layout, so that it can be slid sideways with move(); the
    // background cuts off whatever lies outside its 568 columns.
    contentWidget = new QWidget(backgroundWidget);
    contentWidget->setFixedSize(kContentWidth, kStripHeight);
    contentWidget->setAttribute(Qt::WA_TranslucentBackground);
    auto *content = new QHBoxLayout(contentWidget);
    content->setSpacing(5);
    content->setContentsMargins(0, 0, 0, 0);

    row->addStretch();
    row->addWidget(prevButton);
    row->addWidget(backgroundWidget);
    row->addWidget(nextButton);
    row->addStretch();

    // Needs contentWidget and its layout, so it cannot run earlier.
    updateDisplay();

    m_frameTimer = new QTimer(this);
    m_frameTimer->setInterval(kFrameIntervalMs);
    connect(m_frameTimer, &QTimer::timeout, this, &TolvaneShowWidget::sendFrameTick);
    m_frameTimer->start();

    setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);
    // The worker driver writes to the device from its thread: it ends before the controller goes.
    if (device)
        connect(device.data(), &QObject::destroyed, this, &TolvaneShowWidget::stopSendImageLoop, Qt::DirectConnection);
}

void TolvaneShowWidget::setSerialNumber(const QString &serial)
{
    // Items made later take the serial number from this member in createBtn.
    serialNumber = serial;
    for (KXActionCanvasLabel *item : std::as_const(labelList)) {
        if (item)
            item->setThisSerialNumber(serial);
    }
}

TolvaneShowWidget::~TolvaneShowWidget()
{
    // Frame sending stops first, while the members and items are still there.
    stopSendImageLoop();
    // The items go with the widget's children, after its own members.
    for (KXActionCanvasLabel *item : findChildren<KXActionCanvasLabel *>())
        disconnect(item, nullptr, this, nullptr);
    delete copyMimeData;
}

DeviceController *TolvaneShowWidget::currentDevice() const { return device.data(); }

void TolvaneShowWidget::schedule(int ms, std::function<void()> step)
{
    // An installed scheduler takes over the timing entirely. Otherwise the timer is bound to this
    // widget, and a step still waiting when the widget goes is dropped.
    if (m_scheduler) {
        m_scheduler(ms, std::move(step));
        return;
    }
    QTimer::singleShot(ms, this, std::move(step));
}

// Builds an item but does not add it to labelList; the caller appends it. With widthUnits at 0 the
// size comes from the record, else from the units, and a record without a positive width counts as
// 72.
KXActionCanvasLabel *TolvaneShowWidget::createBtn(const ActionData &record, int location, int widthUnits)
{
    auto *item = new KXActionCanvasLabel(device, this);
    item->setStyleSheet(QStringLiteral("QLabel{border:none;border-radius:6px;color:white;font-size:14px;}"));
    item->setMouseTracking(true);

    ActionData copy = record;
    const bool card = record.Controller == QLatin1String("Card");
    if (widthUnits != 0) {
        // One unit is 36 wide plus a gap of 5, with the last gap left off: 2 units give 77 and 4
        // give 159, the widths in TolvaneLabelWidth.
        const int width = 41 * widthUnits - 5;
        item->setFixedSize(width, 36);
        copy.Width = 2 * width;
        copy.Height = kDefaultRecordSize;
    } else {
        const int w = record.Width > 0 ? record.Width : kDefaultRecordSize;
        if (!card) {
            // A key's width snaps to the table: 72 becomes 108, and 300 becomes 354, as a distance
            // of 54 beats 69. Class 2 then gives an editor width of 118.
            copy.Width = TolvaneConstants::nearestWidth(w);
            copy.Height = kKeyDeviceHeight;
        } else {
            copy.Height = record.Height > 0 ? record.Height : kDefaultRecordSize;
            copy.Width = w;
        }
        item->setFixedSize(TolvaneConstants::editorWidth(TolvaneConstants::widthClass(copy.Width)), 36);
    }
    // The strip's frame carries the item's picture; the item never writes it itself.
    item->setSendImageState(KXActionCanvasLabel::DoNotSendImage);
    // A controller other than "Card" is turned into "Keypad".
    copy.Controller = card ? QStringLiteral("Card") : QStringLiteral("Keypad");
    item->setController(copy.Controller);
    if (card)
        item->setStyleSheet(QStringLiteral("background: transparent;"));
    item->setCurrentProfileName(currentProfileName);
    item->setCurrentProfilePath(currentProfilePath);
    item->setCurrentMainProfileName(currentMainProfileName);
    item->setCurrentMainProfilePath(currentMainProfilePath);
    item->setManagementWidget(this);
    item->setThisSerialNumber(serialNumber);
    item->installEventFilter(this);
    item->setIsTouchbarItem(true);
    // The strip's items are large buttons: they draw as such and keep their action on a
    // delete request (the strip removes its items itself).
    item->setLargeButton(true);
    static_cast<DeviceViewSceneKey &>(*item).changeToReleaseStyles();
    if (KXPluginManager *plugins = KXPluginManager::instance())
        item->setPluginFilePath(plugins->findPluginPathByUUID(record.UUID));
    // Items added in this run take the strip's place (location 100) as loaded ones do: a
    // plug-in knows its action by the coordinates it appeared with, in this run and the next.
    item->setLocation(location != 0 ? location : 100);
    if (isTheme) {
        // A theme item takes its own ActionID as coordinates; strip items share one text and get
        // an order number besides.
        copy.coordinates = copy.ActionID;
        item->setActionData2(copy);
    } else {
        copy.coordinates = QStringLiteral("touchbarSubitems");
        item->setActionData2(copy);
        // The list size before appending is the index the item will get, so createBtn must run
        // before the caller's append.
        item->setTouchbarItemOrder(int(labelList.size()));
    }
    // Connected after the set-up above, so signals sent during it do not reach the strip.
    connectItem(item);
    item->TolvaneTryToStartMotionGraphMovie();
    // -1 keeps the page stored in the record; the call gives the card the size of a full page.
    if (card)
        configureTolvaneCardLabel(item, -1);
    // With Ctrl held the new item joins those already marked; without it the marks on the others
    // are cleared.
    if (QApplication::keyboardModifiers() & Qt::ControlModifier) {
        item->changeToClickStyles();
    } else {
        for (KXActionCanvasLabel *other : std::as_const(labelList))
            if (other)
                static_cast<DeviceViewSceneKey &>(*other).changeToReleaseStyles();
    }
    return item;
}

void TolvaneShowWidget::connectItem(KXActionCanvasLabel *item)
{
    using L = KXActionCanvasLabel;
    using W = TolvaneShowWidget;
    connect(item, &L::sigShowActionPropertyInspectorWidget, this, [this, item] { emit sigTouchbarCurrentItemChanged(item); });
    connect(item, &L::sigUpdateTouchbarWidget, this, &W::updateDisplay);
    connect(item, &L::sigUpdateTouchbarWidget, this, [this, item] {
        static_cast<DeviceViewSceneKey &>(*item).tryToStartMotionGraphMovie();
        updateDisplay();
    });
    connect(item, &L::sigDeleteThisAction, this, [this, item] {
        deleteActionItem(item);
        saveAllProfile();
        updateDisplay();
    });
    // Passed on from signal to signal, so a listener connects to the strip once and not to each
    // item.
    connect(item, &L::sigStartAudioPlay, this, &W::sigStartAudioPlay);
    connect(item, &L::sigAdjustAudioPlayVolume, this, &W::sigAdjustAudioPlayVolume);
    connect(item, &L::sigStopAudioPlay, this, &W::sigStopAudioPlay);
    connect(item, &L::sigControllerChanged, this, &W::sigControllerChanged);
    connect(item, &L::sigSwitchToDefaultProfile, this, &W::sigSwitchToDefaultProfile);
    connect(item, &L::sigSwitchToPreviousProfile, this, &W::sigSwitchToPreviousProfile);
    connect(item, &L::sigSwitchToNextProfile, this, &W::sigSwitchToNextProfile);
    connect(item, &L::sigNextPage, this, &W::sigNextPage);
    connect(item, &L::sigPreviousPage, this, &W::sigPreviousPage);
    connect(item, &L::sigGotoPage, this, &W::sigGotoPage);
    connect(item, &L::sigUpdateActionProgressDisplay, this, &W::sigUpdateActionProgressDisplay);
    using Requests = SceneSwitchRequests;
    // Profile switches go to the shared SceneSwitchRequests object rather than through the strip.
    // The signal is overloaded, so qOverload has to pick the argument list on both ends.
    connect(item, qOverload<const QString &, const QString &, const QString &>(&L::sigSwitchProfile), Requests::instance(),
            qOverload<const QString &, const QString &, const QString &>(&Requests::sigSwitchProfile));
    connect(item, qOverload<const QString &, const QString &, int, const QString &>(&L::sigSwitchProfile),
            Requests::instance(), qOverload<const QString &, const QString &, int, const QString &>(&Requests::sigSwitchProfile));
    connect(item, &L::doubleClickedMultiAction, this, &W::doubleClickedMultiAction);
    connect(item, &L::sigDoubleClickedMultiActionLunBo, this, &W::sigDoubleClickedMultiActionLunBo);
    connect(item, &L::sigDoubleClickedMultiActionToggle, this, &W::sigDoubleClickedMultiActionToggle);
    // Here the pointer serves as a key and is not followed. Without the removal, a new card at the
    // same address could pass for one already told.
    connect(item, &QObject::destroyed, this, [this, item] { m_cardSettingsSent.remove(item); });
}

bool TolvaneShowWidget::isTolvaneCardLabel(const KXActionCanvasLabel *label)
{
    return label && label->getController() == QLatin1String("Card");
}

int TolvaneShowWidget::getCardPageIndex(const KXActionCanvasLabel *card)
{
    if (!card)
        return 0;
    // A missing or fractional page reads as 0. The number is not limited to existing pages here;
    // layoutPages does that.
    return wholeNumber(card->getActionData().SoftwareSettings.value(QStringLiteral("page")), 0);
}

void TolvaneShowWidget::setCardPageIndex(KXActionCanvasLabel *card, int page)
{
    if (!card)
        return;
    // The whole object is read and written back so that its other settings survive.
    QJsonObject settings = card->getActionData().SoftwareSettings;
    settings.insert(QStringLiteral("page"), page);
    card->setThisSoftwareSettings(settings);
}

void TolvaneShowWidget::configureTolvaneCardLabel(KXActionCanvasLabel *card, int page)
{
    if (!card)
        return;
    card->setTouchbarWidth(kCardDeviceWidth);
    card->setTouchbarHeight(kCardDeviceHeight);
    if (page != -1)
        setCardPageIndex(card, page);
    card->setFixedSize(kPageWidth, kStripHeight);
    card->setStyleSheet(QStringLiteral("background: transparent;"));
    // Comes last because it compares the page and size set above.
    notifyCardSettings(card);
}

void TolvaneShowWidget::notifyCardSettings(KXActionCanvasLabel *card)
{
    // Telling the plug-in on every layout would loop with a plug-in that answers with a new
    // image (which lays the strip out again): it hears only of a new placement, page or size.
    const QPair<int, QSize> placed(getCardPageIndex(card), QSize(static_cast<const PluginEventKey &>(*card).getTouchbarWidth(), static_cast<const PluginEventKey &>(*card).getTouchbarHeight()));
    const auto sent = m_cardSettingsSent.constFind(card);
    if (sent != m_cardSettingsSent.constEnd() && *sent == placed)
        return;
    // Recorded before the plug-in hears of it: an answer that lays the strip out again finds the
    // entry and stops there.
    m_cardSettingsSent.insert(card, placed);
    if (!card->haveAction())
        return;
    // An installed notifier replaces the plug-in server.
    if (m_settingsNotifier) {
        m_settingsNotifier(card);
        return;
    }
    if (!KXPluginServer::hasInstance())
        return;
    PluginEventContext event = card->pluginEventContext();
    event.context = card->getContext();
    event.width = kCardDeviceWidth;
    event.height = kCardDeviceHeight;
    KXPluginServer::instance()->didReceiveSettings(QString(), event);
}

void TolvaneShowWidget::clearPages()
{
    for (KXActionCanvasLabel *item : std::as_const(labelList)) {
        if (item) {
            item->hide();
            // Moved off the pages before these are deleted, as a deleted parent takes its children
            // along.
            item->setParent(this);
        }
    }
    qDeleteAll(pageWidgets);
    pageWidgets.clear();
    auto *content = static_cast<QHBoxLayout *>(contentWidget->layout());
    clearLayout(content);
    content->setSpacing(5);
    content->setContentsMargins(0, 0, 0, 0);
}

void TolvaneShowWidget::updateDisplay()
{
    // Held for the whole rebuild, during which pages are deleted and items have no settled place.
    QMutexLocker lock(&stripLock);
    clearPages();
    if (isTheme)
        layoutTheme();
    else
        layoutPages();
    // Place the pages and items now, so that touches and frames find them where the layout
    // puts them, also while the view is hidden.
    contentWidget->layout()->activate();
    for (QWidget *page : std::as_const(pageWidgets))
        page->layout()->activate();
    // With fewer page widgets than kVisiblePages, as in a theme, the content stays at 0; else it
    // is shifted left by one kPageStep per page.
    const int x = pageWidgets.size() < kVisiblePages ? 0 : -kPageStep * currentPage;
    widgetCurrX = x;
    saveWidgetCurrXToProfile();
    contentWidget->move(x, 0);
}

void TolvaneShowWidget::layoutTheme()
{
    for (KXActionCanvasLabel *item : std::as_const(labelList)) {
        if (!item)
            continue;
        const QJsonObject settings = item->getThisSettings();
        const double x = settings.value(QStringLiteral("x")).toDouble(0);
        const double y = settings.value(QStringLiteral("y")).toDouble(0);
        const int width = wholeNumber(settings.value(QStringLiteral("width")), kThemeDefaultSize);
        const int height = wholeNumber(settings.value(QStringLiteral("height")), kThemeDefaultSize);
        // The size in ActionGeometry goes before the plain width and height, which in turn default
        // to 108.
        const QJsonObject geometry = settings.value(QStringLiteral("ActionGeometry")).toObject();
        const int w = jsonValueToInt(geometry.value(QStringLiteral("width")), width);
        const int h = jsonValueToInt(geometry.value(QStringLiteral("height")), height);
        // The parent is the background and not the sliding content, so page steps do not move
        // theme items.
        item->setParent(backgroundWidget);
        item->setFixedSize(w / 3, h / 3);
        // Device pixels become editor pixels with the fraction cut: x = 100.9 becomes 100 and then
        // 33.
        item->move(int(x) / 3, int(y) / 3);
        item->setStyleSheet(QStringLiteral("background: transparent;"));
        item->updateThisPixmap();
        item->show();
    }
    static_cast<QHBoxLayout *>(contentWidget->layout())->addStretch();
}

void TolvaneShowWidget::layoutPages()
{
    auto *content = static_cast<QHBoxLayout *>(contentWidget->layout());
    QList<QHBoxLayout *> rows;
    // All kPageCount pages are made even when nothing goes on them, so empty ones show their frame
    // too.
    for (int i = 0; i < kPageCount; ++i) {
        auto *page = new QWidget(contentWidget);
        page->setFixedSize(kPageWidth, kStripHeight);
        // The frame is the page's style sheet, which its card (a label filling the page) draws
        // too. The page paints no background of its own (the canvas's sheet would give it its
        // grey over the strip's picture): a translucent-background attribute would stop the
        // style painting the frame at all.
        page->setObjectName(QStringLiteral("TolvanePage"));
        page->setStyleSheet(QStringLiteral("#TolvanePage { background: transparent; }"
                                           "#TolvanePage, #TolvanePage > QLabel { border:2px solid #ccc; border-radius:4px; }"));
        page->setAttribute(Qt::WA_StyledBackground);
        auto *row = new QHBoxLayout(page);
        row->setSpacing(5);
        row->setAlignment(Qt::AlignVCenter);
        // The margins leave 186 - 24 = 162 columns, enough for the widest key of 159.
        row->setContentsMargins(12, 4, 12, 4);
        rows.append(row);
        pageWidgets.append(page);
        content->addWidget(page);
        page->show();
    }
    if (labelList.isEmpty()) {
        content->addStretch();
        return;
    }
    int units[kPageCount] = {};
    bool hasCard[kPageCount] = {};
    int maxPage = -1;
    cardLabelList.clear();
    // Cards are placed before keys, since a card needs a page to itself and keys fill what is
    // left.
    for (KXActionCanvasLabel *card : std::as_const(labelList)) {
        if (!isTolvaneCardLabel(card))
            continue;
        const int wanted = qBound(0, getCardPageIndex(card), kPageCount - 1);
        // The search goes forward from the wanted page and ends at the last one: when two cards
        // ask for page 0, the first gets it and the second gets page 1. Earlier pages are not
        // tried.
        int target = kPageCount - 1;
        for (int p = wanted; p < kPageCount - 1; ++p) {
            if (!hasCard[p]) {
                target = p;
                break;
            }
        }
        if (hasCard[target])
            continue; // no free page: the card stays off the strip (and in the scene)
        hasCard[target] = true;
        // A moved card stores its new page, so the next layout starts from there. It is written
        // before configureTolvaneCardLabel, whose notice to the plug-in depends on the page.
        if (getCardPageIndex(card) != target)
            setCardPageIndex(card, target);
        configureTolvaneCardLabel(card, -1);
        // A card is as wide as the page, so the margins have to go.
        rows[target]->setContentsMargins(0, 0, 0, 0);
        rows[target]->addWidget(card);
        card->updateThisPixmap();
        card->show();
        // Marks the page full, so that no key is put beside the card.
        units[target] += kUnitsPerPage;
        maxPage = qMax(maxPage, target);
        cardLabelList.append(card);
    }
    int cursor = 0;
    for (KXActionCanvasLabel *key : std::as_const(labelList)) {
        if (!key || isTolvaneCardLabel(key))
            continue;
        // A key takes one unit more than its class: width 231 is class 1 and needs 2.
        const int need = TolvaneConstants::widthClass(static_cast<const PluginEventKey &>(*key).getTouchbarWidth()) + 1;
        // The cursor never goes back, so keys stay in list order and a gap left on an earlier page
        // is not filled by a later narrow key.
        while (cursor < kPageCount && units[cursor] + need > kUnitsPerPage)
            ++cursor;
        if (cursor >= kPageCount)
            break; // the rest stays off the strip
        rows[cursor]->addWidget(key);
        key->updateThisPixmap();
        key->show();
        units[cursor] += need;
        maxPage = qMax(maxPage, cursor);
    }
    // Counts up to the last used page, empty ones before it included: a lone card on page 3 gives
    // 4.
    pageCount = maxPage + 1;
    for (QHBoxLayout *row : std::as_const(rows))
        row->addStretch();
    content->addStretch();
}

void TolvaneShowWidget::snapContent()
{
    // A page step slides the finished content and stores the offset; nothing is laid out again.
    widgetCurrX = -kPageStep * currentPage;
    saveWidgetCurrXToProfile();
    contentWidget->move(widgetCurrX, 0);
}

void TolvaneShowWidget::showPrev()
{
    if (currentPage <= 0)
        return;
    --currentPage;
    snapContent();
}

void TolvaneShowWidget::showNext()
{
    if (currentPage + 2 >= pageCount)
        return;
    ++currentPage;
    snapContent();
}

QList<KXActionCanvasLabel *> TolvaneShowWidget::getVisibleCardActionLabels() const
{
    QList<KXActionCanvasLabel *> cards;
    for (const auto &pair : getVisibleCardActionLabelScreens())
        cards.append(pair.first);
    return cards;
}

QList<QPair<KXActionCanvasLabel *, int>> TolvaneShowWidget::getVisibleCardActionLabelScreens() const
{
    QList<QPair<KXActionCanvasLabel *, int>> cards;
    for (KXActionCanvasLabel *card : cardLabelList) {
        // The second value is the card's place among the three visible pages: with currentPage at
        // 2, a card on page 3 gets 1. Cards that layoutPages left off the strip are not in
        // cardLabelList and so do not appear.
        const int page = getCardPageIndex(card);
        if (page >= currentPage && page <= currentPage + 2)
            cards.append({card, page - currentPage});
    }
    return cards;
}

int TolvaneShowWidget::getTotalWidth() const
{
    int total = 0;
    // Items that found no page count too. Widths 108 and 354 give 1 + 3 = 4; a card of 560 falls
    // in class 3 and counts 4.
    for (KXActionCanvasLabel *item : labelList)
        if (item)
            total += TolvaneConstants::widthClass(static_cast<const PluginEventKey &>(*item).getTouchbarWidth()) + 1;
    return total;
}

void TolvaneShowWidget::addOneBtn()
{
    // bounded(4) yields 0 to 3, so the item gets 1 to 4 units.
    const int units = 1 + QRandomGenerator::global()->bounded(4);
    labelList.append(createBtn(ActionData(), 0, units));
    updateDisplay();
}

void TolvaneShowWidget::paintEvent(QPaintEvent *event)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    // A QWidget subclass has to draw its style sheet background itself in this way.
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!keyboardImage.isNull()) {
        painter.setClipRect(rect());
        if (keyboardImage.size() != size())
            keyboardImage = keyboardImage.scaled(size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        painter.drawImage(rect(), keyboardImage);
    }
    QWidget::paintEvent(event);
}
