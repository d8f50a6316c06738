#include "splashscreenlauncher.h"

#include "edition/kxcoreconfiguration.h"

#include <QCoreApplication>
#include <QDir>

QString SplashScreenLauncher::programPath()
{
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + QStringLiteral("/SplashScreen"));
}

QStringList SplashScreenLauncher::arguments()
{
    const bool hideNames = KXCoreConfiguration::getSoftwareUUID().startsWith(QLatin1String("Hestrand"));
    return {
        KXCoreConfiguration::getSplashImage_Mac(),
        KXCoreConfiguration::getSplashDrawTextEnableFlags() ? QStringLiteral("1") : QStringLiteral("0"),
        hideNames ? QString() : KXCoreConfiguration::getSoftwareName(),
        hideNames ? QString() : QStringLiteral("Version: ") + QStringLiteral(TREVIX_SOFTWARE_VERSION),
        KXCoreConfiguration::getSplashCentreText(),
        QString(),
    };
}

bool SplashScreenLauncher::start(const QStringList &arguments, int waitMs)
{
    stop();
    m_process = new QProcess;
    m_process->setWorkingDirectory(QCoreApplication::applicationDirPath());
    m_process->setProgram(programPath());
    m_process->setArguments(arguments);
    m_process->start(QIODevice::ReadWrite);
    return m_process->waitForStarted(waitMs);
}

SplashScreenLauncher::~SplashScreenLauncher()
{
    if (!m_process)
        return;
    m_process->close();
    delete m_process.data();
}

void SplashScreenLauncher::stop()
{
    QProcess *process = m_process.data();
    m_process = nullptr;
    if (!process)
        return;
    if (process->state() == QProcess::NotRunning) {
        delete process;
        return;
    }
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    process->kill();
}
