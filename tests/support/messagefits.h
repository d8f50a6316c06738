#pragma once

#include <QLabel>
#include <QMessageBox>
#include <QRect>

// Whether a label shows all of its text: laid out at the label's width, as it wraps or not,
// the text fits inside the label.
inline bool labelFits(const QLabel *message)
{
    if (!message)
        return false;
    const QRect room = message->contentsRect();
    const QRect needed = message->fontMetrics().boundingRect(QRect(0, 0, room.width(), 100000),
                                                             message->wordWrap() ? Qt::TextWordWrap : 0,
                                                             message->text());
    return needed.width() <= room.width() && needed.height() <= room.height();
}

// Whether a message box shows all of its text.
inline bool messageFits(const QMessageBox *box)
{
    return labelFits(box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label")));
}
