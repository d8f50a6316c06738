// Running a key's action on a press, a release or as one step.
#include "keys/kxactioncanvaslabel.h"

#include "actions/pluginactionlookup.h"

void KXActionCanvasLabel::performAction(bool keyDownWanted, bool keyUpWanted, int, const QString &, int)
{
    if (!haveAction() || PluginActionLookup::instance()->isPluginRemoved(getCurrentDeviceUUID(), m_action.UUID))
        return;
    if (keyDownWanted)
        keyDown();
    if (keyUpWanted)
        keyUp();
}
