#pragma once

#include <QObject>
#include <QVariant>

#include "keys/kxactioncanvaslabel.h"

// The gaps between neighbouring keys that a key's painting uses to cut its share out of a
// picture spanning the whole key area: the background gap (screen keys) and the knob
// background gap (knob keys). Kept on the key object; -1 when unset.
namespace KeySliceGaps {

inline constexpr const char *kBackgroundGap = "backgroundSliceGap";
inline constexpr const char *kKnobBackgroundGap = "knobBackgroundSliceGap";

inline void setBackgroundGap(QObject *key, int gap) { key->setProperty(kBackgroundGap, gap); }
inline void setKnobBackgroundGap(QObject *key, int gap) { key->setProperty(kKnobBackgroundGap, gap); }
inline int backgroundGap(const QObject *key) { return key->property(kBackgroundGap).isValid() ? key->property(kBackgroundGap).toInt() : -1; }
inline int knobBackgroundGap(const QObject *key)
{
    return key->property(kKnobBackgroundGap).isValid() ? key->property(kKnobBackgroundGap).toInt() : -1;
}

// Hands the key what it paints its shares from: the previews of the screen's key area and of
// the knob row it was given, each with the gap of its view family.
inline void shareBackgroundPreviews(KXActionCanvasLabel *key)
{
    key->setBackgroundPicture(key->topBackgroundPreview(), backgroundGap(key));
    key->setKnobBackgroundPicture(key->bottomBackgroundPreview(), knobBackgroundGap(key));
}

} // namespace KeySliceGaps
