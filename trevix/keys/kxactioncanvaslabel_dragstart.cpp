// Dragging a key: onto another key the action moves (_keymove.cpp); out of the program the
// key is offered as a ".KXAction" archive file (KeyActionArchive), built in a temporary
// folder for the time of the drag.
#include "keys/kxactioncanvaslabel.h"

#include "keys/keyactionsettings.h"
#include "keys/kxactioncanvaslabel_p.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QUrl>

#include "keys/keyactionarchive.h"

namespace {

int &archiveWaitLimit()
{
    static int limit = 2000;
    return limit;
}

} // namespace

void KXActionCanvasLabel::setArchiveWaitLimit(int ms)
{
    archiveWaitLimit() = ms;
}

void KXActionCanvasLabel::setSuppressOwnDrag(bool suppress)
{
    d->suppressOwnDrag = suppress;
}

bool KXActionCanvasLabel::suppressesOwnDrag() const
{
    return d->suppressOwnDrag;
}

void KXActionCanvasLabel::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    const QString &uuid = d->model.settings().action().UUID;
    if (uuid.isEmpty() || uuid == QLatin1String("com.quenby.trevix.profile.backtoparent") || d->model.settings().isGreyLocked()
        || d->suppressOwnDrag || !d->leftPressed)
        return;
    const QPoint position = event->position().toPoint();
    if ((position - d->pressPosition).manhattanLength() < QApplication::startDragDistance())
        return;
    startKeyDrag();
}

void KXActionCanvasLabel::startKeyDrag()
{
    // The drag's own loop ends the press: no release reaches the key.
    d->leftPressed = false;
    const QString target = d->fileInformation.targetPath;
    setSrcController(d->controller);

    QTemporaryDir work;
    if (!work.isValid())
        qCritical().noquote() << QString::fromUtf8("Cannot create a temporary folder:") << work.errorString();
    const KeyActionArchive::Source source{d->model.settings().action(), d->profilePath, d->mainProfilePath};
    const KeyActionArchive::Result archive = KeyActionArchive::build(
        source, work.isValid() ? work.path() : QString(), QDateTime::currentDateTime(), archiveWaitLimit());
    if (!archive.staged)
        return;

    // The drag owns its payload and deletes it; the payload's parent is the key, so a key
    // the drag enters finds the dragged key. The drag is made first: a key that goes first
    // deletes it first, and with it the payload.
    auto *drag = new QDrag(this);
    auto *mime = new QMimeData;
    mime->setParent(this);
    mime->setText(target.isEmpty() ? QStringLiteral("kxActionCanvasLabel") : target);
    // Without a packed archive the drag still moves keys; it only offers no file.
    if (!archive.archivePath.isEmpty())
        mime->setUrls({QUrl::fromLocalFile(archive.archivePath)});
    drag->setMimeData(mime);
    const QPixmap shown = pixmap();
    if (!shown.isNull())
        drag->setPixmap(shown.scaled(width(), height(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    drag->setHotSpot(d->pressPosition);
    if (interactionHooks().keyDragRunner()) {
        interactionHooks().keyDragRunner()(drag);
        delete drag;
    } else {
        drag->exec(Qt::MoveAction);
    }
}
