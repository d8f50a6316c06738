#pragma once

#include <QSize>
#include <QString>

// The pixel size a key's picture is scaled to before it is shown and sent to the device,
// per model, controller kind ("Keypad", "Knob", "Information", "Card"), widget size and
// touch-strip flag.
class KeyImageSize
{
public:
    KeyImageSize() = delete;

    // serialNumber picks the device whose firmware decides for the Dunvel line; empty: the
    // device recorded last.
    static QSize forKey(const QString &modelKey, const QString &controller, const QSize &widgetSize,
                        int stripFlag, const QString &serialNumber = QString());
};
