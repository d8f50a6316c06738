#pragma once

#include <QTextEdit>

// A path field that takes a file, folder or program dropped from the desktop: the drop
// replaces the whole text with the item's local path (the target's path for links and
// programs). Anything that is no existing local item is refused.
class KXDropTextEdit : public QTextEdit
{
    Q_OBJECT

public:
    explicit KXDropTextEdit(QWidget *parent = nullptr);

    // The path a drop of this data would set, empty when it would be refused.
    static QString droppedPath(const QMimeData *data);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    // As the enter: the text edit's own check would turn away drags that carry only a URL
    // list, which is what some file managers offer.
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};
