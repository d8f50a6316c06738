/*
 * Keeps the edition's list of devices in a data cache table named by its SoftwareUUID, one row
 * holding a name and a serial number. Reading the list also maintains it: an empty table is filled
 * from the configured devices, the current device is added, and rows the edition does not support
 * are deleted. The functions that read or change rows take one process-wide mutex before they open
 * their own connection; isSoftwareRunning only looks and takes no lock.
 * getDeviceUUIDandSerialNumber turns the list into model keys once per process.
 */
#include "kxcoreconfiguration.h"

#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "common/datacachedatabase.h"
#include "edition/datacachequeries.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>

namespace {

// The name and serial number together identify a row. Only currentDevice fills displayName;
// readRows leaves it empty.
struct DisplayDevice
{
    QString name;
    QString serialNumber;
    QString displayName; // of the model, without the serial-number suffix
};

// Rows made without a serial number hold NULL or ""; both mean "no serial number".
const QString kSameSerial = QStringLiteral("COALESCE(\"serialNumber\", '') = ?");

// Empty when the configuration has no SoftwareUUID; prepareTable and isSoftwareRunning both refuse
// an empty name.
QString editionTable()
{
    return KXCoreConfiguration::getSoftwareUUID();
}

// Fail is for removing and changing: without a table there is no row to touch, so none is created.
enum class Missing { Create, Fail };

// Makes the edition's table ready: created when missing (readers and writers), with the
// serial-number column added to tables of earlier versions.
bool prepareTable(QSqlDatabase &database, const QString &table, Missing missing = Missing::Create)
{
    if (!database.isOpen() || table.isEmpty())
        return false;
    // Has to come before CREATE TABLE, which would make the missing table and hide that it was
    // missing.
    if (missing == Missing::Fail && !DataCacheQueries::tableExists(database, table))
        return false;
    // A table name cannot be bound as a parameter, so it is quoted into the statement text.
    const QString quoted = DataCacheDatabase::quoteIdentifier(table);
    if (!DataCacheQueries::exec(database, QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (\"Device\" TEXT, \"serialNumber\" TEXT)").arg(quoted)))
        return false;
    // CREATE TABLE IF NOT EXISTS leaves the columns of an existing table alone, so the column is
    // added separately. Rows already there get NULL in it.
    if (!DataCacheQueries::hasColumn(database, table, QStringLiteral("serialNumber"))
        && !DataCacheQueries::exec(database, QStringLiteral("ALTER TABLE %1 ADD COLUMN \"serialNumber\" TEXT").arg(quoted)))
        return false;
    return true;
}

// Gives the rows in rowid order, the order they were added, with NULL serial numbers read as "".
// On failure the caller's list is left as it was.
bool readRows(QSqlDatabase &database, const QString &table, QList<DisplayDevice> &devices)
{
    QList<QVariantList> rows;
    if (!DataCacheQueries::select(database, QStringLiteral("SELECT \"Device\", COALESCE(\"serialNumber\", '') FROM %1 ORDER BY rowid")
                             .arg(DataCacheDatabase::quoteIdentifier(table)),
                         {}, rows))
        return false;
    devices.clear();
    for (const QVariantList &row : rows)
        devices.append({row.value(0).toString(), row.value(1).toString(), QString()});
    return true;
}

// A null QString would bind as NULL, which equals nothing in SQL.
QString serialValue(const QString &serialNumber)
{
    return serialNumber.isNull() ? QStringLiteral("") : serialNumber;
}

// The table has no unique constraint, so a caller that must not store a pair twice checks
// containsRow first.
bool insertRow(QSqlDatabase &database, const QString &table, const QString &name, const QString &serialNumber)
{
    return DataCacheQueries::exec(database, QStringLiteral("INSERT INTO %1 (\"Device\", \"serialNumber\") VALUES (?, ?)")
                             .arg(DataCacheDatabase::quoteIdentifier(table)),
                         {name, serialValue(serialNumber)});
}

bool deleteRow(QSqlDatabase &database, const QString &table, const QString &name, const QString &serialNumber)
{
    return DataCacheQueries::exec(database, QStringLiteral("DELETE FROM %1 WHERE \"Device\" = ? AND %2")
                             .arg(DataCacheDatabase::quoteIdentifier(table), kSameSerial),
                         {name, serialValue(serialNumber)});
}

bool containsRow(const QList<DisplayDevice> &devices, const QString &name, const QString &serialNumber)
{
    for (const DisplayDevice &device : devices) {
        if (device.name == name && device.serialNumber == serialNumber)
            return true;
    }
    return false;
}

// The suffix goes before the check: "Model X_C3D4" is tested as "Model X".
bool isSupportedRow(const QString &name)
{
    return KXCoreConfiguration::isSupportThisDevice(KXCoreConfiguration::extractName(name));
}

// The current device as the list names it: its display name, "_" and the last four
// characters of its serial number when it has one.
DisplayDevice currentDevice()
{
    const QString model = Utilities::getCurrentDevice();
    const QString serialNumber = Utilities::getCurrentSerialNumber();
    const QString displayName = KXCoreConfiguration::getDeviceInfoName(model);
    // A model without a display name gives an empty device, which getDisplayDeviceList takes as
    // nothing to add.
    if (displayName.isEmpty())
        return {};
    // Model "Model X" with serial number "A1B2C3D4" becomes "Model X_C3D4". The full serial number
    // is stored beside it, so two devices with the same last four characters stay separate rows.
    const QString name = serialNumber.isEmpty() ? displayName : displayName + QLatin1Char('_') + serialNumber.right(4);
    return {name, serialNumber, displayName};
}

// Serialises the read-modify-write sequences of this process on the table.
QMutex &tableMutex()
{
    static QMutex mutex;
    return mutex;
}

} // namespace

QString KXCoreConfiguration::getDataCacheFilePath()
{
    return DataCacheDatabase::filePath();
}

QList<QStringList> KXCoreConfiguration::getDisplayDeviceList()
{
    // Held to the end, so no other thread changes the table between the reads and the writes based
    // on them. The mutex is not recursive: nothing called from here may lock it again.
    QMutexLocker lock(&tableMutex());
    const QString table = editionTable();
    DataCacheDatabase connection;
    QSqlDatabase &database = connection.database();
    QList<DisplayDevice> devices;
    // Failure gives an empty outer list, while success gives two inner lists, even if both are
    // empty. getDeviceUUIDandSerialNumber tells the two apart by the size.
    if (!prepareTable(database, table) || !readRows(database, table, devices))
        return {};

    // Filled whenever the table is empty, so removing the last row brings the configured devices
    // back at the next call. The rows are read again to list what was really stored.
    if (devices.isEmpty()) {
        for (const QString &name : getSupportDevice())
            insertRow(database, table, name, QString());
        if (!readRows(database, table, devices))
            return {};
    }
    const DisplayDevice current = currentDevice();
    // Support is checked with the display name without suffix, the form the configured list uses.
    if (!current.name.isEmpty() && !containsRow(devices, current.name, current.serialNumber)
        && isSupportThisDevice(current.displayName)) {
        // Listed only once stored, so the result does not show a device the table lacks.
        if (insertRow(database, table, current.name, current.serialNumber))
            devices.append(current);
    }

    QStringList names;
    QStringList serialNumbers;
    for (const DisplayDevice &device : devices) {
        if (!isSupportedRow(device.name)) {
            // The result is not checked: a row that cannot be deleted is still left out of the
            // answer and is tried again next time.
            deleteRow(database, table, device.name, device.serialNumber);
            continue;
        }
        names.append(device.name);
        serialNumbers.append(device.serialNumber);
    }
    // The lists run in parallel: entry i of the second is the serial number of entry i of the
    // first, "" when it has none.
    return {names, serialNumbers};
}

void KXCoreConfiguration::updateDisplayDeviceList(const QString &name, const QString &serialNumber)
{
    QMutexLocker lock(&tableMutex());
    const QString table = editionTable();
    DataCacheDatabase connection;
    QSqlDatabase &database = connection.database();
    QList<DisplayDevice> devices;
    // The order matters: without a successful read a duplicate could not be ruled out, so nothing
    // is inserted.
    if (prepareTable(database, table) && readRows(database, table, devices) && !containsRow(devices, name, serialNumber))
        insertRow(database, table, name, serialNumber);
}

bool KXCoreConfiguration::removeDisplayDevice(const QString &name, const QString &serialNumber)
{
    QMutexLocker lock(&tableMutex());
    const QString table = editionTable();
    // Without the database file there is nothing to remove, so no connection is opened.
    if (!QFile::exists(getDataCacheFilePath()))
        return false;
    DataCacheDatabase connection;
    QSqlDatabase &database = connection.database();
    return prepareTable(database, table, Missing::Fail) && deleteRow(database, table, name, serialNumber);
}

bool KXCoreConfiguration::changeDisplayDevice(const QString &oldName, const QString &oldSerialNumber,
                                              const QString &newName, const QString &newSerialNumber)
{
    QMutexLocker lock(&tableMutex());
    const QString table = editionTable();
    if (!QFile::exists(getDataCacheFilePath()))
        return false;
    DataCacheDatabase connection;
    QSqlDatabase &database = connection.database();
    // The values are bound in placeholder order, the new pair before the old one. Updating in
    // place keeps the rowid, and with it the device's position in the list.
    return prepareTable(database, table, Missing::Fail)
        && DataCacheQueries::exec(database, QStringLiteral("UPDATE %1 SET \"Device\" = ?, \"serialNumber\" = ? WHERE \"Device\" = ? AND %2")
                             .arg(DataCacheDatabase::quoteIdentifier(table), kSameSerial),
                         {newName, serialValue(newSerialNumber), oldName, serialValue(oldSerialNumber)});
}

// Judged by the table alone, not by any process: true once the edition's table exists, which
// getDisplayDeviceList and updateDisplayDeviceList bring about.
bool KXCoreConfiguration::isSoftwareRunning()
{
    const QString table = editionTable();
    if (table.isEmpty() || !QFile::exists(getDataCacheFilePath()))
        return false;
    DataCacheDatabase connection;
    QSqlDatabase &database = connection.database();
    return database.isOpen() && DataCacheQueries::tableExists(database, table);
}

QList<QPair<QString, QString>> KXCoreConfiguration::getDeviceUUIDandSerialNumber()
{
    // Plug-ins get the same list for the whole run.
    static const QList<QPair<QString, QString>> devices = [] {
        // Runs at the first call only, so later changes to the table do not reach this list, and
        // an empty first result stays empty.
        QList<QPair<QString, QString>> pairs;
        const QList<QStringList> list = getDisplayDeviceList();
        if (list.size() < 2)
            return pairs;
        for (int i = 0; i < list.at(0).size() && i < list.at(1).size(); ++i) {
            // "Model X_C3D4" is looked up as "Model X"; a name without a model key is left out
            // together with its serial number.
            const QString model = getDeviceByDeviceInfoName(extractName(list.at(0).at(i)));
            if (!model.isEmpty())
                pairs.append({model, list.at(1).at(i)});
        }
        return pairs;
    }();
    return devices;
}
