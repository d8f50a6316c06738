#pragma once

#include <QSqlDatabase>
#include <QString>

// One connection to config/DataCache.db for the length of one operation. Each connection
// has a name of its own (thread and counter), so operations on several threads never
// share one; the connection is closed and removed when the object goes away.
class DataCacheDatabase
{
public:
    DataCacheDatabase();
    ~DataCacheDatabase();
    DataCacheDatabase(const DataCacheDatabase &) = delete;
    DataCacheDatabase &operator=(const DataCacheDatabase &) = delete;

    bool isOpen() const { return m_database.isOpen(); }
    QSqlDatabase &database() { return m_database; }

    static QString filePath();
    // A table or column name as an SQL identifier: in double quotes, inner quotes doubled.
    static QString quoteIdentifier(const QString &name);

private:
    QString m_connectionName;
    QSqlDatabase m_database;
};
