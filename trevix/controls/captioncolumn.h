#pragma once

#include <QList>

class QLabel;

// The row captions of a form share one column: at least minimumWidth wide and as wide as the
// longest caption in the font it is shown in, so no language's caption is cut or wrapped.
namespace CaptionColumn {

// Fixes every caption at the column's width and the given height; answers the width.
int fit(const QList<QLabel *> &captions, int minimumWidth, int height);

} // namespace CaptionColumn
