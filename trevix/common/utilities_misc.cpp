// Random values, versions, system descriptions and a label helper.
#include "utilities.h"

#include <QAtomicInt>
#include <QFile>
#include <QLabel>
#include <QRandomGenerator>
#include <QSysInfo>

namespace {

// The numeric value of each dotted field: the first run of digits in it ("V3" reads as 3).
QList<qint64> versionFields(const QString &version)
{
    QList<qint64> fields;
    const QStringList parts = version.trimmed().split(QLatin1Char('.'));
    for (const QString &part : parts) {
        qsizetype start = 0;
        while (start < part.size() && !part.at(start).isDigit())
            ++start;
        qsizetype end = start;
        while (end < part.size() && part.at(end).isDigit())
            ++end;
        fields << part.mid(start, end - start).toLongLong();
    }
    return fields;
}

// Field by field from the left; a missing field counts as 0.
int compareVersions(const QString &a, const QString &b)
{
    const QList<qint64> left = versionFields(a);
    const QList<qint64> right = versionFields(b);
    for (qsizetype i = 0; i < qMax(left.size(), right.size()); ++i) {
        const qint64 l = i < left.size() ? left.at(i) : 0;
        const qint64 r = i < right.size() ? right.at(i) : 0;
        if (l != r)
            return l < r ? -1 : 1;
    }
    return 0;
}

QString readTrimmed(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    return QString::fromUtf8(file.readAll()).trimmed();
}

} // namespace

QString Utilities::getRandomString(uint length, bool upperCase, bool lowerCase)
{
    // The pools are part of the format of generated ids; some digits stand twice on purpose.
    static const QString both = QStringLiteral("ABCDabcd0123EFGHefgh4567IJKLijkl8901MNOPmnop2345QRSTqrst6789UVWXuvwx0123YZyz45");
    static const QString upper = QStringLiteral("ABCD0123EFGH4567IJKL8901MNOP2345QRST6789UVWX0123YZ45");
    static const QString lower = QStringLiteral("abcd0123efgh4567ijkl8901mnop2345qrst6789uvwx0123yz45");
    static const QString digits = QStringLiteral("0123456789");
    const QString &pool = upperCase ? (lowerCase ? both : upper) : (lowerCase ? lower : digits);

    QString result;
    result.reserve(length);
    for (uint i = 0; i < length; ++i)
        result += pool.at(QRandomGenerator::global()->bounded(quint32(pool.size())));
    return result;
}

quint16 Utilities::getsARandomServerPort()
{
    while (true) {
        const int port = getRandomString(5, false, false).toInt();
        if (port >= 1024 && port <= 65535)
            return quint16(port);
    }
}

bool Utilities::isVersionInRange(const QString &version, const QString &lower, const QString &upper,
                                 bool lowerInclusive, bool upperInclusive)
{
    const int low = compareVersions(version, lower);
    const int high = compareVersions(version, upper);
    return (lowerInclusive ? low >= 0 : low > 0) && (upperInclusive ? high <= 0 : high < 0);
}

bool Utilities::haveNewVersion(const QString &current, const QString &candidate)
{
    if (current.trimmed().isEmpty() || candidate.trimmed().isEmpty())
        return false;
    return compareVersions(current, candidate) < 0;
}

QString Utilities::getSoftwareVersion()
{
    return QStringLiteral("3.10.206.1103");
}

void Utilities::setSoftwareVersionRecord()
{
    static QAtomicInt written(0);
    if (written.testAndSetOrdered(0, 1))
        setSettingsValue(QStringLiteral("Record/SoftVersion"), getSoftwareVersion());
}

bool Utilities::softwareVersionDifferent(int fieldCount)
{
    const QStringList stored = settingsValue(QStringLiteral("Record/SoftVersion")).toString().split(QLatin1Char('.'));
    const QStringList running = getSoftwareVersion().split(QLatin1Char('.'));
    for (int i = 0; i < fieldCount; ++i) {
        const QString a = i < stored.size() ? stored.at(i) : QString();
        const QString b = i < running.size() ? running.at(i) : QString();
        if (a != b)
            return true;
    }
    return false;
}

QString Utilities::getSysInfo()
{
    return QStringLiteral("%1 %2").arg(QSysInfo::productType(), QSysInfo::productVersion());
}

QString Utilities::getChipInfo()
{
    QFile file(QStringLiteral("/proc/cpuinfo"));
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        for (const QString &line : lines) {
            // "model name" on x86, "Model" or "Hardware" on ARM boards.
            const QString key = line.section(QLatin1Char(':'), 0, 0).trimmed();
            if (key == QLatin1String("model name") || key == QLatin1String("Model") || key == QLatin1String("Hardware")) {
                const QString value = line.section(QLatin1Char(':'), 1).trimmed();
                if (!value.isEmpty())
                    return value;
            }
        }
    }
    return QStringLiteral("未知芯片类型");
}

QString Utilities::getMotherboardInfo()
{
    const QString vendor = readTrimmed(QStringLiteral("/sys/class/dmi/id/board_vendor"));
    const QString name = readTrimmed(QStringLiteral("/sys/class/dmi/id/board_name"));
    const QString board = (vendor + QLatin1Char(' ') + name).trimmed();
    return board.isEmpty() ? QStringLiteral("主板信息：获取超时（PowerShell命令执行失败）") : board;
}

bool Utilities::QLabelDisplaysTextAdaptively(QLabel *label)
{
    if (!label)
        return false;
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    policy.setHeightForWidth(label->sizePolicy().hasHeightForWidth());
    label->setSizePolicy(policy);
    label->setWordWrap(true);
    return true;
}
