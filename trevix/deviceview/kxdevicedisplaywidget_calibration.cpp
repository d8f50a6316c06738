// KXDeviceDisplayWidget: the magnetic calibration of the Grelp family. The view opens the
// dialog, sends the calibration when the user starts it and feeds the dialog the device's
// acknowledgements (_replies); the finished calibration is remembered per device.
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/kxdevicedisplaywidget_p.h"

#include "common/utilities.h"
#include "devicemodels/devicedatasheet.h"
#include "deviceview/deviceviewservices.h"
#include "deviceview/elbrincalibrationdialog.h"

QString KXDeviceDisplayWidget::calibratedFirmwareKey(const QString &modelKey, const QString &serialNumber)
{
    return QStringLiteral("firmwareVersion/%1").arg(modelKey + serialNumber);
}

ElbrinCalibrationDialog *KXDeviceDisplayWidget::calibrationDialog() const { return d->m_calibrationDialog; }

void KXDeviceDisplayWidget::checkGrelpCalibrationDialog(bool openReady, QWidget *parent)
{
    if (DeviceDatasheet::getOriginType(d->m_modelKey) != OriginGrelp)
        return;
    const bool first = Utilities::isFirstConnection(d->m_modelKey, d->m_serialNumber);
    const QString stored = Utilities::settingsValue(calibratedFirmwareKey(d->m_modelKey, d->m_serialNumber)).toString();
    const QString firmware = d->m_controller ? d->m_controller->firmwareVersion() : QString();
    const bool changed = !stored.isEmpty() && stored != firmware;
    if (!openReady && !first && !changed)
        return;

    if (d->m_calibrationDialog) {
        if (openReady)
            d->m_calibrationDialog->showReady();
        QWidget *mainWindow = hostWindow();
        if (mainWindow && mainWindow->isMinimized())
            mainWindow->showNormal();
        d->m_calibrationDialog->show();
        d->m_calibrationDialog->raise();
        d->m_calibrationDialog->activateWindow();
        return;
    }

    auto *dialog = new ElbrinCalibrationDialog(parent ? parent : this);
    d->m_calibrationDialog = dialog;
    connect(dialog, &ElbrinCalibrationDialog::startCalibrationRequested, this,
            &KXDeviceDisplayWidget::onCalibrationStartRequested);
    // The version is the one read when the dialog opened: the pad restarts after calibrating.
    connect(this, &KXDeviceDisplayWidget::sigUpdateDialog, dialog, [this, dialog, firmware] {
        dialog->showCompleted();
        Utilities::setFirstConnection(d->m_modelKey, d->m_serialNumber, false);
        Utilities::setSettingsValue(calibratedFirmwareKey(d->m_modelKey, d->m_serialNumber), firmware);
    });
    setCalibrationProgressSink([guarded = QPointer<ElbrinCalibrationDialog>(dialog)](int progress) {
        if (guarded)
            guarded->setCalibrationProgress(progress);
    });
    if (openReady)
        dialog->showReady();
    else
        dialog->showIntro(!first && changed);
    // Offered once at the first connection: a Cancel there is the user's answer, not a reason
    // to ask at every start (the settings window still opens it).
    if (first && !openReady)
        Utilities::setFirstConnection(d->m_modelKey, d->m_serialNumber, false);
    dialog->show();
}

void KXDeviceDisplayWidget::onCalibrationStartRequested()
{
    if (!d->m_calibrationDialog || !isDeviceOpen())
        return;
    d->m_calibrationDialog->showCalibrating();
    d->m_controller->startCalibration();
}
