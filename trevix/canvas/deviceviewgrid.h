#pragma once

#include <QList>
#include <QString>

class KXActionCanvasLabel;
class KXDeviceDisplayWidget;

// The key grid of a device view: one key per location of the model, laid out at its column
// and row, bound to the view's device and holding the actions of the device's current
// scene. The view's full assembly (pages, touch strips, show widgets, mode buttons) builds
// on it; the direction value is accepted and, as for every model here, has no effect.
class DeviceViewGrid
{
public:
    static constexpr int kHighestLocation = 128;
    static constexpr int kKeySize = 72;

    static QList<KXActionCanvasLabel *> initWidget(KXDeviceDisplayWidget *view, const QString &modelKey,
                                                   int direction);
    // Puts the actions of the device's current scene onto the keys.
    static void loadCurrentScene(const QList<KXActionCanvasLabel *> &keys, const QString &modelKey,
                                 const QString &serialNumber);
};
