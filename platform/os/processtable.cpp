#include "os/processtable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace {

QString readSmallFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLocal8Bit(file.read(64 * 1024));
}

QStringList candidateNames(const QString &application)
{
    QString name = application.trimmed();
    while (name.endsWith(QLatin1Char('/')))
        name.chop(1);
    QStringList names;
    if (name.isEmpty())
        return names;
    QString base = QFileInfo(name).fileName();
    if (base.endsWith(QLatin1String(".app"), Qt::CaseInsensitive))
        base.chop(4);
    names << base;
    if (base.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        names << base.left(base.size() - 4);
    static const QRegularExpression reverseDns(QStringLiteral("^[A-Za-z0-9-]+(\\.[A-Za-z0-9_-]+){2,}$"));
    if (!name.contains(QLatin1Char('/')) && reverseDns.match(name).hasMatch()) {
        const QStringList parts = name.split(QLatin1Char('.'));
        for (int i = 1; i < parts.size(); ++i)
            names << parts.at(i);
    }
    names.removeDuplicates();
    return names;
}

} // namespace

ProcessInfo ProcessTable::process(qint64 pid)
{
    ProcessInfo info;
    const QString dir = QStringLiteral("/proc/%1").arg(pid);
    info.name = readSmallFile(dir + QStringLiteral("/comm")).trimmed();
    if (info.name.isEmpty() && !QFileInfo::exists(dir))
        return info;
    info.pid = pid;
    info.executable = QFile::symLinkTarget(dir + QStringLiteral("/exe"));
    // A replaced binary shows as "path (deleted)"; the program is still the same one.
    if (info.executable.endsWith(QLatin1String(" (deleted)")))
        info.executable.chop(10);
    const QString cmdline = readSmallFile(dir + QStringLiteral("/cmdline"));
    info.argv0 = cmdline.section(QChar(0), 0, 0);
    return info;
}

QList<ProcessInfo> ProcessTable::snapshot()
{
    QList<ProcessInfo> processes;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        if (!numeric)
            continue;
        ProcessInfo info = process(pid);
        if (info.pid)
            processes.append(info);
    }
    return processes;
}

bool ProcessTable::matches(const QString &application, const ProcessInfo &process)
{
    if (application.trimmed().isEmpty())
        return false;
    if (application.startsWith(QLatin1Char('/')) && !process.executable.isEmpty()
        && QFileInfo(application).canonicalFilePath() == QFileInfo(process.executable).canonicalFilePath())
        return true;
    const QStringList names = candidateNames(application);
    const QString exeName = QFileInfo(process.executable).fileName();
    const QString argvName = QFileInfo(process.argv0).fileName();
    for (const QString &name : names) {
        if (name.isEmpty())
            continue;
        if (name.compare(exeName, Qt::CaseInsensitive) == 0 || name.compare(argvName, Qt::CaseInsensitive) == 0
            || name.compare(process.name, Qt::CaseInsensitive) == 0)
            return true;
        // The kernel cuts short names at 15 characters.
        if (process.name.size() == 15 && name.startsWith(process.name, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

bool ProcessTable::isRunning(const QString &application, const QList<ProcessInfo> &processes)
{
    for (const ProcessInfo &process : processes) {
        if (matches(application, process))
            return true;
    }
    return false;
}
