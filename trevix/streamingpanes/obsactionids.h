/*
 * Holds the action id strings that tell the OBS keys apart, and a test for whether a given id is
 * one of them.
 */
#pragma once

#include <QString>

// The built-in OBS Studio action ids (compared exactly).
namespace OBSActionIds {
// Being inline, each id is one object shared by the whole program, so its address can be kept, as
// refreshTwoState does.
inline const QString kStream = QStringLiteral("com.quenby.trevix.obsstudio.stream");
inline const QString kRecord = QStringLiteral("com.quenby.trevix.obsstudio.record");
inline const QString kVirtualCamera = QStringLiteral("com.quenby.trevix.obsstudio.virtualcamera");
inline const QString kStudioMode = QStringLiteral("com.quenby.trevix.obsstudio.studiomode");
inline const QString kScreenshot = QStringLiteral("com.quenby.trevix.obsstudio.screenshot");
inline const QString kTransition = QStringLiteral("com.quenby.trevix.obsstudio.transition");
inline const QString kScene = QStringLiteral("com.quenby.trevix.obsstudio.scene");
inline const QString kSource = QStringLiteral("com.quenby.trevix.obsstudio.source");
inline const QString kMixerAudio = QStringLiteral("com.quenby.trevix.obsstudio.mixeraudio");
inline const QString kShortcutUp = QStringLiteral("com.quenby.trevix.obsstudio.shortcutup");
inline const QString kShortcutDown = QStringLiteral("com.quenby.trevix.obsstudio.shortcutdn");

inline bool isObsAction(const QString &id)
{
    // A new id has to be added to this list as well, or isObsAction returns false for it.
    for (const QString *known : {&kStream, &kRecord, &kVirtualCamera, &kStudioMode, &kScreenshot, &kTransition, &kScene,
                                 &kSource, &kMixerAudio, &kShortcutUp, &kShortcutDown}) {
        // An id ending in "shortcutdown" gives false, since kShortcutDown ends in "shortcutdn".
        if (*known == id)
            return true;
    }
    return false;
}
} // namespace OBSActionIds
