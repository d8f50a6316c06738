#pragma once

#include <QObject>

#include <memory>

class KXActionTreeWidget;
class KXSearchWidget;
class KXSupportWidget;
class Trevix;

// The right column: the search panel filtering the action list and choosing its controller,
// the action list with the plug-ins installed, shown, hidden and removed, and the support
// strip below them.
class ActionPlacementSurface;

class ActionListPane : public QObject
{
public:
    explicit ActionListPane(Trevix *window);
    ~ActionListPane() override;
    void wire();
    KXSearchWidget *searchPanel() const { return m_searchPanel; }
    KXActionTreeWidget *actionList() const { return m_actionList; }
    KXSupportWidget *supportWidget() const { return m_support; }

private:
    Trevix *m_window;
    KXSearchWidget *m_searchPanel = nullptr;
    KXActionTreeWidget *m_actionList = nullptr;
    KXSupportWidget *m_support = nullptr;
    // Where a double-clicked action goes: the page the canvas shows.
    std::unique_ptr<ActionPlacementSurface> m_placement;
};
