#include "controls/captioncolumn.h"

#include <QLabel>

int CaptionColumn::fit(const QList<QLabel *> &captions, int minimumWidth, int height)
{
    int width = minimumWidth;
    for (QLabel *caption : captions) {
        caption->ensurePolished();
        const QMargins margins = caption->contentsMargins();
        // A little room beyond the text's advance: a label wraps or cuts at its exact width.
        const int needed = caption->fontMetrics().horizontalAdvance(caption->text()) + margins.left() + margins.right()
                           + 2 * caption->margin() + 2;
        width = qMax(width, needed);
    }
    for (QLabel *caption : captions)
        caption->setFixedSize(width, height);
    return width;
}
