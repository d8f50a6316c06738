#include "iap/iapupdate.h"

#include "iap/iapdialogreporter.h"
#include "iap/iapprotocol.h"
#include "iap/usbiaprun.h"

#include <QCloseEvent>
#include <QFutureWatcher>
#include <QPushButton>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

IAPUpDate::IAPUpDate(int productId, int vendorId, const QString &text, QWidget *parent, bringToForeground *mainWindow,
                     TextWindow *logWindow, DeviceAccess &access)
    : QWidget(parent)
    , m_mainWindow(mainWindow)
    , m_logWindow(logWindow)
    , m_access(access)
    , m_reporter(new IapDialogReporter, [](IapDialogReporter *reporter) { reporter->deleteLater(); })
{
    Q_UNUSED(text)
    qRegisterMetaType<TextWindow *>("TextWindow*");
    this->productId = productId;
    this->vendorId = vendorId;
    buildForm();
    // One hop from the worker to this thread, so the reports keep their order before the end.
    connect(m_reporter.get(), &IapDialogReporter::sigLog, this, &IAPUpDate::showLog, Qt::QueuedConnection);
    connect(m_reporter.get(), &IapDialogReporter::sigProgress, this, &IAPUpDate::showProgress, Qt::QueuedConnection);
    connect(m_reporter.get(), &IapDialogReporter::sigTitle, this, &IAPUpDate::showStateTitle, Qt::QueuedConnection);
}

IAPUpDate::~IAPUpDate() = default;

void IAPUpDate::setMainWindowHooks(const MainWindowHooks &hooks)
{
    m_hooks = hooks;
}

void IAPUpDate::setRunPause(std::function<void(int)> pause)
{
    m_pause = std::move(pause);
}

QStringList IAPUpDate::enumerateUsbDevices(int vendorId, int productId) const
{
    return Iap::enumerateUsbDevices(m_access, vendorId, productId);
}

QString IAPUpDate::translated(const QString &english, const QString &chinese) const
{
    return m_hooks.translate ? m_hooks.translate(english, chinese) : chinese;
}

bool IAPUpDate::startUsbIap(IAPArgs args)
{
    m_nativeIapRunning = true;
    IAPbtnStart_->setEnabled(false);
    emit sigAppendLog(m_logWindow, QStringLiteral("disable IAPbtnStart_"));
    if (m_hooks.setStateTitle)
        m_hooks.setStateTitle(translated(QStringLiteral("Current Status: Attempting to Upgrade..."), QStringLiteral("Upgrading")));

    m_reporter->burnStart = m_hooks.reportTerminalBurnStart;
    auto *watcher = new QFutureWatcher<bool>(this);
    connect(watcher, &QFutureWatcher<bool>::finished, this, [this, watcher] {
        const bool ok = watcher->result();
        watcher->deleteLater();
        onNativeIapFinished(ok);
    });
    // The worker holds its own copies: the arguments, the reporter and the pause.
    std::shared_ptr<IapDialogReporter> reporter = m_reporter;
    std::function<void(int)> pause = m_pause;
    DeviceAccess *access = &m_access;
    watcher->setFuture(QtConcurrent::run(QThreadPool::globalInstance(), [access, reporter, pause, args] {
        return UsbIapRun(*access, *reporter, pause).run(args);
    }));
    return true;
}

bool IAPUpDate::runUsbIap(IAPArgs args)
{
    return UsbIapRun(m_access, *m_reporter, m_pause).run(args);
}

void IAPUpDate::onNativeIapFinished(bool ok)
{
    m_nativeIapRunning = false;
    IAPbtnStart_->setEnabled(true);
    emit sigAppendLog(m_logWindow, QStringLiteral("enable IAPbtnStart_"));
    if (m_hooks.setStateTitle)
        m_hooks.setStateTitle(ok ? translated(QStringLiteral("Current Status: Upgrade Successful"), QStringLiteral("Complete"))
                                 : translated(QStringLiteral("Current Status: Upgrade Failed!"), QStringLiteral("Failed")));
    if (!m_hooks.hiddenMode && m_hooks.startCheckConnectTimer)
        m_hooks.startCheckConnectTimer();
    emit iapFinished(ok);
}

void IAPUpDate::appendNativeLog(const QString &text)
{
    QMetaObject::invokeMethod(this, [this, text] { showLog(text); }, Qt::QueuedConnection);
}

void IAPUpDate::setNativeProgress(int value)
{
    QMetaObject::invokeMethod(this, [this, value] { showProgress(value); }, Qt::QueuedConnection);
}

void IAPUpDate::setNativeStateTitle(const QString &english, const QString &chinese)
{
    QMetaObject::invokeMethod(this, [this, english, chinese] { showStateTitle(english, chinese); }, Qt::QueuedConnection);
}

void IAPUpDate::showLog(const QString &text)
{
    emit sigAppendLog(m_logWindow, text);
}

void IAPUpDate::showProgress(int value)
{
    if (m_hooks.setProgress)
        m_hooks.setProgress(value);
}

void IAPUpDate::showStateTitle(const QString &english, const QString &chinese)
{
    if (m_hooks.setStateTitle)
        m_hooks.setStateTitle(translated(english, chinese));
}

