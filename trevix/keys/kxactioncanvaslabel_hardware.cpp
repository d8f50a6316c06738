// What the canvas's hardware dispatch calls on a key besides press, release and one step:
// knob events, the press look of a held key, and the getters the plug-in server reads.
#include "keys/kxactioncanvaslabel.h"

#include "actions/builtinactiontypes.h"
#include "actions/pluginactionlookup.h"
#include "kxlibrary/kxdevice.h"

void KXActionCanvasLabel::performActionKnob(int kind, bool liftFollows, const QString &text)
{
    Q_UNUSED(text)
    if (m_action.UUID.isEmpty() || !m_device
        || PluginActionLookup::instance()->isPluginRemoved(getCurrentDeviceUUID(), m_action.UUID))
        return;
    emit sigPrintLog(QStringLiteral("KXActionCanvasLabel::performActionKnob() %1 %2").arg(kind).arg(m_action.UUID));
    switch (kind) {
    case KnobPress:
        // A press whose lift is reported gets its dialUp then; otherwise the press is whole.
        dialDown();
        if (!liftFollows)
            dialUp();
        break;
    case KnobRotateRight:
        dialRotate(1, false);
        break;
    case KnobRotateLeft:
        dialRotate(-1, false);
        break;
    default:
        break;
    }
}

void KXActionCanvasLabel::onKeyDown(bool pressed)
{
    m_hardwarePressed = pressed;
}

QString KXActionCanvasLabel::getContext() const
{
    if (m_action.UUID.isEmpty())
        return QString();
    QString id = getActionID();
    return id.remove(QLatin1Char('-'));
}

void KXActionCanvasLabel::announceWillAppearForPrivatePluginAction(const QString &actionUUID, const QString &context,
                                                                   const QJsonObject &settings)
{
    emit sigWillAppearForPrivatePluginAction(actionUUID, context, settings);
}
