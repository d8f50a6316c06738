#include "inputwidgets/kxshowpagenumcheckbox.h"
#include "devicecontrol/devicecontroller.h"

#include "common/utilities.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "inputwidgets/inspectedkeysource.h"
#include "keys/kxactioncanvaslabel.h"
#include "keys/pagenumbersetting.h"
#include "devicecontrol/devicecontroller.h"

#include <QSignalBlocker>

namespace {

QString currentDeviceKey() { return PageNumberSetting::currentDeviceKey(); }

} // namespace

KXShowPageNumCheckBox::KXShowPageNumCheckBox(const InspectedKeySource *inspector, QWidget *parent)
    : QCheckBox(parent)
    , m_inspector(inspector)
{
    setCheckable(true);
    setChecked(GetPersistedCheckState());
    connect(this, &QCheckBox::toggled, this, &KXShowPageNumCheckBox::onToggled);
}

bool KXShowPageNumCheckBox::GetPersistedCheckState() { return PageNumberSetting::shownForCurrentDevice(); }

void KXShowPageNumCheckBox::setPersistedCheckState()
{
    Utilities::setSettingsValue(currentDeviceKey(), int(checkState()));
}

void KXShowPageNumCheckBox::paintEvent(QPaintEvent *event)
{
    {
        const QSignalBlocker blocker(this);
        setChecked(GetPersistedCheckState());
    }
    QCheckBox::paintEvent(event);
}

void KXShowPageNumCheckBox::onToggled(bool checked)
{
    KXActionCanvasLabel *key = inspectedKey(m_inspector);
    DeviceController *controller = key ? static_cast<const DeviceViewSceneKey &>(*key).getCurrentDevice() : nullptr;
    auto *view = controller ? qobject_cast<KXDeviceDisplayWidget *>(controller->deviceOwner()) : nullptr;
    if (!view)
        return;
    for (KXActionCanvasLabel *label : view->getActionCanvasLabelListRef()) {
        if (!label)
            continue;
        label->setPageGotoChecked(checked);
        if (label->haveAction() && label->getActionUUID() == QLatin1String("com.quenby.trevix.page.goto")) {
            label->clearPageGotoAtionImages();
            label->updateThisPixmap();
            label->sendThisPixmap();
        }
    }
    setPersistedCheckState();
}
