#pragma once

class KXActionCanvasLabel;

// What the pickers ask of the property inspector, which sits above them: the key its icon
// preview shows. The inspector implements it, so the pickers need not include it.
class InspectedKeySource
{
public:
    virtual ~InspectedKeySource() = default;
    // The key shown, or null.
    virtual KXActionCanvasLabel *shownActionCanvasLabel() const = 0;
};
