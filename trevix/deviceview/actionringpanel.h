#pragma once

#include <QList>
#include <QString>

class KXActionCanvasLabel;

// What the device view needs of the Orvo-Hadrix dial pad's panels to show its action ring:
// the ring page and its floating form, the pages of the dial-pad widget, and the ring's keys.
// The dial-pad widget implements it and connects its keys' doubleClickedActionRingAction to
// the view's displayActionWidget.
class ActionRingPanel
{
public:
    // The pages the view asks for by name: the ring page and the dial-pod page (whose name is
    // spelled like the dial pad's model key).
    static constexpr const char *kActionRingPage = "Orvo-Hadrix-ActionRing";
    static constexpr const char *kDialpodPage = "Orvo-Hadrix-Dialpod";

    virtual ~ActionRingPanel() = default;
    // Whether the dial-pad widget has a ring page at all.
    virtual bool hasActionRing() const = 0;
    // The floating ring is on screen.
    virtual bool isActionRingShown() const = 0;
    // The dial-pad widget shows the ring page inside the main window.
    virtual bool isActionRingPageCurrent() const = 0;
    virtual QString currentActionId() const = 0;
    virtual void setCurrentActionId(const QString &actionId) = 0;
    // Runs the selected slot of the ring.
    virtual void clickedCanvasLabel() = 0;
    virtual void closeActionRingWidgetAnimation() = 0;
    // Closes the ring step by step and returns to the dial-pad page.
    virtual void closeActionRingWidgetSteps() = 0;
    virtual void showActionRingWidget() = 0;
    virtual void goWidgetForWidgetName(const QString &pageName) = 0;
    virtual void showPageForName(const QString &pageName) = 0;
    virtual QList<KXActionCanvasLabel *> ringKeys() const = 0;
};
