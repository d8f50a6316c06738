// Hidden-mode status lines: the run state and the writing of every line.
#include "bringtoforeground.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QThread>

#include "widgets/customcombobox.h"

namespace {

bool onOtherThread(const QObject *object)
{
    return QThread::currentThread() != object->thread();
}

} // namespace

void bringToForeground::writeTerminalEvent(const QString &type, const QJsonObject &payload, bool onlyWhileActive)
{
    QMutexLocker locker(&terminalMutex);
    if (!hidden || (onlyWhileActive && !terminalActive))
        return;
    env.statusOutput(StatusLine::format(type, payload));
}

QString bringToForeground::terminalDeviceDisplayName() const
{
    if (deviceSelector && !selectedDeviceKey.isEmpty() && !deviceSelector->currentText().isEmpty())
        return deviceSelector->currentText();
    const QString name = selectedProfile.name.isEmpty() ? deviceName : selectedProfile.name;
    return name == QLatin1String("QARNVarnokPro") ? QStringLiteral("VarnokPro") : name;
}

void bringToForeground::beginTerminalUpgrade()
{
    const QString device = terminalDeviceDisplayName();
    const QString mode = writeTypeBox ? writeTypeBox->currentText() : QString();
    {
        QMutexLocker locker(&terminalMutex);
        if (!hidden)
            return;
        terminalActive = true;
        terminalFinished = false;
        lastDownloadProgress = -1;
        reportedStages.clear();
        exitPending = false;
        terminalDevice = device;
    }
    QJsonObject payload{{QStringLiteral("device"), device}, {QStringLiteral("mode"), mode}};
    if (!serial.isEmpty())
        payload.insert(QStringLiteral("serial"), serial);
    writeTerminalEvent(QStringLiteral("start"), payload, false);
}

void bringToForeground::reportTerminalStage(const QString &stage, const QJsonObject &payload)
{
    if (!hidden)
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
    if (!serial.isEmpty())
        line.insert(QStringLiteral("serial"), serial);
    writeTerminalEvent(stage, line, true);
}

void bringToForeground::reportTerminalBurnStart()
{
    reportTerminalStage(QStringLiteral("BurnFimwareStart"), QJsonObject());
}

void bringToForeground::finishTerminalFirmwarePullFailure(const QString &code, const QString &message)
{
    reportTerminalStage(QStringLiteral("PullFimwareError"), QJsonObject{{QStringLiteral("success"), false},
                                                                       {QStringLiteral("code"), code},
                                                                       {QStringLiteral("message"), message}});
    finishTerminalUpgrade(false, code, message);
}

void bringToForeground::finishTerminalUpgrade(bool success, const QString &code, const QString &message)
{
    if (onOtherThread(this)) {
        QMetaObject::invokeMethod(this, [this, success, code, message] { finishTerminalUpgrade(success, code, message); },
                                  Qt::BlockingQueuedConnection);
        return;
    }
    QString device;
    {
        QMutexLocker locker(&terminalMutex);
        if (!hidden || !terminalActive || terminalFinished)
            return;
        terminalActive = false;
        terminalFinished = true;
        device = terminalDevice;
    }
    QJsonObject payload{{QStringLiteral("success"), success},
                        {QStringLiteral("code"), code},
                        {QStringLiteral("device"), device}};
    if (!serial.isEmpty())
        payload.insert(QStringLiteral("serial"), serial);
    if (!message.isEmpty())
        payload.insert(QStringLiteral("message"), message);
    writeTerminalEvent(QStringLiteral("result"), payload, false);
}

void bringToForeground::scheduleHiddenTerminalExit(int exitCode)
{
    if (!hidden)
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

void bringToForeground::requestImmediateExit(int exitCode)
{
    if (onOtherThread(this)) {
        QMetaObject::invokeMethod(this, [this, exitCode] { requestImmediateExit(exitCode); }, Qt::QueuedConnection);
        return;
    }
    env.exitRequest(exitCode);
}

void bringToForeground::holdRun()
{
    if (onOtherThread(this)) {
        QMetaObject::invokeMethod(this, [this] { holdRun(); }, Qt::QueuedConnection);
        return;
    }
    runHeld = true;
}

void bringToForeground::watchStep(const QFuture<void> &future)
{
    stepRunning = true;
    stepWatcher->setFuture(future);
}

void bringToForeground::onStepFinished()
{
    stepRunning = false;
    if (exitPending) {
        exitPending = false;
        scheduleHiddenTerminalExit(pendingExitCode);
    }
}

void bringToForeground::Printargv()
{
    QJsonObject payload{{QStringLiteral("pid"), QString::number(QCoreApplication::applicationPid())}};
    if (dovrinMode) {
        payload.insert(QStringLiteral("command"), QStringLiteral("DovrinUpDate"));
        payload.insert(QStringLiteral("device"), deviceName);
        payload.insert(QStringLiteral("usb_pid"), QString::number(launchPid));
        payload.insert(QStringLiteral("usb_vid"), QString::number(launchVid));
    }
    if (!serial.isEmpty())
        payload.insert(QStringLiteral("serial"), serial);
    if (!language.isEmpty())
        payload.insert(QStringLiteral("language"), language);
    writeTerminalEvent(QStringLiteral("ready"), payload, false);
}
