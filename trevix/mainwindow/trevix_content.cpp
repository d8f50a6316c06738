// Copy, paste and Delete of keys by keyboard, Control for multi-selection, the local MCP
// server, the scene store's imports and a plug-in's file downloads.
#include "mainwindow/trevix.h"
#include "mainwindow/trevix_p.h"

#include "canvas/kxactioncanvaswidget.h"
#include "devicebar/kxdeviceprofilemanagewidget.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "settings/kxsetting.h"
#include "pluginserver/kxpluginserver.h"
#include "store/download/downloader.h"
#include "storewindow/kxdownloadprogresswidget.h"
#include "storewindow/kxstore.h"
#include "actionlist/kxactiontreewidget.h"
#include "account/kxuser.h"
#include "keys/kxactioncanvaslabel.h"
#include "keys/keyclipboard.h"
#include "scenes/kxprofilemanager.h"
#include "sceneeditor/kxpages.h"
#include "screendevices/pastewidget.h"

#include <QApplication>
#include <QJsonArray>
#include <QKeyEvent>
#include <QMutexLocker>
#include <QMimeData>
#include <QMouseEvent>

namespace {

// addPageAfterCurrent refuses once the page bar counts this many. A paste that runs out of free
// keys there keeps only what fitted on the current page.
constexpr int kMostPages = 10;
// Keys whose action carries this UUID are passed over by deleteSelectedKeys, even when they are
// selected.
const QString kBackToParent = QStringLiteral("com.quenby.trevix.profile.backtoparent");

bool controlHeld()
{
    return QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier);
}

} // namespace

void Trevix::initContentAndToolConnections()
{
    // Clicks and Control releases anywhere in the application follow the multi-selection.
    qApp->installEventFilter(this);
    // The query is evaluated at each call, so the canvas sees the flag kept by the mouse and key
    // handlers as well as the live modifier state. Either one is enough to count as Control held.
    if (KXActionCanvasWidget *shown = canvas())
        shown->setControlHeldQuery([this] { return d->multiSelect || controlHeld(); });
    connect(KXProfileManager::instance(), &KXProfileManager::sigImportProfile, this, &Trevix::onImportProfile);
    // Every road of a scene's deletion ends in the store: the panes follow it from there.
    connect(KXProfileManager::instance(), &KXProfileManager::sigProfileDeleted, this, &Trevix::onProfileDeleted);
    connect(KXProfileManager::instance(), &KXProfileManager::sigProfileDeleteFailed, this,
            &Trevix::onProfileDeleteFailed);
    // A plug-in's "downUrlFile" (checked target): four ranged parts when the server offers
    // them; the downloader goes when it ends.
    connect(KXPluginServer::instance(), &KXPluginServer::sigDownloadUrlFile, this, [](const QString &url, const QString &target) {
        auto *downloader = new Downloader;
        // Both endings are connected before the download starts, so a failure reported at once
        // still releases the object. It has no parent, and deleteLater lets the signal that is
        // being emitted finish first.
        connect(downloader, &Downloader::sigDownloadCompleted, downloader, &QObject::deleteLater);
        connect(downloader, &Downloader::sigDownloadError, downloader, &QObject::deleteLater);
        downloader->readyToDownload(url, target, 4, true);
    });
}

void Trevix::clearKeyClipboard()
{
    d->keyClipboard.deleteAll();
}

void Trevix::MultiMyCopy(QList<QMimeData *> *items, ActionData action, QString folder)
{
    KeyClipboard::copyAction(items, std::move(action), folder);
}

// The result and nextItem belong together: pasteKeyClipboard takes false to mean that items are
// left over, and hands nextItem back as firstItem to go on with them on another page.
bool Trevix::MultiMyPasteForPrivate(QList<KXActionCanvasLabel *> *pasted, QList<KXActionCanvasLabel *> *targets,
                                    int *nextItem, int firstTarget, int firstItem)
{
    return KeyClipboard::distribute(d->keyClipboard, pasted, *targets, nextItem, firstTarget, firstItem);
}

void Trevix::deleteSelectedKeys()
{
    // openMultiActionEditor hides the canvas, so pressing Delete while that editor is open leaves
    // the selected keys behind it alone.
    if (!canvas() || canvas()->isHidden())
        return;
    for (KXActionCanvasLabel *key : canvas()->getCurrentDisplayActionCanvasLabel()) {
        if (key && key->isOnClickStyles() && !key->isTouchbarItem() && key->getActionData().UUID != kBackToParent)
            key->requestDeleteAction();
    }
    // Runs for the skipped keys too: a touch bar item or a protected key loses its selection mark
    // although its action stays.
    canvas()->clearActionCanvasLabelClickState_coercive();
}

void Trevix::copySelectedKeys()
{
    if (!canvas())
        return;
    const QList<KXActionCanvasLabel *> keys = canvas()->getCurrentDisplayActionCanvasLabel();
    if (keys.isEmpty())
        return;
    // The old content goes as soon as the canvas shows keys, before any selection is looked at.
    // Copying with nothing selected therefore leaves an empty clipboard.
    clearKeyClipboard();
    // Items enter the clipboard in the order the canvas lists its keys, not in the order the user
    // clicked them; pasting follows that same order.
    for (KXActionCanvasLabel *key : keys) {
        if (key && key->isOnClickStyles())
            KeyClipboard::copyKey(&d->keyClipboard, key);
    }
}

// Creates a page scene, enters it in the main scene's page list behind the current page and moves
// the view there. The result is true only if the bar really ends up on the new page, since
// pasteKeyClipboard then fills the keys it finds shown.
bool Trevix::addPageAfterCurrent()
{
    KXDeviceDisplayWidget *view = canvas() ? canvas()->currentDeviceWidget() : nullptr;
    KXPages *bar = view ? view->pageBar() : nullptr;
    const QList<KXActionCanvasLabel *> keys = canvas() ? canvas()->getCurrentDisplayActionCanvasLabel()
                                                       : QList<KXActionCanvasLabel *>();
    if (!bar || keys.isEmpty() || bar->pageCount() >= kMostPages)
        return false;
    // The keys know the main scene they show.
    const QString mainName = static_cast<const DeviceViewSceneKey &>(*keys.first()).getCurrentMainProfileName();
    const QString mainPath = static_cast<const DeviceViewSceneKey &>(*keys.first()).getCurrentMainProfilePath();
    // Pages count from 1; a bar that reports less is treated as being on the first page.
    const int current = qMax(1, bar->currentPage());
    KXProfileManager *store = KXProfileManager::instance();
    const ProfileData page = store->createPageProfile(keys.first()->getCurrentDeviceUUID(), mainName, QJsonObject());
    // An empty folder name means no page was made; leaving here keeps the stored page list
    // untouched.
    if (page.folderName.isEmpty())
        return false;
    QJsonObject pages = store->getProfilePages(mainName, mainPath);
    QJsonArray list = QJsonArray::fromStringList(KXProfileManager::pageNamesOf(pages, mainName));
    // Filled in before the insertion, so an unset "Current" names the first existing page and not
    // the one just created.
    if (pages.value(QLatin1String("Current")).toString().isEmpty())
        pages.insert(QStringLiteral("Current"), list.first());
    // The 1-based current page is also the 0-based index right behind it. On page 2 of [A, B, C]
    // the new page goes in at index 2, giving [A, B, new, C], and gotoPage(3) shows it.
    list.insert(qBound(0, current, int(list.size())), page.folderName);
    pages.insert(QStringLiteral("Pages"), list);
    store->saveProfilePages(pages, mainName, mainPath);
    // The list has to be saved before the view sets up its pages again, or the new page would not
    // be in it.
    view->initPageWidget();
    view->gotoPage(current + 1);
    // The bar is asked for anew because the earlier pointer dates from before initPageWidget.
    return view->pageBar() && view->pageBar()->currentPage() == current + 1;
}

QList<KXActionCanvasLabel *> Trevix::pasteKeyClipboard()
{
    QList<KXActionCanvasLabel *> pasted;
    if (!canvas())
        return pasted;
    QList<KXActionCanvasLabel *> keys = canvas()->getCurrentDisplayActionCanvasLabel();
    if (keys.isEmpty() || d->keyClipboard.isEmpty())
        return pasted;
    // Index of the first selected key, or -1 when none is selected.
    int start = -1;
    for (int i = 0; i < keys.size() && start < 0; ++i)
        if (keys.at(i)->isOnClickStyles())
            start = i;

    if (d->keyClipboard.size() == 1 && start >= 0) {
        // One item onto the selected key: it replaces what the key holds, as asked.
        if (KeyClipboard::pasteOnto(keys.at(start), d->keyClipboard.first()))
            pasted.append(keys.at(start));
    } else {
        // Nothing selected, or many items: free keys of each item's kind only.
        int next = 0;
        // The search for free keys begins at the selected key, or at key 0 without one. If 3 of 5
        // items find room, next is 3 and the second pass starts with that item on the new page.
        if (!MultiMyPasteForPrivate(&pasted, &keys, &next, qMax(start, 0), 0) && addPageAfterCurrent()) {
            // Only keys of the page now shown are returned, so the overlay and the final selection
            // never refer to the page that was left.
            pasted.clear();
            keys = canvas()->getCurrentDisplayActionCanvasLabel();
            // One paste adds at most one page; items that do not fit there either are not placed.
            int ignored = 0;
            MultiMyPasteForPrivate(&pasted, &keys, &ignored, 0, next);
        }
    }
    // All marks go first, so that afterwards the last pasted key is the only one selected.
    canvas()->clearActionCanvasLabelClickState_coercive();
    if (!pasted.isEmpty()) {
        KXActionCanvasLabel *last = pasted.last();
        last->changeToClickStyles();
        emit last->sigShowActionPropertyInspectorWidget(last);
    }
    return pasted;
}

void Trevix::showPasteOverlay(const QList<KXActionCanvasLabel *> &keys)
{
    if (!canvas())
        return;
    QMutexLocker lock(&d->pasteWidgetMutex);
    // Built on first use as a child of the canvas and reused by later pastes.
    if (!d->pasteWidget) {
        auto *overlay = new PasteWidget(canvas());
        overlay->setMinimumSize(99999, 99999);
        overlay->setMaximumSize(99999, 99999);
        // The overlay is far larger than the canvas, so mouse events must pass through it to reach
        // the keys.
        overlay->setAttribute(Qt::WA_TransparentForMouseEvents);
        overlay->hide();
        overlay->setChangeCounter([this](const QString &name) { return d->eventCounters.value(name); });
        d->pasteWidget = overlay;
    }
    // Page changes of every view count too.
    for (KXDeviceDisplayWidget *view : canvas()->deviceWidgets())
        view->setChangeCounter([this](const QString &name) { ++d->eventCounters[name]; });
    d->pasteWidget->ShowPixmapInActionLabel(keys, 5000);
}

void Trevix::keyPressEvent(QKeyEvent *event)
{
    const bool repeat = event->isAutoRepeat();
    // Requires no modifier at all, so Shift+Delete deletes nothing, and a held key acts once
    // because repeats are ignored.
    if (event->modifiers() == Qt::NoModifier && !repeat
        && (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace))
        deleteSelectedKeys();
    const bool command = controlHeld() || event->modifiers().testFlag(Qt::ControlModifier);
    if (command && !repeat && event->key() == Qt::Key_C)
        copySelectedKeys();
    else if (command && !repeat && event->key() == Qt::Key_V) {
        const QList<KXActionCanvasLabel *> pasted = pasteKeyClipboard();
        if (pasted.size() > 1)
            showPasteOverlay(pasted);
    }
    // An exact match: Control together with Shift does not switch multi-selection on here.
    if (event->modifiers() == Qt::ControlModifier)
        d->multiSelect = true;
    QWidget::keyPressEvent(event);
}

void Trevix::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Control)
        d->multiSelect = false;
    QWidget::keyReleaseEvent(event);
}

// Installed on the application, this sees events of every widget. It only updates the flag and
// consumes nothing, because the base implementation returns false.
bool Trevix::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // A plain left click ends multi-selection even if a Control release was missed; other
        // buttons than left and right leave the flag alone.
        if (mouse->button() == Qt::LeftButton)
            d->multiSelect = mouse->modifiers().testFlag(Qt::ControlModifier); // the state at the click
        else if (mouse->button() == Qt::RightButton)
            d->multiSelect = false;
    } else if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Control) {
        // keyReleaseEvent covers only releases that reach this window; this catches those
        // delivered to another widget.
        d->multiSelect = false;
    }
    return QWidget::eventFilter(watched, event);
}
