#include "deviceaccess/hidrawportlocator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

QString readLine(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(file.readLine()).trimmed();
}

}

HidrawPortLocator::HidrawPortLocator(const QString &sysfsRoot)
    : m_sysfsRoot(sysfsRoot)
{
}

static QString hidrawNode(const QString &hidPath)
{
    static const QRegularExpression node(QStringLiteral("^/dev/(hidraw[0-9]+)$"));
    return node.match(hidPath).captured(1);
}

QByteArray HidrawPortLocator::reportDescriptor(const QString &hidPath) const
{
    const QString node = hidrawNode(hidPath);
    if (node.isEmpty())
        return QByteArray();
    QFile file(m_sysfsRoot + QStringLiteral("/class/hidraw/") + node + QStringLiteral("/device/report_descriptor"));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.read(4096);
}

QString HidrawPortLocator::portPath(const QString &hidPath) const
{
    const QString node = hidrawNode(hidPath);
    if (node.isEmpty())
        return QString();
    QString dir = QFileInfo(m_sysfsRoot + QStringLiteral("/class/hidraw/") + node + QStringLiteral("/device"))
                      .canonicalFilePath();
    static const QRegularExpression devpath(QStringLiteral("^[0-9]+(\\.[0-9]+)*$"));
    const QString root = QFileInfo(m_sysfsRoot).canonicalFilePath();
    while (!dir.isEmpty() && dir.startsWith(root) && dir != root) {
        const QString bus = readLine(dir + QStringLiteral("/busnum"));
        const QString ports = readLine(dir + QStringLiteral("/devpath"));
        if (!bus.isEmpty() && !ports.isEmpty()) {
            bool ok = false;
            const int busNumber = bus.toInt(&ok);
            // devpath "0" is a root hub: no USB port of its own.
            if (!ok || !devpath.match(ports).hasMatch() || ports == QLatin1String("0"))
                return QString();
            return QStringLiteral("%1:%2").arg(busNumber).arg(ports);
        }
        dir = QFileInfo(dir).path();
    }
    return QString();
}
