#pragma once

#include <QString>

// What the windows ask of a model's family besides its reports, by what it means to them, so
// no window tests a family itself.
namespace FamilyTraits {

// Keyboards whose web page shares the device: closed at a screen lock so the page lets go
// of it, and one that cannot be opened is held by the page.
bool isWebPageKeyboard(const QString &modelKey);
// Pads with a key mode of their own, left at a screen lock so stale keys do not light up.
bool hasKeyMode(const QString &modelKey);
// The keyboards (their connection is completed a moment later).
bool isKeyboard(const QString &modelKey);
// Pads whose touch strip and screens play video of their own (stopped before the program ends).
bool playsStripVideo(const QString &modelKey);
// Screens whose background is drawn by a thread of their view.
bool drawsBackgroundInThread(const QString &modelKey);
// Pads whose knob keys draw their level themselves.
bool drawsOwnKnobLevel(const QString &modelKey);
// Screens whose keys are written only while their view may send images.
bool writesKeysOnlyWhileViewSends(const QString &modelKey);

// How the canvas builds a model's view: its group (none, A or B), the grid direction and
// whether the page arrows are shown, hidden or left as built.
struct CanvasView
{
    enum Group { Unsupported, GroupA, GroupB };
    enum Arrows { AsBuilt, Shown, Hidden };
    Group group = Unsupported;
    int direction = 0;
    Arrows arrows = AsBuilt;
};
CanvasView canvasViewOf(const QString &modelKey);

} // namespace FamilyTraits
