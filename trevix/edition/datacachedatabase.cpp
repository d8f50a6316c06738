#include "datacachedatabase.h"

#include <QAtomicInteger>
#include <QDebug>
#include <QSqlError>
#include <QSqlRecord>

namespace {

QString nextConnectionName()
{
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("DataCache-%1").arg(counter.fetchAndAddRelaxed(1));
}

} // namespace

DataCacheDatabase::DataCacheDatabase(const QString &filePath)
    : m_connectionName(nextConnectionName())
{
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    database.setDatabaseName(filePath);
    m_open = database.open();
    if (!m_open)
        qWarning() << "DataCache.db: cannot open" << filePath << database.lastError().text();
}

DataCacheDatabase::~DataCacheDatabase()
{
    {
        QSqlDatabase database = QSqlDatabase::database(m_connectionName, false);
        database.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

QString DataCacheDatabase::quoteIdentifier(const QString &name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

bool DataCacheDatabase::exec(const QString &statement, const QVariantList &values)
{
    QList<QVariantList> ignored;
    return select(statement, values, ignored);
}

bool DataCacheDatabase::select(const QString &statement, const QVariantList &values, QList<QVariantList> &rows)
{
    rows.clear();
    if (!m_open)
        return false;
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    if (!query.prepare(statement)) {
        qWarning() << "DataCache.db:" << query.lastError().text() << "in" << statement;
        return false;
    }
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        qWarning() << "DataCache.db:" << query.lastError().text() << "in" << statement;
        return false;
    }
    while (query.next()) {
        QVariantList row;
        const int columns = query.record().count();
        for (int i = 0; i < columns; ++i)
            row.append(query.value(i));
        rows.append(row);
    }
    return true;
}

bool DataCacheDatabase::tableExists(const QString &table)
{
    QList<QVariantList> rows;
    return select(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?"), {table}, rows)
        && !rows.isEmpty();
}

bool DataCacheDatabase::hasColumn(const QString &table, const QString &column)
{
    QList<QVariantList> rows;
    if (!select(QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdentifier(table)), {}, rows))
        return false;
    for (const QVariantList &row : rows) {
        if (row.size() > 1 && row.at(1).toString() == column)
            return true;
    }
    return false;
}
