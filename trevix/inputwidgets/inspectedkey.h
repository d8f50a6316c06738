#pragma once

#include "inspector/kxactionpropertyinspectorlabel.h"
#include "inspector/kxpropertyinspectorwidget.h"
#include "keys/kxactioncanvaslabel.h"

// The key the inspector's icon preview shows, null when the inspector, its preview or the
// key is missing.
inline KXActionCanvasLabel *inspectedKey(const KXPropertyInspectorWidget *inspector)
{
    if (!inspector)
        return nullptr;
    const KXActionPropertyInspectorLabel *preview = inspector->getActionPropertyInspectorLabel();
    return preview ? qobject_cast<KXActionCanvasLabel *>(preview->getActionCanvasLabel()) : nullptr;
}
