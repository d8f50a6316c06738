#include "panel/lookalikes.h"

#include <QApplication>
#include <QFile>

#include <memory>

void PanelRadioButton::setIcon(const QString &) {}

bool PanelDevice::isLampDevice() const { return PanelUtilities::isLampDevice(1); }

int PanelDevice::screenOffTime() const { return PanelUtilities::screenOffTime(QString()); }

void PanelDevice::close() {}

void PanelDevice::reset() {}

bool PanelUtilities::isLampDevice(int model) { return model > 0; }

int PanelUtilities::screenOffTime(const QString &) { return 0; }

void PanelFrameSender::setEffectEnabled(bool) {}

int PanelFrameSender::rotateAndSave(int turns) { return turns > 0 ? rotateAndSave(turns - 1) : 0; }

int PanelFrameSender::scaleAndSave(int factor) { return ::scaleAndSave(factor); }

int scaleAndSave(int factor) { return factor; }

void PanelVolumeMonitor::poll() { emit sigVolumeChanged(0); }

void PanelBase::raise() {}

void PanelSheet::show() {}

void startLookalikes(PanelVolumeMonitor *monitor)
{
    QPushButton *button = new PanelRadioButton;
    button->setIcon(QIcon());
    PanelUtilities::isLampDevice(2);
    PanelUtilities::screenOffTime(QStringLiteral("serial"));
    QApplication::setEffectEnabled(Qt::UI_AnimateMenu, false);
    auto device = std::make_unique<PanelDevice>();
    device.reset();
    QFile file;
    file.close();
    PanelFrameSender sender;
    (void)sender;
    PanelWizard::Dialogs dialogs;
    dialogs.folder = [] { return QString(); };
    dialogs.message = [](const QString &) {};
    monitor->poll();
    PanelBase *sheet = new PanelSheet;
    sheet->show();
    sheet->raise();
}
