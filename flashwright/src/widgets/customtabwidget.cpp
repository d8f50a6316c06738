#include "customtabwidget.h"

QSize CustomTabBar::tabSizeHint(int) const
{
    return QSize(112, 32);
}
