// KXDeviceDisplayWidget: the magnetic calibration of the Grelp family. The view opens the
// dialog, sends the calibration when the user starts it and feeds the dialog the device's
// acknowledgements (_replies); the finished calibration is remembered per device.
#include "deviceview/kxdevicedisplaywidget.h"

#include "common/utilities.h"
#include "devicemodels/devicedatasheet.h"
#include "kxlibrary/protocol/deviceprotocol.h"
#include "deviceview/deviceviewservices.h"
#include "deviceview/elbrincalibrationdialog.h"
#include "kxlibrary/kxdevice.h"

QString KXDeviceDisplayWidget::calibratedFirmwareKey(const QString &modelKey, const QString &serialNumber)
{
    return QStringLiteral("firmwareVersion/%1").arg(modelKey + serialNumber);
}

ElbrinCalibrationDialog *KXDeviceDisplayWidget::calibrationDialog() const { return m_calibrationDialog; }

void KXDeviceDisplayWidget::checkGrelpCalibrationDialog(bool openReady, QWidget *parent)
{
    if (DeviceDatasheet::getOriginType(m_modelKey) != OriginGrelp)
        return;
    const bool first = Utilities::isFirstConnection(m_modelKey, m_serialNumber);
    const QString stored = Utilities::settingsValue(calibratedFirmwareKey(m_modelKey, m_serialNumber)).toString();
    const QString firmware = m_device ? m_device->getFirmwareVersion() : QString();
    const bool changed = !stored.isEmpty() && stored != firmware;
    if (!openReady && !first && !changed)
        return;

    if (m_calibrationDialog) {
        if (openReady)
            m_calibrationDialog->showReady();
        QWidget *mainWindow = hostWindow();
        if (mainWindow && mainWindow->isMinimized())
            mainWindow->showNormal();
        m_calibrationDialog->show();
        m_calibrationDialog->raise();
        m_calibrationDialog->activateWindow();
        return;
    }

    auto *dialog = new ElbrinCalibrationDialog(parent ? parent : this);
    m_calibrationDialog = dialog;
    connect(dialog, &ElbrinCalibrationDialog::startCalibrationRequested, this,
            &KXDeviceDisplayWidget::onCalibrationStartRequested);
    // The version is the one read when the dialog opened: the pad restarts after calibrating.
    connect(this, &KXDeviceDisplayWidget::sigUpdateDialog, dialog, [this, dialog, firmware] {
        dialog->showCompleted();
        Utilities::setFirstConnection(m_modelKey, m_serialNumber, false);
        Utilities::setSettingsValue(calibratedFirmwareKey(m_modelKey, m_serialNumber), firmware);
    });
    setCalibrationProgressSink([guarded = QPointer<ElbrinCalibrationDialog>(dialog)](int progress) {
        if (guarded)
            guarded->setCalibrationProgress(progress);
    });
    if (openReady)
        dialog->showReady();
    else
        dialog->showIntro(!first && changed);
    dialog->show();
}

void KXDeviceDisplayWidget::onCalibrationStartRequested()
{
    if (!m_calibrationDialog || !isDeviceOpen())
        return;
    m_calibrationDialog->showCalibrating();
    QMutexLocker locker(&deviceWriteMutex());
    m_device->submitRecord(DeviceProtocol::commandRecord(DeviceProtocol::calibrationStart()), false);
}
