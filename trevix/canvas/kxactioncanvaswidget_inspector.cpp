// What the plug-in server's sender check asks the canvas about the property inspector's
// page: the id it registered under and the context of the action it edits.
#include "canvas/kxactioncanvaswidget.h"

#include "inspector/kxpropertyinspectorwidget.h"

QString KXActionCanvasWidget::shownInspectorRegistrationId() const
{
    const KXPropertyInspectorWidget *inspector = KXPropertyInspectorWidget::instance();
    return inspector ? inspector->shownInspectorRegistrationId() : QString();
}

QString KXActionCanvasWidget::shownInspectorContext() const
{
    const KXPropertyInspectorWidget *inspector = KXPropertyInspectorWidget::instance();
    return inspector ? inspector->shownInspectorContext() : QString();
}
