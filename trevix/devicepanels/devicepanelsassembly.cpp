#include "devicepanels/devicepanelsassembly.h"

#include "devicemodels/devicemodelrecord.h"
#include "devicepanels/hadrixwidget.h"
#include "devicepanels/kxreplacewidget.h"
#include "devicepanels/orvohadrixactionringwidget.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "devicecontrol/devicecontroller.h"
#include "settings/kxsetting.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QPointer>

namespace {

// Tells the dial pad when the main window is shown; lives as long as the dial pad.
class MainWindowShowWatcher : public QObject
{
public:
    MainWindowShowWatcher(QWidget *mainWindow, HadrixWidget *dialPad) : QObject(dialPad), m_dialPad(dialPad)
    {
        mainWindow->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            m_dialPad->onMainWindowShown();
        return QObject::eventFilter(watched, event);
    }

private:
    HadrixWidget *m_dialPad;
};

} // namespace

namespace DevicePanelsAssembly {

void attach(KXDeviceDisplayWidget *view, QWidget *mainWindow)
{
    if (!view)
        return;
    if (DeviceModelRecords::of(view->getCurrentDeviceUUID()).isDialPad())
        attachDialPad(view, mainWindow);
    attachKeyReplacementPopup(view);
}

HadrixWidget *attachDialPad(KXDeviceDisplayWidget *view, QWidget *mainWindow)
{
    auto *dialPad = new HadrixWidget(view->keyLabelList(), view, mainWindow, view);
    view->adoptKeyLabels();
    if (QHBoxLayout *row = view->mainRow())
        row->insertWidget(row->count() - 1, dialPad);
    view->setActionRingPanel(dialPad);
    // The ring opens where the settings window says: at the cursor, or at a fixed point.
    if (KXSetting *settings = KXSetting::GetInstance())
        QObject::connect(settings, &KXSetting::sigActionRingShowPos, dialPad, &HadrixWidget::setActionRingShowPos);
    if (mainWindow) {
        const QPointer<QWidget> window(mainWindow);
        view->setMainWindowAwayQuery([window] { return !window || window->isHidden() || window->isMinimized(); });
        // The main window coming back (its show event) closes an open ring at once.
        new MainWindowShowWatcher(mainWindow, dialPad);
    }
    if (OrvoHadrixActionRingWidget *ring = dialPad->RACtionWidget()) {
        QObject::connect(view, &KXDeviceDisplayWidget::sigDeviceKeyEvent, ring,
                         [ring](const auto &device, const DeviceKeyEvent &event) {
                             ring->RotationOfKnob(!device.isNull(), event.code, event.reportedValue);
                         });
    }
    return dialPad;
}

KXReplaceWidget *attachKeyReplacementPopup(KXDeviceDisplayWidget *view)
{
    auto *popup = new KXReplaceWidget(view->currentController(), nullptr);
    // The view may change its device object (reconnection): the popup writes to the one the
    // view holds at each send.
    const QPointer<KXDeviceDisplayWidget> guarded(view);
    popup->setDeviceSource([guarded]() -> DeviceController * { return guarded ? guarded->currentController() : nullptr; });
    view->setKeyReplacementPopup(popup, [popup] { popup->sorvandSendData(); });
    // A window of its own without parent: it goes with the view.
    QObject::connect(view, &QObject::destroyed, popup, &QObject::deleteLater);
    // The Sorvand keyboard's view shows the F-key bar above its keys.
    if (DeviceModelRecords::of(view->getCurrentDeviceUUID()).hasFunctionKeyBar()) {
        if (auto *root = qobject_cast<QVBoxLayout *>(view->layout())) {
            QLabel *bar = popup->genFButton(view);
            bar->setObjectName(QStringLiteral("FunctionKeyBar"));
            root->insertWidget(1, bar, 0, Qt::AlignHCenter);
        }
    }
    return popup;
}

} // namespace DevicePanelsAssembly
