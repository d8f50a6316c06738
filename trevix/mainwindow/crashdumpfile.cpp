/*
 * Parses the header of a crash dump into name/value pairs; a file counts as valid only if its
 * first line matches and a "signal" field is found.
 */
#include "crashdumpfile.h"

#include <QFile>

CrashDumpFile CrashDumpFile::read(const QString &path)
{
    CrashDumpFile dump;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return dump;
    if (file.readLine(64).trimmed() != "TREVIX-CRASH-DUMP 1")
        return dump;
    // The header is small; the memory map after it can be long and is not needed here.
    for (int i = 0; i < 64 && !file.atEnd(); ++i) {
        const QString line = QString::fromUtf8(file.readLine(4096)).trimmed();
        if (line == QLatin1String("backtrace:"))
            break;
        const int colon = line.indexOf(QLatin1Char(':'));
        if (colon > 0)
            dump.m_fields.insert(line.left(colon), line.mid(colon + 1).trimmed());
    }
    dump.m_valid = dump.m_fields.contains(QStringLiteral("signal"));
    return dump;
}

int CrashDumpFile::logFileIndex() const
{
    bool ok = false;
    const int index = m_fields.value(QStringLiteral("logFileIndex")).toInt(&ok);
    // A missing, non-numeric or below-1 index gives 1: "3" stays 3, "0" and "abc" become 1.
    return ok && index >= 1 ? index : 1;
}
