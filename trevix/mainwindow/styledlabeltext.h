#pragma once

#include <QColor>
#include <QString>

class QLabel;

// A line of the notification entries and the tip: the label's font, left and vertically
// centred, its text colour, and the text (elided to the label's width when asked).
void showStyledLabelText(QLabel *label, const QString &text, const QString &family, int pointSize, int weight,
                         const QColor &color, bool elide);
