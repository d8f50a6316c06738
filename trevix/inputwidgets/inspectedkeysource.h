#pragma once

class KXActionCanvasLabel;

// What the pickers ask of the property inspector, which sits above them: the key its icon
// preview shows. The inspector implements it and hands itself to the pickers it makes as
// this interface, so they need not include it; it owns them, so it outlives them.
class InspectedKeySource
{
public:
    virtual ~InspectedKeySource() = default;
    // The key shown, or null.
    virtual KXActionCanvasLabel *shownActionCanvasLabel() const = 0;
};

// The key the inspector's icon preview shows; null without an inspector or a key.
inline KXActionCanvasLabel *inspectedKey(const InspectedKeySource *inspector)
{
    return inspector ? inspector->shownActionCanvasLabel() : nullptr;
}
