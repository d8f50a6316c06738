#include "inputwidgets/kxdroptextedit.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QUrl>

KXDropTextEdit::KXDropTextEdit(QWidget *parent)
    : QTextEdit(parent)
{
}

QString KXDropTextEdit::droppedPath(const QMimeData *data)
{
    if (!data)
        return QString();
    // File managers give the item as a URL list, percent-encoding spaces and non-ASCII
    // names; the path comes decoded from the URL. A plain "file:///" text (no URL list) is
    // read the same way.
    QUrl url;
    if (data->hasUrls() && !data->urls().isEmpty())
        url = data->urls().constFirst();
    else if (data->text().startsWith(QLatin1String("file:///")))
        url = QUrl(data->text().section(QLatin1Char('\n'), 0, 0).trimmed());
    if (!url.isValid() || !url.isLocalFile())
        return QString();
    const QString path = url.toLocalFile();
    const QFileInfo item(path);
    if (path.isEmpty() || !item.exists())
        return QString();
    if (item.isExecutable() || item.isShortcut() || item.isSymLink())
        return item.canonicalFilePath();
    return path;
}

void KXDropTextEdit::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->source() == this)
        event->ignore();
    else
        event->acceptProposedAction();
}

void KXDropTextEdit::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->source() == this)
        event->ignore();
    else
        event->acceptProposedAction();
}

void KXDropTextEdit::dropEvent(QDropEvent *event)
{
    const QString path = event->source() == this ? QString() : droppedPath(event->mimeData());
    if (path.isEmpty()) {
        event->ignore();
        return;
    }
    setText(path);
    event->acceptProposedAction();
    if (m_entersWithReturn)
        emit sigEntered();
}

void KXDropTextEdit::keyPressEvent(QKeyEvent *event)
{
    if (m_entersWithReturn && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        event->accept();
        emit sigEntered();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void KXDropTextEdit::focusOutEvent(QFocusEvent *event)
{
    QTextEdit::focusOutEvent(event);
    if (m_entersWithReturn)
        emit sigEntered();
}
