// Hidden-mode status lines: the run state and the writing of every line.
#include "flashwrightcontroller.h"

#include <QCoreApplication>
#include <QThread>

namespace {

bool onOtherThread(const QObject *object)
{
    return QThread::currentThread() != object->thread();
}

} // namespace

void FlashwrightController::writeTerminalEvent(const QString &type, const QJsonObject &payload, bool onlyWhileActive)
{
    QMutexLocker locker(&terminalMutex);
    if (!m_launch.hidden || (onlyWhileActive && !terminalActive))
        return;
    env.statusOutput(StatusLine::format(type, payload));
}

QString FlashwrightController::terminalDeviceDisplayName() const
{
    // The name the device selector shows for the chosen entry.
    if (const DetectedDevice *device = m_selection.selectedDevice(); device && !device->displayName.isEmpty())
        return device->displayName;
    const QString name = m_selection.selectedProfile.name.isEmpty() ? m_launch.deviceName : m_selection.selectedProfile.name;
    return name == QLatin1String("QARNVarnokPro") ? QStringLiteral("VarnokPro") : name;
}

void FlashwrightController::beginTerminalUpgrade()
{
    const QString device = terminalDeviceDisplayName();
    const QString mode = m_writeTypeText;
    {
        QMutexLocker locker(&terminalMutex);
        if (!m_launch.hidden)
            return;
        terminalActive = true;
        terminalFinished = false;
        lastDownloadProgress = -1;
        reportedStages.clear();
        exitPending = false;
        terminalDevice = device;
    }
    QJsonObject payload{{QStringLiteral("device"), device}, {QStringLiteral("mode"), mode}};
    payload.insert(QStringLiteral("serial"), m_launch.serial);
    writeTerminalEvent(QStringLiteral("start"), payload, false);
}

void FlashwrightController::reportTerminalStage(const QString &stage, const QJsonObject &payload)
{
    if (!m_launch.hidden)
        return;
    if (onOtherThread(this)) {
        QMetaObject::invokeMethod(this, [this, stage, payload] { reportTerminalStage(stage, payload); },
                                  Qt::BlockingQueuedConnection);
        return;
    }
    QJsonObject line = payload;
    {
        QMutexLocker locker(&terminalMutex);
        if (!terminalActive || terminalFinished || reportedStages.contains(stage))
            return;
        reportedStages.insert(stage);
        line.insert(QStringLiteral("device"), terminalDevice);
    }
    line.insert(QStringLiteral("serial"), m_launch.serial);
    writeTerminalEvent(stage, line, true);
}

void FlashwrightController::reportTerminalBurnStart()
{
    reportTerminalStage(QStringLiteral("BurnFimwareStart"), QJsonObject());
}

void FlashwrightController::finishTerminalFirmwarePullFailure(const QString &code, const QString &message)
{
    reportTerminalStage(QStringLiteral("PullFimwareError"), QJsonObject{{QStringLiteral("success"), false},
                                                                       {QStringLiteral("code"), code},
                                                                       {QStringLiteral("message"), message}});
    finishTerminalUpgrade(false, code, message);
}

void FlashwrightController::finishTerminalUpgrade(bool success, const QString &code, const QString &message)
{
    if (onOtherThread(this)) {
        QMetaObject::invokeMethod(this, [this, success, code, message] { finishTerminalUpgrade(success, code, message); },
                                  Qt::BlockingQueuedConnection);
        return;
    }
    QString device;
    {
        QMutexLocker locker(&terminalMutex);
        if (!m_launch.hidden || !terminalActive || terminalFinished)
            return;
        terminalActive = false;
        terminalFinished = true;
        device = terminalDevice;
    }
    QJsonObject payload{{QStringLiteral("success"), success},
                        {QStringLiteral("code"), code},
                        {QStringLiteral("device"), device}};
    payload.insert(QStringLiteral("serial"), m_launch.serial);
    if (!message.isEmpty())
        payload.insert(QStringLiteral("message"), message);
    writeTerminalEvent(QStringLiteral("result"), payload, false);
}

void FlashwrightController::scheduleHiddenTerminalExit(int exitCode)
{
    if (!m_launch.hidden)
        return;
    if (onOtherThread(this)) {
        QMetaObject::invokeMethod(this, [this, exitCode] { scheduleHiddenTerminalExit(exitCode); }, Qt::QueuedConnection);
        return;
    }
    if (stepRunning) {
        exitPending = true;
        pendingExitCode = exitCode;
        return;
    }
    env.exitRequest(exitCode);
}

void FlashwrightController::requestImmediateExit(int exitCode)
{
    if (onOtherThread(this)) {
        QMetaObject::invokeMethod(this, [this, exitCode] { requestImmediateExit(exitCode); }, Qt::QueuedConnection);
        return;
    }
    env.exitRequest(exitCode);
}

void FlashwrightController::holdRun()
{
    if (onOtherThread(this)) {
        QMetaObject::invokeMethod(this, [this] { holdRun(); }, Qt::QueuedConnection);
        return;
    }
    runHeld = true;
}

void FlashwrightController::watchStep(const QFuture<void> &future)
{
    stepRunning = true;
    stepWatcher->setFuture(future);
}

void FlashwrightController::onStepFinished()
{
    stepRunning = false;
    if (exitPending) {
        exitPending = false;
        scheduleHiddenTerminalExit(pendingExitCode);
    }
}

void FlashwrightController::Printargv()
{
    QJsonObject payload{{QStringLiteral("pid"), QString::number(QCoreApplication::applicationPid())}};
    if (m_launch.dovrinMode) {
        payload.insert(QStringLiteral("command"), QStringLiteral("DovrinUpDate"));
        payload.insert(QStringLiteral("device"), m_launch.deviceName);
        payload.insert(QStringLiteral("usb_pid"), QString::number(m_launch.launchPid));
        payload.insert(QStringLiteral("usb_vid"), QString::number(m_launch.launchVid));
    }
    payload.insert(QStringLiteral("serial"), m_launch.serial);
    if (!m_launch.language.isEmpty())
        payload.insert(QStringLiteral("language"), m_launch.language);
    writeTerminalEvent(QStringLiteral("ready"), payload, false);
}
