#include "panel/panel.h"
#include "panel/panelrpc.h"

// A connection to a receiver of the template's type hears its sender's signal.
template <typename Receiver>
void followPanel(Panel *panel, Receiver *receiver)
{
    QObject::connect(panel, &Panel::sigHeardInATemplate, receiver, &Receiver::update);
}

void showPanel()
{
    auto *other = new OtherPanel;
    auto *panel = new Panel;
    panel->setRefusalListener([] {});
    emit panel->sigClosed(1);
    other->rebuild();
    panelrpc::reply();
}
