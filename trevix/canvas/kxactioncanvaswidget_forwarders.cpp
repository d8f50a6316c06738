// Signals of the device views and their screen widgets that the canvas passes on.
#include "deviceview/tolvanestriptarget.h"
#include "deviceview/kxdevicedisplaywidget.h"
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

void KXActionCanvasWidget::connectTolvaneStrip(KXDeviceDisplayWidget *view)
{
    // The card strip re-raises its items' scene requests and its own scene swipes; its
    // keyboard areas come from the keyboard's key reports handled here.
    QWidget *strip = view->getTolvaneShowWidget();
    if (!strip || strip->property("trevixSceneSwitchConnected").toBool())
        return;
    const struct
    {
        const char *signal;
        const char *relay;
    } rows[] = {
        {SIGNAL(sigSwitchProfile(QString, QString, QString)), SIGNAL(sigSwitchProfile(QString, QString, QString))},
        {SIGNAL(sigSwitchProfile(QString, QString, int, QString)),
         SIGNAL(sigSwitchProfile(QString, QString, int, QString))},
        {SIGNAL(sigSwitchToDefaultProfile(QString, QString)), SIGNAL(sigSwitchToDefaultProfile(QString, QString))},
        {SIGNAL(sigSwitchToPreviousProfile(QString, QString)), SIGNAL(sigSwitchToPreviousProfile(QString, QString))},
        {SIGNAL(sigSwitchToNextProfile(QString, QString)), SIGNAL(sigSwitchToNextProfile(QString, QString))},
        {SIGNAL(sigControllerChanged(QString)), SIGNAL(sigControllerChanged(QString))},
    };
    for (const auto &row : rows) {
        const QByteArray signature = QMetaObject::normalizedSignature(row.signal + 1);
        if (strip->metaObject()->indexOfSignal(signature.constData()) >= 0)
            connect(strip, row.signal, this, row.relay);
    }
    const QPointer<QWidget> guarded(strip);
    connect(this, &KXActionCanvasWidget::sigKeyboardAreaEvent, strip, [view, guarded](KXDeviceDisplayWidget *target, int area) {
        if (target != view || !guarded)
            return;
        if (auto *tolvane = dynamic_cast<TolvaneStripTarget *>(guarded.data()))
            tolvane->sendKeyboardAreaEvent(area);
    });
    strip->setProperty("trevixSceneSwitchConnected", true);
}
