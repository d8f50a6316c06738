#include "desktoplauncher.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>
#include <QThread>

#include "desktopentry.h"

namespace {

QMutex &handlerMutex()
{
    static QMutex mutex;
    return mutex;
}

DesktopLauncher::UrlHandler &urlHandler()
{
    static DesktopLauncher::UrlHandler handler;
    return handler;
}

DesktopLauncher::ProgramStarter &programStarter()
{
    static DesktopLauncher::ProgramStarter starter;
    return starter;
}

} // namespace

bool DesktopLauncher::openUrl(const QUrl &url)
{
    UrlHandler handler;
    {
        QMutexLocker lock(&handlerMutex());
        handler = urlHandler();
    }
    if (!url.isValid())
        return false;
    return handler ? handler(url) : QDesktopServices::openUrl(url);
}

bool DesktopLauncher::startDetached(const QString &program, const QStringList &arguments)
{
    ProgramStarter starter;
    {
        QMutexLocker lock(&handlerMutex());
        starter = programStarter();
    }
    if (program.isEmpty())
        return false;
    return starter ? starter(program, arguments) : QProcess::startDetached(program, arguments);
}

bool DesktopLauncher::launchApplication(const QString &path, const QStringList &arguments)
{
    const QFileInfo file(path);
    if (file.isFile() && file.suffix() == QLatin1String("desktop")) {
        const DesktopEntry entry(path);
        const QStringList command = entry.commandLine();
        if (command.isEmpty())
            return false;
        return startDetached(command.first(), command.mid(1) + arguments);
    }
    if (file.isFile() && file.isExecutable())
        return startDetached(file.absoluteFilePath(), arguments);
    return false;
}

void DesktopLauncher::setUrlHandler(UrlHandler handler)
{
    QMutexLocker lock(&handlerMutex());
    urlHandler() = std::move(handler);
}

void DesktopLauncher::setProgramStarter(ProgramStarter starter)
{
    QMutexLocker lock(&handlerMutex());
    programStarter() = std::move(starter);
}

void DesktopLauncher::runDetached(std::function<void()> work)
{
    QThread *thread = QThread::create(std::move(work));
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}
