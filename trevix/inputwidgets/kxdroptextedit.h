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

    // A field whose text is entered at once: Return (or Enter) puts no line break in the
    // text but emits sigEntered, and so do leaving the field and a drop; Tab puts no tab in
    // it but moves on to the next field, as from a one-line field.
    void setEntersWithReturn(bool enters)
    {
        m_entersWithReturn = enters;
        setTabChangesFocus(enters);
    }

signals:
    void sigEntered();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    // As the enter: the text edit's own check would turn away drags that carry only a URL
    // list, which is what some file managers offer.
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    bool m_entersWithReturn = false;
};
