#include "datacachequeries.h"

#include "common/datacachedatabase.h"

#include <QDebug>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

bool DataCacheQueries::exec(QSqlDatabase &database, const QString &statement, const QVariantList &values)
{
    QList<QVariantList> ignored;
    return select(database, statement, values, ignored);
}

bool DataCacheQueries::select(QSqlDatabase &database, const QString &statement, const QVariantList &values,
                              QList<QVariantList> &rows)
{
    rows.clear();
    if (!database.isOpen())
        return false;
    QSqlQuery query(database);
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

bool DataCacheQueries::tableExists(QSqlDatabase &database, const QString &table)
{
    QList<QVariantList> rows;
    return select(database, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?"), {table}, rows)
        && !rows.isEmpty();
}

bool DataCacheQueries::hasColumn(QSqlDatabase &database, const QString &table, const QString &column)
{
    QList<QVariantList> rows;
    if (!select(database, QStringLiteral("PRAGMA table_info(%1)").arg(DataCacheDatabase::quoteIdentifier(table)), {}, rows))
        return false;
    for (const QVariantList &row : rows) {
        if (row.size() > 1 && row.at(1).toString() == column)
            return true;
    }
    return false;
}
