// The display order of a device's scenes, one table per model key in DataCache.db.
#include "utilities.h"

#include <QSet>
#include <QSqlQuery>
#include <QVariant>

#include "datacachedatabase.h"

namespace {

bool ensureTable(QSqlDatabase &database, const QString &table)
{
    QSqlQuery query(database);
    return query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (Profile TEXT)")
                          .arg(DataCacheDatabase::quoteIdentifier(table)));
}

bool insertNames(QSqlDatabase &database, const QString &table, const QList<QString> &names)
{
    QSqlQuery query(database);
    if (!query.prepare(QStringLiteral("INSERT INTO %1 (Profile) VALUES (?)").arg(DataCacheDatabase::quoteIdentifier(table))))
        return false;
    for (const QString &name : names) {
        query.addBindValue(name);
        if (!query.exec())
            return false;
    }
    return true;
}

// Replaces every row in one transaction, so a failure leaves the old order.
bool replaceNames(QSqlDatabase &database, const QString &table, const QList<QString> &names)
{
    if (!ensureTable(database, table) || !database.transaction())
        return false;
    QSqlQuery clear(database);
    if (!clear.exec(QStringLiteral("DELETE FROM %1").arg(DataCacheDatabase::quoteIdentifier(table)))
        || !insertNames(database, table, names)) {
        database.rollback();
        return false;
    }
    return database.commit();
}

bool runOnTable(const QString &table, const QString &statement, const QVariantList &values)
{
    DataCacheDatabase cache;
    if (!cache.isOpen() || !ensureTable(cache.database(), table))
        return false;
    QSqlQuery query(cache.database());
    if (!query.prepare(statement.arg(DataCacheDatabase::quoteIdentifier(table))))
        return false;
    for (const QVariant &value : values)
        query.addBindValue(value);
    return query.exec();
}

} // namespace

QString Utilities::displayProfileTableName(const QString &edition, const QString &model)
{
    // The edition's own table (its device list) carries the edition id; a model key equal to
    // it must not meet that table.
    return model == edition ? model + QStringLiteral("Device") : model;
}

QList<QString> Utilities::getDisplayProfileList(const QString &edition, const QString &model, const QList<QString> &names)
{
    const QString table = displayProfileTableName(edition, model);
    DataCacheDatabase cache;
    QList<QString> stored;
    if (cache.isOpen()) {
        QSqlQuery query(cache.database());
        query.setForwardOnly(true);
        if (query.exec(QStringLiteral("SELECT Profile FROM %1 ORDER BY rowid").arg(DataCacheDatabase::quoteIdentifier(table)))) {
            // A set for the duplicates: searching the list made a long order quadratic.
            QSet<QString> seen;
            while (query.next()) {
                const QVariant value = query.value(0);
                if (value.isNull())
                    continue;
                const QString name = value.toString();
                if (!seen.contains(name)) {
                    seen.insert(name);
                    stored << name;
                }
            }
        }
    }
    if (!stored.isEmpty())
        return stored;
    if (cache.isOpen())
        replaceNames(cache.database(), table, names);
    return names;
}

bool Utilities::updateDisplayProfileList(const QString &edition, const QString &model, const QList<QString> &names)
{
    DataCacheDatabase cache;
    return cache.isOpen() && replaceNames(cache.database(), displayProfileTableName(edition, model), names);
}

bool Utilities::insertDisplayProfileItem(const QString &edition, const QString &model, const QString &name)
{
    return runOnTable(displayProfileTableName(edition, model), QStringLiteral("INSERT INTO %1 (Profile) VALUES (?)"), {name});
}

bool Utilities::deleteDisplayProfileItem(const QString &edition, const QString &model, const QString &name)
{
    return runOnTable(displayProfileTableName(edition, model), QStringLiteral("DELETE FROM %1 WHERE Profile = ?"), {name});
}

bool Utilities::updateDisplayProfileItem(const QString &edition, const QString &model, const QString &oldName,
                                         const QString &newName)
{
    return runOnTable(displayProfileTableName(edition, model), QStringLiteral("UPDATE %1 SET Profile = ? WHERE Profile = ?"),
                      {newName, oldName});
}
