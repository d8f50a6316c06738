#pragma once

#include "inputwidgets/kxbaseselectbutton.h"

class InspectedKeySource;

// The target page of a page-goto key: "1" up to the page count of the selected device's main
// scene, kept in step with the scene each time the button paints.
class KXPageGotoActionSelectButton : public KXBaseSelectButton
{
    Q_OBJECT

public:
    KXPageGotoActionSelectButton(const InspectedKeySource *inspector, QWidget *parent = nullptr);

    // Rebuilds the items when the page count changed, selecting the page the edited action
    // stores under "PageIndex" (page 1 when it is missing, below 2 or past the end). A stored
    // page outside the scene's pages is replaced by the first one, as a pick of it would
    // (sigIndexChanged(0), from the event loop).
    void refreshItems();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const InspectedKeySource *m_inspector = nullptr;
    bool m_repairPending = false;
};
