#pragma once

#include "inputwidgets/inspectedkeysource.h"
#include "keys/kxactioncanvaslabel.h"

#include <QObject>

// The key the inspector's icon preview shows, null when the inspector or the key is missing.
inline KXActionCanvasLabel *inspectedKey(const QObject *inspector)
{
    const auto *source = dynamic_cast<const InspectedKeySource *>(inspector);
    return source ? source->shownActionCanvasLabel() : nullptr;
}
