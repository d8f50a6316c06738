#include "edition/emptypasteguard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextEdit>

namespace {

// The edit a key event reaches directly, or the one whose viewport a click reaches.
QTextEdit *editableTextEditOf(QObject *receiver)
{
    auto *edit = qobject_cast<QTextEdit *>(receiver);
    if (!edit && receiver && receiver->isWidgetType()) {
        auto *parentEdit = qobject_cast<QTextEdit *>(receiver->parent());
        if (parentEdit && parentEdit->viewport() == receiver)
            edit = parentEdit;
    }
    if (!edit || edit->isReadOnly() || !(edit->textInteractionFlags() & Qt::TextEditable))
        return nullptr;
    return edit;
}

bool holdsNothing(QClipboard::Mode mode)
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData(mode);
    return !data || data->formats().isEmpty();
}

} // namespace

bool EmptyPasteGuard::dropsEvent(QObject *receiver, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        return static_cast<QKeyEvent *>(event)->matches(QKeySequence::Paste) && editableTextEditOf(receiver)
               && holdsNothing(QClipboard::Clipboard);
    case QEvent::MouseButtonRelease:
        return static_cast<QMouseEvent *>(event)->button() == Qt::MiddleButton
               && QGuiApplication::clipboard()->supportsSelection() && editableTextEditOf(receiver)
               && holdsNothing(QClipboard::Selection);
    default:
        return false;
    }
}
