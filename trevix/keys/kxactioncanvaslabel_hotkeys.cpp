// The key's hotkey settings; KeyActionSettings reads their layout.
#include "keys/kxactioncanvaslabel.h"

#include "keys/keyactionsettings.h"
#include "keys/kxactioncanvaslabel_p.h"

#include "kxlibrary/hotkeykeyvaluehandler.h"

bool KXActionCanvasLabel::getMultiactionItemHotkeyActionModifierKey(QJsonObject settings, const QString &field, int index)
{
    return KeyActionSettings::hotkeyModifierOn(settings, field, index);
}

int KXActionCanvasLabel::getMultiactionItemHotkeyActionCode(QJsonObject settings, const QString &field, int index)
{
    return KeyActionSettings::hotkeyCode(settings, field, index);
}

bool KXActionCanvasLabel::getHotkeyActionModifierKey(const QString &field, int index) const
{
    return getMultiactionItemHotkeyActionModifierKey(addressedSettings(), field, index);
}

int KXActionCanvasLabel::getHotkeyActionCode(const QString &field, int index) const
{
    return getMultiactionItemHotkeyActionCode(addressedSettings(), field, index);
}

QList<quint16> KXActionCanvasLabel::getHotkeyActionValues(int index) const
{
    return d->model.settings().hotkeyValues(index);
}

QList<quint16> KXActionCanvasLabel::getHotkeyActionValues(QString uuid, QJsonObject settings, int index)
{
    return KeyActionSettings::hotkeyValues(uuid, settings, index);
}

void KXActionCanvasLabel::resetHotkeyActionSettings(int index)
{
    QJsonObject settings = addressedSettings();
    settings.insert(QStringLiteral("Coalesce"), true);
    const QJsonObject blank = KeyActionSettings::defaultHotkeyEntry();
    QJsonArray entries{blank, blank, blank};
    if (d->controller == QLatin1String("Knob") || d->model.settings().action().UUID == QLatin1String("com.quenby.trevix.system.hotkeySwitch")) {
        const QJsonArray stored = settings.value(QStringLiteral("Hotkeys")).toArray();
        for (int i = 0; i < stored.size() && i < 3; ++i)
            entries.replace(i, stored.at(i));
        if (index >= 0 && index <= 2)
            entries.replace(index, KeyActionSettings::defaultHotkeyEntry());
    }
    settings.insert(QStringLiteral("Hotkeys"), entries);
    setSettings(settings);
}

QStringList KXActionCanvasLabel::getHotkeyActionDisplayString(int index) const
{
    return d->model.settings().hotkeyDisplayNames(index);
}

int KXActionCanvasLabel::getHotkeyActionKeyModifiers() const
{
    return d->model.settings().hotkeyModifiers();
}

QString KXActionCanvasLabel::getKey(quint8 code)
{
    return HotkeyKeyValueHandler::instance()->getKey(code);
}
