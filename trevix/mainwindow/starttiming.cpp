#include "mainwindow/starttiming.h"

#include <QFile>
#include <QtDebug>

#include <ctime>
#include <unistd.h>

namespace {

// The process's start in CLOCK_BOOTTIME milliseconds (field 22 of /proc/self/stat, in ticks).
double processStartMs()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // The command name may hold spaces: the fields count from its closing parenthesis.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 20)
        return -1;
    return fields.at(19).toDouble() * 1000.0 / double(::sysconf(_SC_CLK_TCK));
}

double bootTimeMs()
{
    timespec now{};
    ::clock_gettime(CLOCK_BOOTTIME, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

} // namespace

double StartTiming::sinceProcessStart()
{
    static const double start = processStartMs();
    return start < 0 ? 0 : bootTimeMs() - start;
}

void StartTiming::mark(const char *step)
{
    qInfo().noquote() << QStringLiteral("Start timing: %1 %2 ms").arg(QLatin1String(step)).arg(sinceProcessStart(), 0, 'f', 0);
}
