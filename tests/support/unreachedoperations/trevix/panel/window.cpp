#include "panel/panel.h"
#include "panel/panelrpc.h"

void showPanel()
{
    auto *other = new OtherPanel;
    auto *panel = new Panel;
    panel->setRefusalListener([] {});
    emit panel->sigClosed(1);
    other->rebuild();
    panelrpc::reply();
}
