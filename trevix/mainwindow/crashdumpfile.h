#pragma once

#include <QHash>
#include <QString>

// Reads the header of a dump written by CrashHandler: "name: value" lines up to the
// backtrace. A file that is not one of our dumps reads as invalid.
class CrashDumpFile
{
public:
    static CrashDumpFile read(const QString &path);

    bool isValid() const { return m_valid; }
    QString value(const QString &name) const { return m_fields.value(name); }
    int signalNumber() const { return m_fields.value(QStringLiteral("signal")).toInt(); }
    QString logFileName() const { return m_fields.value(QStringLiteral("logFileName")); }
    int logFileIndex() const;

private:
    bool m_valid = false;
    QHash<QString, QString> m_fields;
};
