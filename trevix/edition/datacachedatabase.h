#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

// One short-lived connection to DataCache.db (config folder): every operation opens its own,
// so no connection is shared between threads or kept between operations. Table names go in
// as quoted identifiers, values as bound parameters.
class DataCacheDatabase
{
public:
    explicit DataCacheDatabase(const QString &filePath);
    ~DataCacheDatabase();

    DataCacheDatabase(const DataCacheDatabase &) = delete;
    DataCacheDatabase &operator=(const DataCacheDatabase &) = delete;

    bool isOpen() const { return m_open; }

    // Runs one statement; false (and a warning in the log) when it fails.
    bool exec(const QString &statement, const QVariantList &values = {});
    // Runs a query and hands back its rows; false when it fails.
    bool select(const QString &statement, const QVariantList &values, QList<QVariantList> &rows);

    bool tableExists(const QString &table);
    bool hasColumn(const QString &table, const QString &column);

    static QString quoteIdentifier(const QString &name);

private:
    QString m_connectionName;
    bool m_open = false;
};
