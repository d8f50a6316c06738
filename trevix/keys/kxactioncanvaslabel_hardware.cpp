// What the canvas's hardware dispatch calls on a key besides press, release and one step:
// knob events, the press look of a held key, and the getters the plug-in server reads.
#include "keys/kxactioncanvaslabel.h"

#include "keys/keyactionsettings.h"
#include "keys/kxactioncanvaslabel_p.h"

#include "actions/builtinactiontypes.h"
#include "actions/pluginactionlookup.h"
#include "devicecontrol/devicecontroller.h"

void KXActionCanvasLabel::performActionKnob(int kind, bool liftFollows, const QString &text)
{
    // The hardware dispatch's form of the knob entry: the flag is the "pressed" of the knob
    // dispatch (true when a release of its own follows).
    if (kind < KnobPress || kind > KnobRotateLeft)
        return;
    performActionKnob(static_cast<KnobActionType>(kind), liftFollows, text);
}

QString KXActionCanvasLabel::getContext() const
{
    if (d->model.settings().action().UUID.isEmpty())
        return QString();
    QString id = getActionID();
    return id.remove(QLatin1Char('-'));
}

void KXActionCanvasLabel::announceWillAppearForPrivatePluginAction(const QString &actionUUID, const QString &context,
                                                                   const QJsonObject &settings)
{
    emit sigWillAppearForPrivatePluginAction(actionUUID, context, settings);
}
