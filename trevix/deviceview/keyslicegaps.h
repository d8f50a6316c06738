#pragma once

#include <QObject>
#include <QVariant>

#include "deviceview/deviceviewkeys.h"

// The gaps between neighbouring keys that a key's painting uses to cut its share out of a
// picture spanning the whole key area: the background gap (screen keys) and the knob
// background gap (knob keys). Kept on the key object; -1 when unset.
namespace KeySliceGaps {

inline constexpr const char *kBackgroundGap = "backgroundSliceGap";
inline constexpr const char *kKnobBackgroundGap = "knobBackgroundSliceGap";

// A key also paints its shares with the gap (DeviceViewKeys::repaintBackgroundShare).
inline void setBackgroundGap(QObject *key, int gap)
{
    key->setProperty(kBackgroundGap, gap);
    DeviceViewKeys::repaintBackgroundShare(key, gap);
}
inline void setKnobBackgroundGap(QObject *key, int gap)
{
    key->setProperty(kKnobBackgroundGap, gap);
    DeviceViewKeys::repaintKnobBackgroundShare(key, gap);
}
inline int backgroundGap(const QObject *key) { return key->property(kBackgroundGap).isValid() ? key->property(kBackgroundGap).toInt() : -1; }
inline int knobBackgroundGap(const QObject *key)
{
    return key->property(kKnobBackgroundGap).isValid() ? key->property(kKnobBackgroundGap).toInt() : -1;
}

} // namespace KeySliceGaps
