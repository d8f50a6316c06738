#include "customtabwidget.h"

#include <algorithm>

QSize CustomTabBar::tabSizeHint(int index) const
{
    // 112 wide, wider when the tab's text needs more (some languages' captions are longer).
    const int textWidth = fontMetrics().horizontalAdvance(tabText(index)) + 2 * kTextPadding;
    return QSize(std::max(112, textWidth), 32);
}
