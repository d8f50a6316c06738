// JorskShowWidget: the 22 action slots, the card row for the middle view and card layout,
// the key row of three modules, each slot's size in device pixels, and the daily cards'
// reordering by drag and drop.
#include "screendevices/jorsk/jorskshowwidget.h"
#include "devicecontrol/devicecontroller.h"

#include "keys/kxactioncanvaslabel.h"
#include "pluginserver/kxpluginserver.h"
#include "screendevices/jorsk/jorskbottomactionlabel.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLayout>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

namespace {

// Marks a drag as a daily card of this screen. Its payload is a fixed "1"; the dragged card itself
// is kept in dragSourceCard.
const char kCardMime[] = "application/x-trevix-jorsk-daily-card";
// Location bases that keep the four groups apart: daily cards use 0 to 5, quick keys 32 to 37, the
// focus card 48 and the keys 64 to 72.
constexpr int kQuickLocation = 32;
constexpr int kFocusLocation = 48;
constexpr int kKeyLocation = 64;

// Lays out the widget and everything below it at once, parents first.
void activateLayouts(QWidget *widget)
{
    // A widget that is not on screen yet gets no resize event when its parent's layout gives
    // it a new size, so its own layout would keep the size it was laid out at before.
    if (QLayout *layout = widget->layout()) {
        // activate() does nothing on a layout that counts as already laid out, so it has to be
        // invalidated first.
        layout->invalidate();
        layout->activate();
    }
    // The recursion comes after this widget's own layout has run, because that layout sets the
    // sizes the children divide up. Child windows are skipped, as a parent's layout does not place
    // them.
    for (QObject *child : widget->children())
        if (auto *inner = qobject_cast<QWidget *>(child); inner && !inner->isWindow())
            activateLayouts(inner);
}

// Builds a slot's storage key, for example "jorskV2CardSubitems,2" for the third daily card.
QString coordinatesOf(const char *prefix, int index)
{
    return QString::fromLatin1(prefix) + QLatin1Char(',') + QString::number(index);
}

} // namespace

// One-time setup of a newly created slot. The group is read from the coordinates' prefix, so a new
// group needs a prefix of its own here. The focus card matches none of the three tests: it gets
// the card radius of 11 but no drag handling.
void JorskShowWidget::configureActionLabel(KXActionCanvasLabel *label, const QString &controller,
                                           const QString &coordinates, int index)
{
    label->setLocation(index);
    // No key table places the screen's slots: each keeps column 0 and its index as row.
    label->setOwnPosition(0, index);
    label->setController(controller);
    const bool card = coordinates.startsWith(QLatin1String("jorskV2CardSubitems"));
    const bool quick = coordinates.startsWith(QLatin1String("jorskV2QuickSubitems"));
    const bool key = coordinates.startsWith(QLatin1String("jorskV2KeySubitems"));
    label->setProperty("jorskV2QuickKey", quick);
    label->setProperty("jorskV2KeepStyle", true);
    label->setProperty("jorskV2Selected", false);
    label->setProperty("jorskV2CornerRadius", key ? 5.0 : 11.0);
    label->setSendImageState(KXActionCanvasLabel::DoNotSendImage);
    if (card) {
        // The label's own drag is turned off because eventFilter() runs the reordering drag for
        // daily cards instead.
        label->setSuppressOwnDrag(true);
        label->setCursor(Qt::OpenHandCursor);
        label->installEventFilter(this);
    }
    static_cast<DeviceViewSceneKey &>(*label).setProfileStorageCoordinates(coordinates);
    label->setThisSerialNumber(serialNumber);
    applyProfileToLabel(label);
    // Opening the property inspector is a moment to bring the slot's device size up to date. The
    // scene is saved only if that size changed, and not while foreignLayoutVersion is set.
    connect(label, &KXActionCanvasLabel::sigShowActionPropertyInspectorWidget, this, [this, label] {
        if (syncLabelDeviceSize(label, true) && !foreignLayoutVersion)
            saveLayoutData();
    });
}

// The slots follow the main scene, so the current and the main name and path receive the same
// values. The image is marked dirty because the slot may now show another scene's action.
void JorskShowWidget::applyProfileToLabel(KXActionCanvasLabel *label)
{
    label->setCurrentProfileName(mainProfileName);
    label->setCurrentMainProfileName(mainProfileName);
    label->setCurrentProfilePath(mainProfilePath);
    label->setCurrentMainProfilePath(mainProfilePath);
    label->markDeviceImageDirty();
}

// Returns the member list itself, not a copy. A caller that holds the reference sees later swaps
// in it, and has to fetch it again after activeView changes.
const QList<KXActionCanvasLabel *> &JorskShowWidget::activeCardList() const
{
    if (activeView == 1)
        return quickLabels;
    if (activeView == 2)
        return focusLabels;
    return cardLabels;
}

// Fills the card row for the active view. It appends to cardFrames and to the row's layout without
// emptying them, so clearSceneWidgets() has to run before a repeated call. The action labels are
// created on the first call and then reused; the frames around them are new each time.
void JorskShowWidget::rebuildCards()
{
    QList<int> weights;
    if (activeView == 2) {
        weights = {6};
    } else if (activeView == 1) {
        weights = {1, 1, 1, 1, 1, 1};
    } else {
        // Weights whose count does not fit the chosen layout are replaced by that layout's
        // defaults, so the number of cards always agrees with the layout.
        if (cardWeights.size() != defaultCardWeights(cardLayout).size())
            cardWeights = defaultCardWeights(cardLayout);
        weights = cardWeights;
    }
    // The list's size serves as the next index, so a label's coordinates match its place in the
    // list when it is created.
    while (cardLabels.size() < 6) {
        auto *label = new KXActionCanvasLabel(keyBinding(), cardRow);
        const int index = int(cardLabels.size());
        configureActionLabel(label, QStringLiteral("Card"), coordinatesOf("jorskV2CardSubitems", index), index);
        label->hide();
        cardLabels.append(label);
    }
    while (quickLabels.size() < 6) {
        auto *label = new KXActionCanvasLabel(keyBinding(), cardRow);
        const int index = int(quickLabels.size());
        configureActionLabel(label, QStringLiteral("Keypad"), coordinatesOf("jorskV2QuickSubitems", index),
                             index + kQuickLocation);
        label->setScaledContents(false);
        label->setAlignment(Qt::AlignCenter);
        label->hide();
        quickLabels.append(label);
    }
    if (focusLabels.isEmpty()) {
        auto *label = new KXActionCanvasLabel(keyBinding(), cardRow);
        configureActionLabel(label, QStringLiteral("Card"), coordinatesOf("jorskV2FocusSubitems", 0), kFocusLocation);
        label->hide();
        focusLabels.append(label);
    }

    const int n = int(weights.size());
    visibleCardCount = n;
    int total = 0;
    for (int weight : std::as_const(weights))
        total += std::max(1, weight);
    // Keeps the division below from dividing by zero if the weights are empty.
    total = std::max(1, total);
    const int rowWidth = std::max(15, roundHalfAway(deviceImageWidth() / displayScale));
    // The width of one weight step including a 4-pixel gap, so a heavier card also covers the gaps
    // it spans. At scale 3 the row is 640 wide; with a total weight of 6 the unit is (640 - 10 -
    // 24) / 6 + 4 = 105, making weight 1 101 pixels wide and weight 2 206, which is two small
    // cards and their gap.
    const int unit = (rowWidth - 10 - 4 * total) / total + 4;
    QList<int> widths;
    int used = 0;
    for (int i = 0; i < n; ++i) {
        // The last card takes what is left, which absorbs the remainder of the integer division.
        // Four cards of weight 1 in a 640-pixel row have a unit of 157: three are 153 wide and the
        // last is 630 - (16 + 459) = 155.
        const int width = i + 1 < n ? std::max(1, weights.at(i)) * unit - 4 : (rowWidth - 10) - (4 * n + used);
        widths.append(width);
        used += width;
    }

    const QList<KXActionCanvasLabel *> &labels = activeCardList();
    const char *prefix = activeView == 1 ? "jorskV2QuickSubitems" : activeView == 2 ? "jorskV2FocusSubitems"
                                                                                    : "jorskV2CardSubitems";
    const QString sheet = panelStyleSheet(QStringLiteral("KXActionCanvasLabel"), 11, 1.0);
    for (int i = 0; i < n && i < labels.size(); ++i) {
        auto *frame = new QFrame(cardRow);
        frame->setObjectName(activeView == 1 ? QStringLiteral("jorskV2QuickKey") : QStringLiteral("jorskV2Card"));
        frame->setFixedSize(widths.at(i), cardHeight());
        frame->setAttribute(Qt::WA_TranslucentBackground);
        frame->setStyleSheet(QStringLiteral("QFrame{background:transparent;border:0;}"));
        auto *frameLayout = new QVBoxLayout(frame);
        frameLayout->setContentsMargins(0, 0, 0, 0);
        KXActionCanvasLabel *label = labels.at(i);
        // Changing the parent hides a widget, so show() has to follow.
        label->setParent(frame);
        label->show();
        label->setFixedSize(std::max(1, widths.at(i)), cardHeight());
        // An empty slot without a device size gets one here directly. The sync at the end then
        // finds it equal and leaves the action record alone.
        if (!label->haveAction() && (static_cast<const PluginEventKey &>(*label).getTouchbarWidth() < 1 || static_cast<const PluginEventKey &>(*label).getTouchbarHeight() < 1)) {
            label->setTouchbarWidth(roundHalfAway(label->width() * displayScale));
            label->setTouchbarHeight(roundHalfAway(label->height() * displayScale));
        }
        label->setStyleSheet(sheet);
        // Coordinates follow the position in the row, not the label. After dropCard() has swapped
        // two labels, this is where they take over each other's storage places.
        static_cast<DeviceViewSceneKey &>(*label).setProfileStorageCoordinates(coordinatesOf(prefix, i));
        frameLayout->addWidget(label);
        cardFrames.append(frame);
        cardRowLayout->addWidget(frame);
    }
    // Fixed sizes take effect at once, so the cards can be measured without waiting for a layout
    // pass. Plug-ins whose card changed size are told here.
    for (int i = 0; i < visibleCardCount && i < labels.size(); ++i)
        syncLabelDeviceSize(labels.at(i), true);
}

// Builds the key row in the same way: nine labels that are kept, three module frames made anew. It
// also needs clearSceneWidgets() before a repeated call, since keyModules and the row's layout are
// only appended to.
void JorskShowWidget::rebuildKeys()
{
    const QString keySheet = panelStyleSheet(QStringLiteral("KXActionCanvasLabel"), 5, 0.38);
    while (keyLabels.size() < 9) {
        auto *key = new JorskBottomActionLabel(keyBinding(), keyRow);
        const int index = int(keyLabels.size());
        key->setProperty("jorskV2BottomKey", true);
        key->setProperty("jorskV2SuppressImageTitle", true);
        configureActionLabel(key, QStringLiteral("Keypad"), coordinatesOf("jorskV2KeySubitems", index),
                             index + kKeyLocation);
        key->setScaledContents(false);
        key->setAlignment(Qt::AlignCenter);
        key->setAttribute(Qt::WA_StyledBackground);
        key->setStyleSheet(keySheet);
        key->hide();
        keyLabels.append(key);
    }
    const QString moduleSheet = panelStyleSheet(QStringLiteral("QFrame#jorskV2KeyModule"), 7, 1.0);
    for (int m = 0; m < 3; ++m) {
        auto *module = new QFrame(keyRow);
        module->setObjectName(QStringLiteral("jorskV2KeyModule"));
        // The height of 32 less the 5-pixel margins above and below leaves 22, the keys' minimum
        // height.
        module->setFixedHeight(32);
        module->setStyleSheet(moduleSheet);
        auto *moduleLayout = new QHBoxLayout(module);
        moduleLayout->setContentsMargins(5, 5, 5, 5);
        moduleLayout->setSpacing(4);
        // Module m holds keys 3m to 3m + 2, so the middle module has keys 3, 4 and 5.
        for (int k = 3 * m; k < 3 * m + 3; ++k) {
            KXActionCanvasLabel *key = keyLabels.at(k);
            key->setParent(module);
            key->show();
            key->setMinimumSize(24, 22);
            key->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            key->setStyleSheet(keySheet);
            static_cast<DeviceViewSceneKey &>(*key).setProfileStorageCoordinates(coordinatesOf("jorskV2KeySubitems", k));
            moduleLayout->addWidget(key, 1);
        }
        keyModules.append(module);
        keyRowLayout->addWidget(module, 1);
        // Shown now, not at the layout's later turn: a row already on screen lays out only
        // shown modules, and the keys' sizes are measured below.
        module->show();
    }
    visibleKeyCount = 9;
    // The rows' places and sizes are needed now, also while the editor is not on screen:
    // touches, device sizes and the frame are measured from them.
    activateLayouts(deviceSurface);
    // Unlike the cards, the keys get their width from the layouts, so this has to come after
    // activateLayouts().
    for (KXActionCanvasLabel *key : std::as_const(keyLabels))
        syncLabelDeviceSize(key, true);
}

// Empties both rows but keeps the action labels, which carry the slots' state. A touch in progress
// is cancelled first, while its target is still in place.
void JorskShowWidget::clearSceneWidgets()
{
    if (touchInProgress())
        touchJorskCanceled();
    // The labels must leave their frames before the frames are deleted below, as deleting a parent
    // widget deletes its children too.
    for (KXActionCanvasLabel *label : cardLabels + quickLabels + focusLabels) {
        label->setParent(cardRow);
        label->hide();
    }
    for (KXActionCanvasLabel *key : std::as_const(keyLabels)) {
        key->setParent(keyRow);
        key->hide();
    }
    cardFrames.clear();
    keyModules.clear();
    for (QLayout *row : {static_cast<QLayout *>(cardRowLayout), static_cast<QLayout *>(keyRowLayout)}) {
        // takeAt() hands the item over to the caller, and deleting an item does not delete its
        // widget, so both are deleted.
        while (QLayoutItem *item = row->takeAt(0)) {
            delete item->widget();
            delete item;
        }
    }
    // With both counts at zero, syncVisibleLabelDeviceSizes() touches no label until the rows are
    // rebuilt.
    visibleCardCount = 0;
    visibleKeyCount = 0;
}

// Converts the label's editor size to device pixels, so 101 becomes 303 at scale 3, and stores it
// in the label and its action record. Returns true only if the size changed, which callers use to
// decide about saving; a null label or one without an area gives false.
bool JorskShowWidget::syncLabelDeviceSize(KXActionCanvasLabel *label, bool notify)
{
    if (!label || label->width() < 1 || label->height() < 1)
        return false;
    const int w = roundHalfAway(label->width() * displayScale);
    const int h = roundHalfAway(label->height() * displayScale);
    if (w == static_cast<const PluginEventKey &>(*label).getTouchbarWidth() && h == static_cast<const PluginEventKey &>(*label).getTouchbarHeight())
        return false;
    label->setTouchbarWidth(w);
    label->setTouchbarHeight(h);
    ActionData record = label->getActionData();
    record.Controller = label->getController();
    label->setThisActionData(record);
    if (notify && label->haveAction() && KXPluginServer::hasInstance()) {
        // Width and height are written into the event explicitly, so the plug-in receives the new
        // size whatever the context held.
        PluginEventContext event = label->pluginEventContext();
        event.width = w;
        event.height = h;
        KXPluginServer::instance()->didReceiveSettings(QString(), event);
    }
    return true;
}

bool JorskShowWidget::syncVisibleLabelDeviceSizes(bool notify)
{
    bool changed = false;
    const QList<KXActionCanvasLabel *> &labels = activeCardList();
    // The sync call stands left of the ||. The other way round, the first change would
    // short-circuit the rest and leave later labels with old sizes.
    for (int i = 0; i < visibleCardCount && i < labels.size(); ++i)
        changed = syncLabelDeviceSize(labels.at(i), notify) || changed;
    for (int i = 0; i < visibleKeyCount && i < keyLabels.size(); ++i)
        changed = syncLabelDeviceSize(keyLabels.at(i), notify) || changed;
    return changed;
}

// Handles the daily cards' drag, both as source and as target. Events of other objects, of other
// views or of a hidden card go to the base class.
bool JorskShowWidget::eventFilter(QObject *watched, QEvent *event)
{
    auto *card = qobject_cast<KXActionCanvasLabel *>(watched);
    if (!card || activeView != 0 || !cardLabels.contains(card) || card->isHidden())
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            dragSourceCard = card;
            dragPressPosition = mouse->globalPosition().toPoint();
            dragActive = false;
        }
        // The press is only noted and still reaches the label, so a plain click keeps working.
        return false;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (card != dragSourceCard || !(mouse->buttons() & Qt::LeftButton))
            return false;
        // dragActive prevents a second drag from starting while the first is inside exec(), which
        // processes events. With a start distance of 10, moving 6 right and 4 down is enough.
        if (!dragActive
            && (mouse->globalPosition().toPoint() - dragPressPosition).manhattanLength() >= QApplication::startDragDistance())
            runCardDrag(card);
        return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
        // The drag enter and drag move events derive from QDropEvent, so one cast serves all three
        // types.
        auto *drop = static_cast<QDropEvent *>(event);
        // Drags of another kind are left to the label itself.
        if (!drop->mimeData() || !drop->mimeData()->hasFormat(QString::fromLatin1(kCardMime)))
            return false;
        drop->setDropAction(Qt::MoveAction);
        drop->accept();
        // A drop arrives while runCardDrag() is still inside exec(), so dragSourceCard is still
        // set. The drop counts as handled even if dropCard() changes nothing.
        if (event->type() == QEvent::Drop)
            dropCard(card);
        return true;
    }
    default:
        return false;
    }
}

void JorskShowWidget::runCardDrag(KXActionCanvasLabel *card)
{
    dragActive = true;
    card->setCursor(Qt::ClosedHandCursor);
    auto *drag = new QDrag(card);
    auto *mime = new QMimeData;
    mime->setData(QString::fromLatin1(kCardMime), QByteArray("1"));
    drag->setMimeData(mime);
    // Grabbed before the fading effect is set below, so that the drag picture is not faded as
    // well.
    const QPixmap snapshot = card->grab();
    QPixmap picture(snapshot.size());
    // The snapshot's size is in physical pixels. Without its ratio, a 101-pixel card on a display
    // with ratio 2 would be dragged as a picture 202 wide.
    picture.setDevicePixelRatio(snapshot.devicePixelRatio());
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        painter.setOpacity(0.82);
        painter.drawPixmap(0, 0, snapshot);
    }
    drag->setPixmap(picture);
    // Uses the press position, not the current one, so the picture stays under the pointer at the
    // point where the card was gripped.
    drag->setHotSpot(card->mapFromGlobal(dragPressPosition));
    auto *effect = new QGraphicsOpacityEffect(card);
    effect->setOpacity(0.18);
    card->setGraphicsEffect(effect);
    // exec() returns only when the drag ends and handles events meanwhile, so the card may have
    // been deleted by then.
    const QPointer<KXActionCanvasLabel> guard(card);
    drag->exec(Qt::MoveAction);
    if (guard) {
        // Clearing the effect also deletes it, as the card owns it.
        guard->setGraphicsEffect(nullptr);
        guard->setCursor(Qt::OpenHandCursor);
    }
    dragSourceCard = nullptr;
    dragActive = false;
}

// Swaps the dragged card with the target and saves the scene. Returns false without a change if
// either card is not shown, if both are the same, or if the drag began in another widget, where
// dragSourceCard is null here.
bool JorskShowWidget::dropCard(KXActionCanvasLabel *target)
{
    auto *source = qobject_cast<KXActionCanvasLabel *>(dragSourceCard);
    if (!source)
        return false;
    const int from = int(cardLabels.indexOf(source));
    const int to = int(cardLabels.indexOf(target));
    if (from < 0 || to < 0 || from >= visibleCardCount || to >= visibleCardCount || from == to)
        return false;
    cardLabels.swapItemsAt(from, to);
    // The weights move with the cards, so each keeps its width: with weights 2, 2, 1, 1, dragging
    // the first card onto the third gives 1, 2, 2, 1.
    if (from < cardWeights.size() && to < cardWeights.size())
        cardWeights.swapItemsAt(from, to);
    // The rows must be emptied before they are rebuilt, and saving comes last because
    // rebuildCards() assigns the new coordinates.
    clearSceneWidgets();
    rebuildCards();
    rebuildKeys();
    saveLayoutData();
    return true;
}
