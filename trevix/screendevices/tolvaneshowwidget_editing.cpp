// TolvaneShowWidget: editing the strip in the editor. Keys are reordered and cards moved
// between pages by dragging them; actions and themes are dropped onto the strip; items are
// copied, pasted and deleted through their menus and Ctrl+C / Ctrl+V. Every change is stored
// (saveAllProfile) and shown (updateDisplay).
#include "screendevices/tolvaneshowwidget.h"

#include "common/languageutilities.h"
#include "common/utilities.h"
#include "devicecontrol/devicecontroller.h"
#include "devicemodels/devicemodelrecord.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "keyboardmacros/macrorecorder.h"
#include "keys/actionplacementrules.h"
#include "keys/keyclipboard.h"
#include "keys/kxactioncanvaslabel.h"
#include "model/profiledata.h"
#include "model/utilities_actions.h"
#include "pluginmanager/kxpluginmanager.h"
#include "scenes/kxprofilemanager.h"
#include "screendevices/backgroundwidget.h"
#include "screendevices/tolvaneconstants.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QMutexLocker>
#include <QTimer>
#include <QUuid>

namespace {

// The distance is the sum of the horizontal and vertical movement and has to exceed this value: a
// move of 4 and 3 pixels (7) is still a click, one of 5 and 3 (8) starts a drag.
constexpr int kDragThreshold = 7;
// Pages count from 0, so this is the upper bound used wherever a page index is clamped.
constexpr int kLastPage = TolvaneShowWidget::kPageCount - 1;
const QString kRotateScene = QStringLiteral("com.quenby.trevix.profile.rotate");

// The resource is read again on each call. If it cannot be opened the result is an empty string
// and the menu keeps its default look.
QString menuStyle()
{
    QFile file(QStringLiteral(":/qss/QMenu.qss"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Looks at the widget tree, not at the stored page indexes, so it reflects the layout built last.
// The search goes through nested children and counts hidden items too; a null page, as
// pageWidgets.value() gives for an index out of range, holds nothing.
bool holdsItem(const QWidget *page)
{
    return page && !page->findChildren<KXActionCanvasLabel *>().isEmpty();
}

} // namespace

// One list for all strips of the process, created on first use. keyPressEvent fills and reads it
// through the reference, which is how items copied on one strip can be pasted on another.
KeyClipboard::CopiedItems &TolvaneShowWidget::sharedMimeDataList()
{
    static KeyClipboard::CopiedItems list;
    return list;
}

void TolvaneShowWidget::showWarning(const QString &title, const QString &text)
{
    // A handler set in m_warning takes the place of the message box altogether.
    if (m_warning) {
        m_warning(title, text);
        return;
    }
    auto *box = new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // The box must not block, since warnings are also raised from inside drag and drop handlers.
    // It deletes itself when closed, so no pointer to it is kept.
    box->setModal(false);
    box->show();
}

// More than a query: a full strip also brings up the warning, so call it where the user is really
// trying to add something. Keys and cards count together, as both are in labelList.
bool TolvaneShowWidget::canAddAction()
{
    if (labelList.size() < kMaxItems)
        return true;
    showWarning(LanguageUtilities::text("Tips", QStringLiteral("提示")),
                LanguageUtilities::text("labelMaxNumberTip", QStringLiteral("The strip cannot hold more than 36 items.")));
    return false;
}

// ---- Positions ----

int TolvaneShowWidget::indexAtGlobalPos(const QPoint &pos) const
{
    if (labelList.isEmpty())
        return 0;
    for (int i = 0; i < labelList.size(); ++i) {
        KXActionCanvasLabel *item = labelList.at(i);
        // Hidden items have no place on the strip. finishButtonDrag therefore shows the dragged
        // item again before asking, so that a drop on its own slot yields its own index and
        // changes nothing.
        if (!item || !item->isVisible())
            continue;
        const QRect area(item->mapToGlobal(QPoint(0, 0)), item->size());
        // Both far edges count as inside. Where two items touch, the shared edge belongs to the
        // one with the lower index, because the loop returns the first hit.
        if (pos.x() >= area.left() && pos.x() <= area.left() + area.width() && pos.y() >= area.top()
            && pos.y() <= area.top() + area.height())
            return i;
    }
    const auto centreX = [](const KXActionCanvasLabel *item) {
        return item->mapToGlobal(QPoint((item->width() - 1) / 2, (item->height() - 1) / 2)).x();
    };
    if (pos.x() <= centreX(labelList.first()))
        return 0;
    // The result may equal the list size, meaning "after the last item". Callers must treat it as
    // an insert position and not as an index to read from.
    if (pos.x() >= centreX(labelList.last()))
        return int(labelList.size());
    // The position lies in a gap, so the item with the nearest centre wins. Vertical distance is
    // ignored, and a tie goes to the lower index: with centres at 100 and 200, a drop at 150 gives
    // the first.
    int best = 0;
    int bestDistance = INT_MAX;
    for (int i = 0; i < labelList.size(); ++i) {
        const int distance = std::abs(centreX(labelList.at(i)) - pos.x());
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

int TolvaneShowWidget::cardPageAtGlobalPos(const QPoint &pos) const
{
    // Without the strip area there is no geometry to measure against, so the current page is the
    // answer.
    if (!backgroundWidget)
        return qBound(0, currentPage, kLastPage);
    const int width = backgroundWidget->width();
    // Positions outside the area are pulled to its nearest edge. The width test comes first
    // because a width of 0 would give qBound an upper limit below its lower one.
    const int x = width < 2 ? 0 : qBound(0, backgroundWidget->mapFromGlobal(pos).x(), width - 1);
    // The area shows three pages side by side. With a width of 900, x = 650 falls in third 2, so
    // with currentPage 1 the card goes to page 3 unless kLastPage is lower. The outer qMin absorbs
    // rounding: at width 1000 a third is 333, and x = 999 would otherwise give 3.
    const int screen = qMin(x / qMax(width / 3, 1), 2);
    return qBound(0, currentPage + screen, kLastPage);
}

// Changes page indexes only and returns true when something changed. The caller has to store and
// redraw; finishButtonDrag saves just in that case.
bool TolvaneShowWidget::moveCardToPage(KXActionCanvasLabel *card, int page)
{
    if (!isTolvaneCardLabel(card))
        return false;
    const int from = qBound(0, getCardPageIndex(card), kLastPage);
    const int to = qBound(0, page, kLastPage);
    if (from == to)
        return false;
    // An empty target page needs no room made, so the card simply moves there and the other cards
    // stay where they are.
    if (holdsItem(pageWidgets.value(to))) {
        for (KXActionCanvasLabel *other : std::as_const(cardLabelList)) {
            if (!other || other == card)
                continue;
            const int p = getCardPageIndex(other);
            // The cards between the two pages close the gap the card leaves. Moving from 1 to 3
            // sends the cards on 2 and 3 to 1 and 2; moving from 3 to 1 sends those on 1 and 2 to
            // 2 and 3.
            if (from < to && p > from && p <= to)
                setCardPageIndex(other, qBound(0, p - 1, kLastPage));
            else if (from > to && p >= to && p < from)
                setCardPageIndex(other, qBound(0, p + 1, kLastPage));
        }
    }
    setCardPageIndex(card, to);
    return true;
}

// ---- Dragging items ----

void TolvaneShowWidget::startButtonDrag(const QPoint &pos)
{
    if (!dragSourceLabel)
        return;
    dragging = true;
    setCursor(Qt::ClosedHandCursor);
    const QPixmap picture = dragSourceLabel->grab();
    // The ghost is made once and reused by later drags; finishButtonDrag merely hides it. As a
    // child of backgroundWidget it is positioned in that widget's coordinates.
    if (!dragGhost) {
        dragGhost = new QLabel(backgroundWidget);
        dragGhost->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    dragGhost->setPixmap(picture);
    // The pixmap size is in device pixels, the label size in logical ones. A 144 x 72 picture at
    // ratio 2 needs a 72 x 36 label; without the division the ghost would be twice as large as the
    // item.
    dragGhost->setFixedSize(picture.size() / qMax(1.0, picture.devicePixelRatio()));
    dragGhost->show();
    dragGhost->raise();
    dragSourceLabel->hide();
    updateDragGhostPos(pos);
}

void TolvaneShowWidget::updateDragGhostPos(const QPoint &pos)
{
    if (!dragGhost)
        return;
    // Subtracting the point at which the item was gripped keeps the ghost under the cursor just as
    // it was picked up, rather than jumping to its top left corner.
    dragGhost->move(backgroundWidget->mapFromGlobal(pos) - dragGrabOffset);
    dragGhost->raise();
}

void TolvaneShowWidget::finishButtonDrag(const QPoint &pos)
{
    // Runs for plain clicks as well: every left press on an item outside a theme sets the drag
    // source, and the release ends here with dragging still false. Then only the mouse grab, the
    // ghost and the drag state are reset.
    if (!dragSourceLabel || dragSourceIndex < 0)
        return;
    // The grab was taken in eventFilter on the press. It must go back before anything else, or the
    // strip area would keep receiving all mouse input.
    if (QWidget::mouseGrabber() == backgroundWidget)
        backgroundWidget->releaseMouse();
    if (dragGhost)
        dragGhost->hide();
    dragSourceLabel->show();
    if (dragging) {
        if (isTolvaneCardLabel(dragSourceLabel)) {
            if (!cardLabelList.contains(dragSourceLabel))
                cardLabelList.append(dragSourceLabel);
            if (moveCardToPage(dragSourceLabel, cardPageAtGlobalPos(pos)))
                saveAllProfile();
            // Needed even when the card stayed on its page, since the display is rebuilt from the
            // unchanged indexes and the item returns to its place.
            updateDisplay();
        } else {
            const int target = qMin(indexAtGlobalPos(pos), int(labelList.size()));
            // The list may have become shorter since the press, so the remembered index is checked
            // before takeAt uses it.
            if (target != dragSourceIndex && dragSourceIndex < labelList.size()) {
                KXActionCanvasLabel *item = labelList.takeAt(dragSourceIndex);
                {
                    QMutexLocker lock(&stripLock);
                    // Taking the item out shifts everything behind it down by one. Item 1 dropped
                    // on item 4 is inserted at 3, directly before the item it was dropped on; item
                    // 4 dropped on item 1 is inserted at 1 without correction.
                    labelList.insert(dragSourceIndex < target ? target - 1 : target, item);
                }
                saveAllProfile();
            }
            updateDisplay();
        }
    }
    // Clearing the source tells eventFilter that no press is pending, so later mouse moves over
    // the strip area are ordinary ones again.
    dragSourceLabel = nullptr;
    dragSourceIndex = -1;
    dragging = false;
    unsetCursor();
}

// ---- Drops ----

bool TolvaneShowWidget::acceptsActionDrag(const QMimeData *mime, QObject *source)
{
    if (isTheme || !canAddAction())
        return false;
    // The action travels as dynamic properties of the mime object, not as a mime format. A missing
    // property gives an empty record.
    const ActionData action(mime->property("kxActionData").toJsonObject());
    // An empty Controllers list sets no restriction. Otherwise the action has to name Keypad or
    // Card, the two kinds of item the strip can hold.
    if (!action.Controllers.isEmpty() && !action.Controllers.contains(QStringLiteral("Keypad"))
        && !action.Controllers.contains(QStringLiteral("Card")))
        return false;
    KXPluginManager *plugins = KXPluginManager::instance();
    const QJsonObject manifest =
        plugins ? plugins->getPrivatePluginsData().value(mime->property("kxPluginName").toString()) : QJsonObject();
    // An unknown plug-in yields an empty manifest, for which toBool() is false. Such actions are
    // accepted here, and the checks below concern just the plug-ins that set PrivateAPI.
    if (!manifest.value(QStringLiteral("PrivateAPI")).toBool())
        return true;
    static const QStringList refused{QStringLiteral("com.quenby.trevix.multiactions.ActionWheel"),
                                     QStringLiteral("com.quenby.trevix.multiactions.ActionTrigger"),
                                     QStringLiteral("com.quenby.trevix.profile.openchild")};
    if (refused.contains(action.UUID))
        return false;
    if (action.UUID == kRotateScene
        && !ActionPlacementRules::pageAndSceneRuleHolds(action, currentMainProfileName, currentMainProfilePath,
                                                        ActionPlacementRules::PageActions::PreviousNext)) {
        if (qobject_cast<QDrag *>(source))
            QDrag::cancel();
        showWarning(LanguageUtilities::text("Tips", QStringLiteral("提示")), ActionPlacementRules::ruleNotMetText(action));
    }
    return true;
}

void TolvaneShowWidget::dragEnterEvent(QDragEnterEvent *event)
{
    const QMimeData *mime = event->mimeData();
    QObject *source = event->source();
    bool accepted = false;
    // A drag that the strip started itself is not a drop from outside; dropEvent repeats the test.
    if (source == this || !mime) {
        accepted = false;
    } else if (mime->objectName() == QLatin1String("kxAction")) {
        accepted = acceptsActionDrag(mime, source);
    } else if (mime->objectName() == QLatin1String("kxTheme")) {
        // A theme replaces the whole scene, so it may enter an empty strip or one that already
        // shows a theme, but not a strip with the user's own keys.
        accepted = labelList.isEmpty() || isTheme;
        if (!accepted)
            showWarning(LanguageUtilities::text("Tips", QStringLiteral("提示")),
                        LanguageUtilities::text("labelMaxNumberTip",
                                                QStringLiteral("The strip cannot hold more than 36 items.")));
    } else if (canAddAction()) {
        // For other payloads the item itself decides. A hidden item is created for the question
        // and, if it agrees, is kept in dropTargetLabel for dropEvent to fill; if it refuses, it
        // is discarded at once.
        dropTargetLabel = createBtn(ActionData(), 0, 0);
        dropTargetLabel->hide();
        accepted = static_cast<DeviceViewSceneKey &>(*dropTargetLabel).acceptsActionListPayload(mime, true);
        if (!accepted) {
            dropTargetLabel->deleteLater();
            dropTargetLabel = nullptr;
        }
    }
    if (accepted)
        event->acceptProposedAction();
    else
        event->ignore();
}

// The decision was made in dragEnterEvent, and the position matters only at the drop, so moves are
// accepted without another check.
void TolvaneShowWidget::dragMoveEvent(QDragMoveEvent *event) { event->acceptProposedAction(); }

void TolvaneShowWidget::dropEvent(QDropEvent *event)
{
    if (event->source() == this || !event->mimeData()) {
        event->ignore();
        return;
    }
    const int third = width() / 3;
    const int x = event->position().toPoint().x();
    // The third of the strip under the cursor selects one of the three visible pages: at width
    // 900, x = 299 gives 0, x = 300 gives 1 and x = 600 gives 2. Only dropped actions use it.
    const int offset = x < third ? 0 : x < 2 * third ? 1 : 2;
    const QMimeData *mime = event->mimeData();
    if (mime->objectName() == QLatin1String("kxAction")) {
        dropAction(event, currentPage + offset);
    } else if (mime->objectName() == QLatin1String("kxTheme")) {
        dropTheme(mime);
    } else if (dropTargetLabel) {
        KXActionCanvasLabel *item = dropTargetLabel;
        // Ownership passes to the local pointer before the item is filled, so a failed placement
        // leaves no pointer to an item that is about to be deleted.
        dropTargetLabel = nullptr;
        if (!static_cast<DeviceViewSceneKey &>(*item).placeActionListPayload(mime)) {
            item->deleteLater();
            event->ignore();
            return;
        }
        {
            QMutexLocker lock(&stripLock);
            labelList.append(item);
        }
        saveAllProfile();
        updateDisplay();
    }
    event->acceptProposedAction();
}

void TolvaneShowWidget::dropAction(QDropEvent *event, int targetPage)
{
    QMutexLocker lock(&stripLock);
    const QMimeData *mime = event->mimeData();
    const ActionData record(mime->property("kxActionData").toJsonObject());
    // Read from the dragged record before the item installs the action, because the item's own
    // record is filled only later.
    const bool wasCard = record.Controller == QLatin1String("Card");
    KXActionCanvasLabel *item = createBtn(ActionData(), 0, 0);
    // The controller is set before the placement, so the item already counts as a card while it
    // installs an action that supports cards.
    if (record.Controllers.contains(QStringLiteral("Card")))
        item->setController(QStringLiteral("Card"));
    // The item installs the action itself: its checks, a fresh action id, the scene write.
    if (!static_cast<DeviceViewSceneKey &>(*item).placeActionListPayload(mime)) {
        item->deleteLater();
        return;
    }
    // The item becomes a key only if neither the dragged record nor the placed item is a card.
    if (!wasCard && !isTolvaneCardLabel(item)) {
        const int stored = static_cast<const PluginEventKey &>(*item).getTouchbarWidth();
        // A width that was never stored, or is not positive, falls back to 72. The value is then
        // mapped to a width class, and that class to the width shown in the editor.
        const int w = stored > 0 ? stored : 72;
        item->setFixedSize(TolvaneConstants::editorWidth(TolvaneConstants::widthClass(w)), 36);
    } else {
        item->setController(QStringLiteral("Card"));
        configureTolvaneCardLabel(item, targetPage);
        if (holdsItem(pageWidgets.value(targetPage))) {
            for (KXActionCanvasLabel *card : std::as_const(cardLabelList)) {
                const int page = getCardPageIndex(card);
                if (card && page > targetPage)
                    setCardPageIndex(card, page + 1);
            }
        }
    }
    labelList.append(item);
    saveAllProfile();
    updateDisplay();
}

void TolvaneShowWidget::dropTheme(const QMimeData *mime)
{
    if (backgroundProxyLabel)
        backgroundProxyLabel->ClearCapImage();
    KXProfileManager *store = KXProfileManager::instance();
    const ProfileData scene = store->getProfileData(currentProfileName, currentProfilePath);
    QJsonObject manifest = scene.manifest.object();
    // An empty manifest would be stored over the real one further down, so the drop ends here
    // before any folder is touched.
    if (manifest.isEmpty()) {
        qCritical().noquote() << "dropEvent" << QStringLiteral("the scene has no data (not loaded)");
        return;
    }

    // The theme's pictures go into a new folder first; only a complete copy replaces the
    // scene's "Images", so a failed copy leaves the scene as it was.
    const QString images = QDir(currentProfilePath).filePath(QStringLiteral("Images"));
    // The staging folder lies beside "Images", so the later rename stays within one directory and
    // needs no second copy. The random part keeps it apart from the leftovers of an interrupted
    // drop.
    const QString staged = images + QStringLiteral(".theme-") + QUuid::createUuid().toString(QUuid::Id128);
    const QString themeImages = QDir(mime->property("kxThemePath").toString()).filePath(QStringLiteral("Images"));
    // The default treats a theme without an "Images" folder as a success and leaves an empty
    // staged folder. A copier set in m_folderCopy must likewise report failure by returning false.
    const FolderCopy copy = m_folderCopy ? m_folderCopy : [](const QString &from, const QString &to) {
        return QDir().mkpath(to) && (!QDir(from).exists() || Utilities::copyDirectoryFiles(from, to, true));
    };
    if (!copy(themeImages, staged)) {
        QDir(staged).removeRecursively();
        showWarning(LanguageUtilities::text("Tips", QStringLiteral("提示")),
                    LanguageUtilities::text("TolvaneThemeCopyFailed",
                                            QStringLiteral("The theme's pictures could not be copied; the scene is unchanged.")));
        return;
    }

    const QJsonObject theme = mime->property("kxThemeData").toJsonObject();
    // These four keys keep the scene's own values. Every other key of the theme overwrites the
    // scene's, and keys the theme lacks stay. The merge is in memory until onInsertProfile.
    static const QStringList kept{QStringLiteral("DeviceModel"), QStringLiteral("DeviceSerialNumber"),
                                  QStringLiteral("Name"), QStringLiteral("DeviceUUID")};
    for (auto it = theme.constBegin(); it != theme.constEnd(); ++it)
        if (!kept.contains(it.key()))
            manifest.insert(it.key(), it.value());
    const QString retired = images + QStringLiteral(".old-") + QUuid::createUuid().toString(QUuid::Id128);
    const bool hadImages = QDir(images).exists();
    // The old folder steps aside first, then the staged one takes its name. If the first rename
    // fails, the second is not tried, so the old pictures are not mixed with the new ones.
    if ((hadImages && !QDir().rename(images, retired)) || !QDir().rename(staged, images)) {
        // "Images" is missing only when the first rename worked and the second did not; then the
        // old folder gets its name back. If the first one failed, it is still in place.
        if (hadImages && !QDir(images).exists())
            QDir().rename(retired, images);
        QDir(staged).removeRecursively();
        showWarning(LanguageUtilities::text("Tips", QStringLiteral("提示")),
                    LanguageUtilities::text("TolvaneThemeCopyFailed",
                                            QStringLiteral("The theme's pictures could not be copied; the scene is unchanged.")));
        return;
    }
    // The manifest is stored after the folders have been swapped, so both failure exits above
    // leave the stored scene untouched. The old pictures are deleted last, when nothing can call
    // for them any more.
    store->onInsertProfile(currentProfileName, currentProfilePath, manifest);
    QDir(retired).removeRecursively();

    for (QWidget *up = parentWidget(); up; up = up->parentWidget()) {
        if (auto *view = qobject_cast<KXDeviceDisplayWidget *>(up)) {
            // The calls run later, when the view may be gone; the guarded pointer turns them into
            // no-ops then. Only the nearest enclosing view is refreshed.
            const QPointer<KXDeviceDisplayWidget> guarded(view);
            schedule(10, [guarded] {
                if (guarded)
                    guarded->UpDateBackGroundVedio_Send2Dev();
            });
            schedule(20, [guarded] {
                if (guarded)
                    guarded->UpDateBackGroundUI_Send2Dev();
            });
            break;
        }
    }
    updateData();
}

// ---- Events of the items and the strip area ----

bool TolvaneShowWidget::eventFilter(QObject *watched, QEvent *event)
{
    auto *item = qobject_cast<KXActionCanvasLabel *>(watched);
    if (item && labelList.contains(item)) {
        // Returning true swallows the event, so an item of a theme never sees the drag. Otherwise
        // the item handles it itself.
        if (event->type() == QEvent::DragEnter)
            return isTheme;
        if (event->type() == QEvent::MouseButtonPress) {
            if (isTheme)
                return true;
            auto *mouse = static_cast<QMouseEvent *>(event);
            const bool control = mouse->modifiers() & Qt::ControlModifier;
            item->changeToClickStyles();
            // With Ctrl held the other items keep their pressed look, which is the selection:
            // Ctrl+C copies each item that is in this state.
            if (!control)
                for (KXActionCanvasLabel *other : std::as_const(labelList))
                    if (other && other != item)
                        static_cast<DeviceViewSceneKey &>(*other).changeToReleaseStyles();
            if (mouse->button() == Qt::LeftButton) {
                emit sigTouchbarCurrentItemChanged(item);
                dragSourceLabel = item;
                dragSourceIndex = int(labelList.indexOf(item));
                dragGrabOffset = mouse->position().toPoint();
                dragStartGlobalPos = mouse->globalPosition().toPoint();
                dragging = false;
                // From here on moves and the release arrive at backgroundWidget, even when the
                // cursor leaves the item. The second half of this filter handles them, and
                // finishButtonDrag gives the grab back.
                backgroundWidget->grabMouse();
                return true;
            }
            if (mouse->button() == Qt::RightButton) {
                // An item without an action has no menu, but the press is consumed all the same.
                if (item->haveAction())
                    itemMenu(item, QCursor::pos());
                return true;
            }
        }
        return QWidget::eventFilter(watched, event);
    }
    if (watched == backgroundWidget) {
        if (dragSourceLabel) {
            // Tested before the moves and without regard to dragging, so a click that never passed
            // the threshold also releases the grab.
            if (event->type() == QEvent::MouseButtonRelease
                && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
                finishButtonDrag(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
                return true;
            }
            if (event->type() == QEvent::MouseMove) {
                const QPoint global = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
                if (dragging)
                    updateDragGhostPos(global);
                else if ((global - dragStartGlobalPos).manhattanLength() > kDragThreshold)
                    startButtonDrag(global);
                return true;
            }
        }
        // Reached for presses on the strip area outside the items. In a theme they are swallowed;
        // a left press goes on to the normal handling.
        if (event->type() == QEvent::MouseButtonPress) {
            if (isTheme)
                return true;
            if (static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
                backgroundMenu(QCursor::pos());
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TolvaneShowWidget::mousePressEvent(QMouseEvent *event)
{
    // The strip needs the keyboard focus for Ctrl+C and Ctrl+V to reach keyPressEvent.
    setFocus(Qt::OtherFocusReason);
    for (KXActionCanvasLabel *item : std::as_const(labelList))
        if (item)
            static_cast<DeviceViewSceneKey &>(*item).changeToReleaseStyles();
    event->accept();
}

// ---- Menus ----

void TolvaneShowWidget::addBackgroundRows(QMenu *menu, KXActionCanvasLabel *target)
{
    QAction *heading = menu->addAction(LanguageUtilities::text("BackgroundSelect", QStringLiteral("背景选择")));
    heading->setEnabled(false);
    // The target may be deleted while the menu is open, so each row checks the guarded pointer
    // before calling the chosen method on it.
    const QPointer<KXActionCanvasLabel> guarded(target);
    const auto row = [menu, guarded](const char *key, const char *fallback, void (KXActionCanvasLabel::*call)()) {
        QObject::connect(menu->addAction(LanguageUtilities::text(key, QString::fromUtf8(fallback))), &QAction::triggered,
                         menu, [guarded, call] {
                             if (guarded)
                                 (guarded.data()->*call)();
                         });
    };
    row("VideoBackgroundLibrary", "视频背景库", &KXActionCanvasLabel::onSelectBackgroundLib);
    row("CapImage", "选择本地文件", &KXActionCanvasLabel::ShowCapImage);
    row("CapShotScreen", "自由截图", &KXActionCanvasLabel::ShowCapShotScreen);
    row("ReCordVedio", "自由录制", &KXActionCanvasLabel::ShowReCordVedio);
    row("ResetBackground", "重置背景", &KXActionCanvasLabel::ClearCapImage);
}

// The keyboard keeps macros of its own: its view draws none of its keys, so the strip's menus
// open the macro editor, where the key to bind is chosen.
void TolvaneShowWidget::addMacroRow(QMenu *menu)
{
    if (!device || !DeviceModelRecords::of(device->modelKey()).keepsOnboardMacros())
        return;
    menu->addSeparator();
    connect(menu->addAction(QCoreApplication::translate("MacroRecorder", "Macro Recorder")), &QAction::triggered, this,
            &TolvaneShowWidget::openMacroRecorder);
}

// One editor for the keyboard: a second choice brings the open one back to the front.
void TolvaneShowWidget::openMacroRecorder()
{
    if (!macroRecorder) {
        if (!device)
            return;
        auto *editor = new MacroRecorder(1, device, false, window());
        editor->setAttribute(Qt::WA_DeleteOnClose);
        editor->offerKeyChoice(1, 255);
        macroRecorder = editor;
    }
    macroRecorder->show();
    macroRecorder->raise();
    macroRecorder->activateWindow();
}

void TolvaneShowWidget::itemMenu(KXActionCanvasLabel *item, const QPoint &globalPos)
{
    // The menu lives on the stack and exec() blocks until it closes, while other events keep
    // running. That is why the rows hold the item through a guarded pointer.
    QMenu menu(this);
    menu.setStyleSheet(menuStyle());
    const QPointer<KXActionCanvasLabel> guarded(item);
    connect(menu.addAction(LanguageUtilities::text("TapbarSettingsMenu", QStringLiteral("Tapbar Settings"))),
            &QAction::triggered, this, [this, guarded] {
                if (guarded)
                    emit sigTouchbarSettingShow(guarded);
            });
    connect(menu.addAction(LanguageUtilities::text("Copy", QStringLiteral("拷贝        Ctrl+C"))), &QAction::triggered,
            this, [this, guarded] {
                if (guarded)
                    copyItem(guarded);
            });
    // Paste does not depend on the item clicked: pasteAction appends the copy at the end of the
    // strip.
    connect(menu.addAction(LanguageUtilities::text("Paste", QStringLiteral("粘贴        Ctrl+V"))), &QAction::triggered,
            this, &TolvaneShowWidget::pasteAction);
    QAction *remove = menu.addAction(LanguageUtilities::text("Delete", QStringLiteral("删除")));
    remove->setFont(QFont());
    connect(remove, &QAction::triggered, this, [this, guarded] {
        if (!guarded)
            return;
        // deleteActionItem neither stores nor redraws, so both steps have to follow it here.
        deleteActionItem(guarded);
        saveAllProfile();
        updateDisplay();
    });
    menu.addSeparator();
    addBackgroundRows(&menu, item);
    addMacroRow(&menu);
    menu.exec(globalPos);
}

void TolvaneShowWidget::backgroundMenu(const QPoint &globalPos)
{
    QMenu menu(this);
    menu.setStyleSheet(menuStyle());
    connect(menu.addAction(LanguageUtilities::text("Paste", QStringLiteral("粘贴        Ctrl+V"))), &QAction::triggered,
            this, &TolvaneShowWidget::pasteAction);
    menu.addSeparator();
    // The rows are the same as for an item, but act on backgroundProxyLabel.
    addBackgroundRows(&menu, backgroundProxyLabel);
    addMacroRow(&menu);
    menu.exec(globalPos);
}

// ---- Copy, paste, delete ----

void TolvaneShowWidget::copyItem(KXActionCanvasLabel *item)
{
    if (!item || !item->haveAction())
        return;
    // The action record and the mime data form a pair: pasteAction builds the item from the first
    // and takes the picture files from the second.
    copyActionData = item->getActionData();
    QList<QMimeData *> copied;
    KeyClipboard::copyKey(&copied, item);
    if (copied.isEmpty())
        return;
    // The strip owns this copy, so the previous one is freed before the pointer is replaced.
    delete copyMimeData;
    copyMimeData = copied.first();
}

void TolvaneShowWidget::pasteAction()
{
    ActionData record = copyActionData;
    // An empty ActionID means that nothing has been copied yet.
    if (record.ActionID.isEmpty())
        return;
    QMutexLocker lock(&stripLock);
    // The copy gets an id of its own; with the old one, it and the original would share the same
    // identity in the scene.
    record.ActionID = KXProfileManager::instance()->getTheUniqueActionID();
    KXActionCanvasLabel *item = createBtn(record, 0, 0);
    labelList.append(item);
    if (copyMimeData && copyMimeData->objectName() == QLatin1String(KeyClipboard::kItemName)) {
        // Each state's picture file is copied under a new name of this scene.
        KeyClipboard::copyStateImages(copyMimeData, record, item);
        // Only the States are replaced. The other fields are read back from the item, so whatever
        // createBtn set in them is kept.
        ActionData placed = item->getActionData();
        placed.States = record.States;
        item->setActionData2(placed);
    }
    for (KXActionCanvasLabel *other : std::as_const(labelList))
        if (other)
            static_cast<DeviceViewSceneKey &>(*other).changeToReleaseStyles();
    saveAllProfile();
    updateDisplay();
}

void TolvaneShowWidget::keyPressEvent(QKeyEvent *event)
{
    const bool control = event->modifiers() & Qt::ControlModifier;
    KeyClipboard::CopiedItems &shared = sharedMimeDataList();
    if (control && event->key() == Qt::Key_C && !labelList.isEmpty()) {
        // Earlier copies are freed first. With no item selected the list stays empty, and a
        // following Ctrl+V does nothing.
        shared.deleteAll();
        for (KXActionCanvasLabel *item : std::as_const(labelList))
            if (item && item->isOnClickStyles())
                KeyClipboard::copyKey(&shared, item);
        return;
    }
    if (control && event->key() == Qt::Key_V && !labelList.isEmpty() && !shared.isEmpty()) {
        for (QMimeData *entry : std::as_const(shared)) {
            if (entry->objectName() != QLatin1String(KeyClipboard::kItemName))
                continue;
            // The strip's own copy takes a duplicate, so the shared list keeps its items.
            auto *mine = new QMimeData;
            mine->setObjectName(entry->objectName());
            // The object name and the dynamic properties carry the item, so copying these is
            // enough for the paste.
            for (const QByteArray &name : entry->dynamicPropertyNames())
                mine->setProperty(name.constData(), entry->property(name.constData()));
            delete copyMimeData;
            copyMimeData = mine;
            // The last entry stays behind as the strip's own copy, so the Paste row of the menus
            // repeats that one.
            copyActionData = Utilities::QJsonObjectToActionData(entry->property("kxActionData").toJsonObject());
            pasteAction();
        }
        return;
    }
}

void TolvaneShowWidget::deleteActionItem(KXActionCanvasLabel *item)
{
    if (!item)
        return;
    emit sigShowAddActionTipsWidget();
    QMutexLocker lock(&stripLock);
    // Cards behind the deleted one move up a page: with cards on 1, 2 and 3, deleting the first
    // leaves the others on 1 and 2. The page is read before the item leaves the list.
    if (cardLabelList.contains(item)) {
        const int page = getCardPageIndex(item);
        for (KXActionCanvasLabel *card : std::as_const(cardLabelList)) {
            const int p = getCardPageIndex(card);
            if (card && card != item && p > page)
                setCardPageIndex(card, p - 1);
        }
        cardLabelList.removeAll(item);
    }
    // Tells the plug-in, deletes the item's picture files and its stored record.
    static_cast<DeviceViewSceneKey &>(*item).deleteAction();
    item->hide();
    // Leaving its page at once matters because holdsItem searches the widget tree. The object
    // itself lives until the event loop deletes it, so calls still running on it can finish.
    item->setParent(nullptr);
    item->deleteLater();
    labelList.removeAll(item);
    if (pressedLabel == item)
        pressedLabel = nullptr;
    // Drag state that points at the item is dropped too; otherwise the next mouse move or release
    // would use a deleted widget.
    if (dragSourceLabel == item) {
        dragSourceLabel = nullptr;
        dragSourceIndex = -1;
        dragging = false;
    }
}
