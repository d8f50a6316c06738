// The touch-bar card pane: looks of one touch-strip item or Tolvane card.
#include "inspector/kxpropertyinspectorwidget.h"

#include "keys/kxactioncanvaslabel.h"

void KXPropertyInspectorWidget::createCardPane() {}

void KXPropertyInspectorWidget::showTouchbarSettingWidget(KXActionCanvasLabel *key)
{
    releasePropertyInspectorWebView();
    Q_UNUSED(key)
}
