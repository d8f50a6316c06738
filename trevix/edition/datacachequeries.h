#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

class QSqlDatabase;

// Statements on an open DataCache.db connection (common/datacachedatabase.h). Values are
// always bound parameters; table names are passed through DataCacheDatabase::quoteIdentifier
// by the callers.
namespace DataCacheQueries {

// Runs one statement; false (and a warning in the log) when it fails.
bool exec(QSqlDatabase &database, const QString &statement, const QVariantList &values = {});
// Runs a query and hands back its rows; false when it fails.
bool select(QSqlDatabase &database, const QString &statement, const QVariantList &values, QList<QVariantList> &rows);

bool tableExists(QSqlDatabase &database, const QString &table);
bool hasColumn(QSqlDatabase &database, const QString &table, const QString &column);

} // namespace DataCacheQueries
