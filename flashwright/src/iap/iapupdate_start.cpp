// Starting a run from the form, and the helpers of an external IAP program that nothing
// starts.
#include "iap/iapupdate.h"

#include "controller/bringtoforeground.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

bool IAPUpDate::inHiddenMode() const
{
    return m_mainWindow ? m_mainWindow->flashController().isHidden() : m_hooks.hiddenMode;
}

void IAPUpDate::restartDeviceCheck()
{
    if (m_mainWindow)
        m_mainWindow->flashController().StartCheckConnectTimer();
    else if (m_hooks.startCheckConnectTimer)
        m_hooks.startCheckConnectTimer();
}

void IAPUpDate::refuse(const QString &logText, const QString &englishMessage)
{
    emit sigAppendLog(m_logWindow, logText);
    if (!inHiddenMode())
        m_informationBox(translated(QStringLiteral("Warning!"), QStringLiteral("Warning!")),
                         translated(englishMessage, englishMessage));
    restartDeviceCheck();
}

void IAPUpDate::onStartClicked()
{
    qDebug() << "onStartClicked";
    emit sigAppendLog(m_logWindow, QStringLiteral("IAP comm ModeInit..."));
    emit sigAppendLog(m_logWindow, QStringLiteral("check native USB HID IAP device..."));
    QString firmware;
    if (m_mainWindow) {
        const SupportedDeviceRow &row = m_mainWindow->flashController().selection().selectedProfile;
        if (row.method == SupportedDeviceRow::Iap) {
            emit sigAppendLog(m_logWindow, QStringLiteral("IAPPVID: %1,%2").arg(row.pid).arg(row.vid));
            productId = row.pid;
            vendorId = row.vid;
        } else {
            emit sigAppendLog(m_logWindow, QStringLiteral("Current PVID is Not IAP Dev.!"));
        }
        firmware = QDir::toNativeSeparators(m_mainWindow->flashController().firmwareImagePath());
    }
    if (firmwareFileEdit && !firmwareFileEdit->text().trimmed().isEmpty())
        firmware = QDir::toNativeSeparators(firmwareFileEdit->text().trimmed());
    QString report;
    const IAPArgs args = GetIAPData(firmware, report);
    qDebug().noquote() << "IAPData: " << report;
    emit sigAppendLog(m_logWindow, QStringLiteral("IAPData: ") + report);
    emit sigAppendLog(m_logWindow, QStringLiteral("try to Start native USB HID IAP..."));
    if (m_mainWindow)
        m_mainWindow->flashController().StopCheckConnectTimer();
    // A start refused because a run is in flight reports nothing: that run's own end does.
    const bool busy = m_nativeIapRunning || iapProcess;
    if (!startIap(args) && !busy)
        emit iapFinished(false);
}

bool IAPUpDate::startIap(IAPArgs args)
{
    if (iapProcess || m_nativeIapRunning) {
        qWarning() << "IAP already running";
        return false;
    }
    if (!args.firmwareFile.endsWith(QLatin1String(".bin"), Qt::CaseInsensitive)) {
        refuse(QStringLiteral("The firmware file is not a .bin file: ") + args.firmwareFile,
               QStringLiteral("Choose a firmware file (.bin) to write."));
        return false;
    }
    args.portType = portTypeBox->currentText();
    args.portName = portNameBox->currentText();
    args.baudRate = baudRateBox->currentText();
    args.appStartAddress = appStartAddressEdit->text();
    args.crcVerify = crcVerifyCheck->isChecked();
    args.vendorId = vendorId;
    args.productId = productId;
    if (args.portType == QLatin1String("USB"))
        return startUsbIap(args);
    refuse(QStringLiteral("Native IAP currently supports USB HID only."), QStringLiteral("Native IAP currently supports USB HID only."));
    return false;
}

bool IAPUpDate::RunProcessStartIAPUpDate(IAPArgs args)
{
    emit sigAppendLog(m_logWindow, QStringLiteral("RunProcessStartIAPUpDate is disabled; using native USB HID IAP."));
    return startIap(args);
}

void IAPUpDate::onReadyOut()
{
    if (!iapProcess)
        return;
    const QString text = QString::fromUtf8(iapProcess->readAllStandardOutput()).trimmed();
    emit sigAppendLog(m_logWindow, text);
    static const QRegularExpression progress(QStringLiteral("SetProgress:\\s*(\\d+)"));
    const QRegularExpressionMatch match = progress.match(text);
    if (match.hasMatch()) {
        const int value = match.captured(1).toInt();
        qDebug() << "v: " << value;
        showStateTitle(QStringLiteral("Current Status: IAP Progress"), QStringLiteral("Writing"));
        showProgress(value);
        if (value == 100) {
            showStateTitle(QStringLiteral("Current Status: Upgrade Successful"), QStringLiteral("Complete"));
            iapProcess->terminate();
        }
    } else if (text.contains(QLatin1String("No USB IAP device!"), Qt::CaseInsensitive)) {
        showStateTitle(QStringLiteral("Current Status: Upgrade Failed!"), QStringLiteral("Failed"));
        iapProcess->terminate();
    }
}

void IAPUpDate::onFinished(int exitCode, int exitStatus)
{
    emit sigAppendLog(m_logWindow, translated(QStringLiteral("IAP finished, exitCode=%1"), QStringLiteral("IAP finished, exitCode=%1")).arg(exitCode));
    emit iapFinished(exitCode == 0 && exitStatus == QProcess::NormalExit);
    restartDeviceCheck();
    IAPbtnStart_->setEnabled(true);
    emit sigAppendLog(m_logWindow, QStringLiteral("enable IAPbtnStart_"));
    if (iapProcess)
        iapProcess->deleteLater();
    iapProcess = nullptr;
}

bool IAPUpDate::killByName(const QString &name)
{
    // No shell and no pattern match over command lines: only this user's processes whose
    // executable name is exactly the name, never this process.
    if (name.isEmpty())
        return false;
    bool signalled = false;
    const QDir proc(QStringLiteral("/proc"));
    for (const QString &entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool numeric = false;
        const pid_t pid = pid_t(entry.toLongLong(&numeric));
        if (!numeric || pid == getpid())
            continue;
        QFile comm(proc.filePath(entry + QStringLiteral("/comm")));
        if (!comm.open(QIODevice::ReadOnly) || QString::fromUtf8(comm.readAll()).trimmed() != name.left(15))
            continue;
        const QString exe = QFileInfo(proc.filePath(entry + QStringLiteral("/exe"))).symLinkTarget();
        if (QFileInfo(exe).fileName() != name)
            continue;
        if (QFileInfo(proc.filePath(entry)).ownerId() != getuid())
            continue;
        if (::kill(pid, SIGTERM) == 0)
            signalled = true;
    }
    return signalled;
}

bool IAPUpDate::CheckProcessState(QString &text)
{
    text.clear();
    return true;
}

QStringList IAPUpDate::RegexCapture(const QString &pattern, const QString &text)
{
    QStringList captures;
    QRegularExpressionMatchIterator it = QRegularExpression(pattern).globalMatch(text);
    while (it.hasNext())
        captures << it.next().captured(1).trimmed();
    return captures;
}

int IAPUpDate::PortType2int(const QString &portType)
{
    static const QStringList types{"USART", "USB", "CAN", "SPI", "I2C"};
    const int index = int(types.indexOf(portType));
    return index >= 0 ? index : 1;
}
