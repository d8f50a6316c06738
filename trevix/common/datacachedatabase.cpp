#include "datacachedatabase.h"

#include <QAtomicInteger>
#include <QDir>
#include <QThread>

#include "utilities.h"

namespace {

QString newConnectionName()
{
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("DataCache-%1-%2")
        .arg(quintptr(QThread::currentThreadId()))
        .arg(counter.fetchAndAddRelaxed(1));
}

} // namespace

DataCacheDatabase::DataCacheDatabase()
    : m_connectionName(newConnectionName())
{
    QDir().mkpath(Utilities::getTrevixConfigPath());
    m_database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    m_database.setDatabaseName(filePath());
    m_database.open();
}

DataCacheDatabase::~DataCacheDatabase()
{
    m_database.close();
    m_database = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

QString DataCacheDatabase::filePath()
{
    return QDir(Utilities::getTrevixConfigPath()).filePath(QStringLiteral("DataCache.db"));
}

QString DataCacheDatabase::quoteIdentifier(const QString &name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}
