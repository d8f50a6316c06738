// KXActionCanvasLabel: whether a dropped file is a sound for a sound action.
#include "keys/kxactioncanvaslabel.h"

#include "keys/keyactionrunner.h"

bool KXActionCanvasLabel::isSoundboardFile(const QString &path)
{
    return KeyActionRunner::isSoundFile(path);
}
