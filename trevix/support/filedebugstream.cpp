#include "support/filedebugstream.h"

#include "common/utilities.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QSysInfo>

#include <array>

namespace {

QMutex &stampMutex()
{
    static QMutex mutex;
    return mutex;
}

QString &runStamp()
{
    static QString stamp;
    return stamp;
}

QString currentRunStamp()
{
    QMutexLocker lock(&stampMutex());
    if (runStamp().isEmpty())
        runStamp() = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-hh-mm-ss"));
    return runStamp();
}

struct Column
{
    const char *header;
    int width;
};

constexpr std::array<Column, 9> kColumns{{{"index", 5},
                                          {"VID", 8},
                                          {"PID", 8},
                                          {"SerialNumber", 20},
                                          {"UsagePage", 10},
                                          {"Usage", 8},
                                          {"Product", 30},
                                          {"Interface", 10},
                                          {"Manufacturer", 15}}};

QString hexId(const QJsonObject &device, const char *key)
{
    return QStringLiteral("  0x%1").arg(device.value(QLatin1String(key)).toInt(), 4, 16, QLatin1Char('0'));
}

QString number(const QJsonObject &device, const char *key) { return QString::number(device.value(QLatin1String(key)).toInt()); }

QString text(const QJsonObject &device, const char *key, int width)
{
    return device.value(QLatin1String(key)).toString().left(width);
}

} // namespace

FileDebugStream::FileDebugStream()
{
    const QString folder = reportFolder();
    if (!QDir(folder).exists())
        QDir().mkpath(folder);
    file.setFileName(reportFilePath());
    if (file.open(QIODevice::Append | QIODevice::Text)) {
        stream.setDevice(&file);
        stream.setEncoding(QStringConverter::Utf8);
    }
}

FileDebugStream::~FileDebugStream()
{
    QMutexLocker lock(&mutex);
    if (file.isOpen() && !nothingWritten) {
        stream << "\n";
        stream.flush();
    }
    if (file.isOpen())
        file.close();
}

FileDebugStream &FileDebugStream::operator<<(const QString &text)
{
    QMutexLocker lock(&mutex);
    if (file.isOpen()) {
        stream << text;
        stream.flush();
        nothingWritten = false;
    }
    return *this;
}

FileDebugStream &FileDebugStream::operator<<(const char *text) { return *this << QString::fromUtf8(text); }

FileDebugStream &FileDebugStream::operator<<(qint64 value) { return *this << QString::number(value); }

void FileDebugStream::setRunStamp(const QString &stamp)
{
    QMutexLocker lock(&stampMutex());
    runStamp() = stamp;
}

QString FileDebugStream::reportFolder()
{
    return QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                                    + QStringLiteral("/InspectionReport/"));
}

QString FileDebugStream::reportFilePath()
{
    return reportFolder() + QStringLiteral("InspectionReport-%1.txt").arg(currentRunStamp());
}

FileDebugStream fileDebug() { return FileDebugStream(); }

QString InspectionReport::row(const QStringList &values)
{
    // QString::arg with several strings replaces every marker in one pass, so a product
    // or serial string that itself holds "%3" is written as it stands.
    QStringList cells;
    for (std::size_t i = 0; i < kColumns.size(); ++i)
        cells << values.value(int(i)).rightJustified(kColumns[i].width, QLatin1Char(' '));
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
        .arg(cells.at(0), cells.at(1), cells.at(2), cells.at(3), cells.at(4), cells.at(5), cells.at(6), cells.at(7),
             cells.at(8));
}

QString InspectionReport::headerRow()
{
    QStringList headers;
    for (const Column &column : kColumns)
        headers << QString::fromLatin1(column.header);
    return row(headers);
}

QString InspectionReport::separatorRow()
{
    QStringList runs;
    for (const Column &column : kColumns)
        runs << QString(column.width, QLatin1Char('-'));
    return row(runs);
}

QString InspectionReport::dataRow(int index, const QJsonObject &device)
{
    return row({QString::number(index), hexId(device, "VID"), hexId(device, "PID"), text(device, "SerialNumber", 20),
                number(device, "UsagePage"), number(device, "Usage"), text(device, "ProductString", 30),
                number(device, "InterfaceNumber"), text(device, "ManufacturerString", 15)});
}

void InspectionReport::write(const std::function<QList<QJsonObject>()> &enumerate)
{
    fileDebug() << Utilities::getSysInfo();
    fileDebug() << QSysInfo::kernelVersion();
    fileDebug() << " ";
    fileDebug() << Utilities::getMotherboardInfo();
    fileDebug() << " ";
    fileDebug() << Utilities::getChipInfo();
    fileDebug() << " ";
    QElapsedTimer elapsed;
    elapsed.start();
    fileDebug() << "Connect to devices...";
    const QList<QJsonObject> devices = enumerate ? enumerate() : QList<QJsonObject>();
    fileDebug() << "Devices number:" << qint64(devices.size());
    fileDebug() << "Elapsed time:" << qint64(elapsed.elapsed()) << "ms";
    fileDebug() << " ";
    fileDebug() << headerRow();
    fileDebug() << separatorRow();
    for (int i = 0; i < devices.size(); ++i)
        fileDebug() << dataRow(i, devices.at(i));
}
