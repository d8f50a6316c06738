// Signals of the device views and their screen widgets that the canvas passes on.
#include "canvas/kxactioncanvaswidget.h"

#include <QDebug>

void KXActionCanvasWidget::connectJorskSceneSwitch(QWidget *jorskWidget)
{
    // The card screen's widget is built apart from the canvas and known only as a widget:
    // its scene switches are connected by signature, once per widget.
    if (!jorskWidget || jorskWidget->property("trevixSceneSwitchConnected").toBool())
        return;
    if (jorskWidget->metaObject()->indexOfSignal("sigSwitchProfile(QString,QString,QString)") < 0)
        return;
    connect(jorskWidget, SIGNAL(sigSwitchProfile(QString, QString, QString)), this,
            SIGNAL(sigSwitchProfile(QString, QString, QString)));
    jorskWidget->setProperty("trevixSceneSwitchConnected", true);
}
