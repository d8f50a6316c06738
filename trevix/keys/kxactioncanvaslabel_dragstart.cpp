// Dragging a key: onto another key the action moves (_keymove.cpp); out of the program the
// key is offered as a ".KXAction" archive file (KeyActionArchive), built in a temporary
// folder that stays until the next drag or the program's end.
#include "keys/kxactioncanvaslabel.h"

#include "keys/keyactionsettings.h"
#include "keys/kxactioncanvaslabel_p.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

#include "keys/keyactionarchive.h"

namespace {

int &archiveWaitLimit()
{
    static int limit = 2000;
    return limit;
}

// The folder of the archive the last drag offered. On X11 a drop target asks for the file
// only once the drop is done, after the drag has returned here, and reads it then: the folder
// is kept until the next drag replaces it, or the program ends. QTemporaryDir makes it
// readable by its owner only.
std::unique_ptr<QTemporaryDir> &offeredArchiveFolder()
{
    static std::unique_ptr<QTemporaryDir> folder;
    return folder;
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

    std::unique_ptr<QTemporaryDir> &work = offeredArchiveFolder();
    work = std::make_unique<QTemporaryDir>();
    if (!work->isValid())
        qCritical().noquote() << QString::fromUtf8("Cannot create a temporary folder:") << work->errorString();
    const KeyActionArchive::Source source{d->model.settings().action(), d->profilePath, d->mainProfilePath};
    const KeyActionArchive::Result archive = KeyActionArchive::build(
        source, work->isValid() ? work->path() : QString(), QDateTime::currentDateTime(), archiveWaitLimit());
    if (!archive.staged) {
        work.reset();
        return;
    }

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
