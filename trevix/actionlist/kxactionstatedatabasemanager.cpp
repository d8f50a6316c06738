/*
 * Keeps two things in memory and in an SQLite file: which actions are hidden, per software and
 * device, and the plug-in order, per software. A load reads the database on first use, takes over
 * values from the older settings store if the database has none, and answers from the cache
 * afterwards. The cache methods only mark an entry dirty and start a timer; flush writes all dirty
 * entries in one transaction. The load, cache and flush methods share the caches without a lock,
 * so they belong on one thread; only the read-ahead of the order runs on another, and it touches
 * no member.
 */
#include "actionlist/kxactionstatedatabasemanager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <utility>

#include "common/utilities.h"
#include "kxlibrary/qtsqlite.h"

namespace {

const QString kVisibilityTable = QStringLiteral("action_visibility");
const QString kOrderTable = QStringLiteral("plugin_order");
const QString kActionStateGroup = QStringLiteral("ActionState");
const QString kLegacyOrderKey = QStringLiteral("PluginOrder");

// Released when the application object goes (it writes what is pending then), never by the
// exit handlers: by then the main thread's thread-local data (the settings path the database
// path is made from) and Qt's own statics are gone, and a flush there writes into freed memory.
KXActionStateDatabaseManager *&singleton()
{
    // Returned by reference, so that instance can fill the pointer and releaseInstance can clear
    // it.
    static KXActionStateDatabaseManager *manager = nullptr;
    return manager;
}

QString schemaText()
{
    // Every statement can be run again on an existing file, which lets both ensureSchema and the
    // read-ahead use this text. The order table's key is software and position, so a new order can
    // only be inserted once the old rows are gone.
    return QStringLiteral(
               "PRAGMA journal_mode=WAL;PRAGMA synchronous=NORMAL;CREATE TABLE IF NOT EXISTS %1 (software_uuid TEXT NOT "
               "NULL,device_uuid TEXT NOT NULL,plugin_key TEXT NOT NULL,action_key TEXT NOT NULL,hidden INTEGER NOT "
               "NULL,PRIMARY KEY (software_uuid, device_uuid, plugin_key, action_key));CREATE TABLE IF NOT EXISTS %2 "
               "(software_uuid TEXT NOT NULL,position INTEGER NOT NULL,plugin_key TEXT NOT NULL,PRIMARY KEY "
               "(software_uuid, position));")
        .arg(kVisibilityTable, kOrderTable);
}

QString legacyOrderGroup(const QString &softwareUuid)
{
    return QStringLiteral("Software/%1/ActionState").arg(softwareUuid);
}

// The legacy action-state groups of a device in the settings store: "<device>/ActionState"
// and "<device>/<group>/ActionState".
QStringList legacyActionStateGroups(const QString &deviceUuid)
{
    QStringList groups;
    // The keys are read as relative to the device's group. For device "D", "ActionState/p/a" gives
    // "D/ActionState" and "g/ActionState/p/a" gives "D/g/ActionState". Many keys share a group, so
    // each group is listed once.
    for (const QString &key : Utilities::settingsKeysIn(deviceUuid)) {
        const QStringList parts = key.split(QLatin1Char('/'));
        QString group;
        if (parts.size() >= 2 && parts.at(0) == kActionStateGroup)
            group = deviceUuid + QLatin1Char('/') + kActionStateGroup;
        else if (parts.size() >= 3 && parts.at(1) == kActionStateGroup)
            group = deviceUuid + QLatin1Char('/') + parts.at(0) + QLatin1Char('/') + kActionStateGroup;
        if (!group.isEmpty() && !groups.contains(group))
            groups.append(group);
    }
    return groups;
}

} // namespace

KXActionStateDatabaseManager *KXActionStateDatabaseManager::instance()
{
    static bool releaseRegistered = false;
    // The routine can be registered only once the application object exists. A call before that
    // still gets a manager, and a later call makes up for the registration.
    if (!releaseRegistered && QCoreApplication::instance()) {
        qAddPostRoutine(&KXActionStateDatabaseManager::releaseInstance);
        releaseRegistered = true;
    }
    KXActionStateDatabaseManager *&manager = singleton();
    if (!manager)
        manager = new KXActionStateDatabaseManager;
    return manager;
}

void KXActionStateDatabaseManager::releaseInstance()
{
    // The pointer is cleared before the destructor runs, so it never refers to a manager that is
    // being destroyed.
    delete std::exchange(singleton(), nullptr);
}

KXActionStateDatabaseManager::KXActionStateDatabaseManager(QObject *parent) : QObject(parent)
{
    m_flushTimer = new QTimer(this);
    m_flushTimer->setSingleShot(true);
    m_flushTimer->setInterval(flushIntervalMs);
    connect(m_flushTimer, &QTimer::timeout, this, &KXActionStateDatabaseManager::flush);
    // Writes pending changes while the application is still whole; the destructor's flush catches
    // what is cached after this signal.
    if (QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &KXActionStateDatabaseManager::flush);
}

KXActionStateDatabaseManager::~KXActionStateDatabaseManager()
{
    m_flushTimer->stop();
    flush();
}

QString KXActionStateDatabaseManager::databasePath()
{
    // The database lies beside the configuration file, so it follows that file to another folder.
    return QFileInfo(Utilities::getTrevixConfigFilePath()).absolutePath() + QStringLiteral("/ActionState.db");
}

// Runs the schema until it succeeds once and then only answers true, until a failed write in flush
// resets the flag.
bool KXActionStateDatabaseManager::ensureSchema()
{
    if (m_schemaReady)
        return true;
    // SQLite creates a missing file but not a missing folder.
    QDir().mkpath(QFileInfo(databasePath()).absolutePath());
    QtSQLite sql;
    m_schemaReady = sql.executeSqlCmdByCallback(databasePath().toUtf8().constData(), schemaText().toUtf8().constData());
    return m_schemaReady;
}

// False means the database could not be read; true with an empty map means it holds nothing for
// this pair. loadActionStates takes over old values only in the second case.
bool KXActionStateDatabaseManager::readActionStatesFromDatabase(const QString &softwareUuid, const QString &deviceUuid,
                                                                ActionStateMap &states)
{
    states.clear();
    if (!ensureSchema())
        return false;
    // The reader takes no bound values, so the rows are selected whole and matched here:
    // no value of ours ever becomes SQL text.
    QtSQLite sql;
    QStringList columns, cells;
    const QString query =
        QStringLiteral("SELECT software_uuid, device_uuid, plugin_key, action_key, hidden FROM %1;").arg(kVisibilityTable);
    if (!sql.selectByGetTable(databasePath().toUtf8().constData(), query.toUtf8().constData(), columns, cells))
        return false;
    // The cells come as one flat list, five to a row: ten cells are the rows starting at 0 and 5.
    // The bound skips an incomplete last row.
    for (int i = 0; i + 4 < cells.size(); i += 5) {
        if (cells.at(i) != softwareUuid || cells.at(i + 1) != deviceUuid)
            continue;
        // Any stored number other than 0 becomes 1, so maps read from here compare equal whatever
        // number was written.
        states[cells.at(i + 2)][cells.at(i + 3)] = cells.at(i + 4).toInt() != 0 ? 1 : 0;
    }
    return true;
}

namespace {

// Returns the rows of every software, two cells each. Sorting by position matters because the
// position itself is not returned: the sequence of the rows is the order.
bool selectOrderRows(const QString &path, QStringList &cells)
{
    QtSQLite sql;
    QStringList columns;
    const QString query =
        QStringLiteral("SELECT software_uuid, plugin_key FROM %1 ORDER BY software_uuid ASC, position ASC;").arg(kOrderTable);
    return sql.selectByGetTable(path.toUtf8().constData(), query.toUtf8().constData(), columns, cells);
}

} // namespace

KXActionStateDatabaseManager::OrderRead KXActionStateDatabaseManager::readOrderTable(const QString &path)
{
    // The schema and the query in one opening of the file.
    OrderRead result;
    // This runs on the worker thread, so it works from the path it is given and hands everything
    // back by value.
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString text =
        schemaText()
        + QStringLiteral("SELECT software_uuid, plugin_key FROM %1 ORDER BY software_uuid ASC, position ASC;").arg(kOrderTable);
    QStringList cells;
    QtSQLite sql;
    const bool ran = sql.executeSqlCmdByCallback(path.toUtf8().constData(), text.toUtf8().constData(),
                                                 [&cells](const QStringList &columns, const QStringList &values) {
                                                     // The pragmas answer with rows of their own.
                                                     if (columns.size() == 2 && columns.at(0) == QLatin1String("software_uuid"))
                                                         cells << values;
                                                     return true;
                                                 });
    result.schemaReady = ran;
    result.read = ran;
    result.cells = cells;
    return result;
}

void KXActionStateDatabaseManager::prefetchPluginOrder()
{
    // Does nothing while an earlier result is still waiting to be fetched, or once any order entry
    // is in the cache.
    if (m_orderPrefetch.valid() || !m_pluginOrderCache.isEmpty())
        return;
    // A thread of its own: the global pool may be busy with the scenes' manifests.
    m_orderPrefetch = std::async(std::launch::async, &KXActionStateDatabaseManager::readOrderTable, databasePath());
}

bool KXActionStateDatabaseManager::readPluginOrderFromDatabase(const QString &softwareUuid, QStringList &order)
{
    order.clear();
    QStringList cells;
    bool read = false;
    if (m_orderPrefetch.valid()) {
        // Only entries the cache holds are ever written, so the rows read ahead still hold
        // for an id the cache lacks.
        const OrderRead ahead = m_orderPrefetch.get();
        m_schemaReady = m_schemaReady || ahead.schemaReady;
        read = ahead.read;
        cells = ahead.cells;
    }
    // The direct query is the fallback both for no read-ahead and for one that failed.
    if (!read && (!ensureSchema() || !selectOrderRows(databasePath(), cells)))
        return false;
    for (int i = 0; i + 1 < cells.size(); i += 2) {
        if (cells.at(i) == softwareUuid)
            order.append(cells.at(i + 1));
    }
    return true;
}

bool KXActionStateDatabaseManager::hasLegacyActionState(const QString &deviceUuid)
{
    return !legacyActionStateGroups(deviceUuid).isEmpty();
}

// True once the removal is on disk.
bool KXActionStateDatabaseManager::removeLegacyActionState(const QString &deviceUuid)
{
    Utilities::updateSettingsValues(legacyActionStateGroups(deviceUuid), {});
    return Utilities::flushSettings();
}

QStringList KXActionStateDatabaseManager::readLegacyPluginOrder(const QString &softwareUuid)
{
    // A missing key gives an empty list, which loadPluginOrder treats as nothing to take over.
    return Utilities::settingsValue(legacyOrderGroup(softwareUuid) + QLatin1Char('/') + kLegacyOrderKey).toStringList();
}

bool KXActionStateDatabaseManager::removeLegacyPluginOrder(const QString &softwareUuid)
{
    Utilities::removeSettingsValue(legacyOrderGroup(softwareUuid) + QLatin1Char('/') + kLegacyOrderKey);
    return Utilities::flushSettings();
}

// The caller supplies the old states; they are used only if the database was read and had no rows
// for the pair. An empty id gives an empty map and leaves the cache alone.
ActionStateMap KXActionStateDatabaseManager::loadActionStates(const QString &softwareUuid, const QString &deviceUuid,
                                                              const ActionStateMap &legacyStates)
{
    if (softwareUuid.isEmpty() || deviceUuid.isEmpty())
        return {};
    // The lookup creates the entry if needed. If the read below fails it stays unloaded, so the
    // next call tries the database again instead of keeping an empty answer.
    ActionStateEntry &entry = m_actionStateCache[softwareUuid][deviceUuid];
    if (entry.loaded)
        return entry.states;
    ActionStateMap read;
    if (!readActionStatesFromDatabase(softwareUuid, deviceUuid, read))
        return {};
    entry.loaded = true;
    entry.states = read;
    if (!read.isEmpty()) {
        // The database wins over whatever the settings store still holds.
        if (hasLegacyActionState(deviceUuid))
            removeLegacyActionState(deviceUuid);
    } else if (!legacyStates.isEmpty()) {
        entry.states = legacyStates;
        entry.dirty = true;
        // The old values are removed only after the new ones are written. If the write fails, the
        // entry stays dirty for a later flush and the settings store still holds the values.
        if (flush())
            removeLegacyActionState(deviceUuid);
    }
    return m_actionStateCache[softwareUuid][deviceUuid].states;
}

void KXActionStateDatabaseManager::cacheActionStates(const QString &softwareUuid, const QString &deviceUuid,
                                                     const ActionStateMap &states)
{
    if (softwareUuid.isEmpty() || deviceUuid.isEmpty())
        return;
    ActionStateEntry &entry = m_actionStateCache[softwareUuid][deviceUuid];
    // The loaded flag has to be checked as well: a fresh entry holds an empty map, and saving an
    // empty map would otherwise look like no change and leave old rows in the database.
    if (entry.loaded && entry.states == states)
        return;
    entry.states = states;
    // From here on a load answers from memory, even if the database was never read for this pair.
    entry.loaded = true;
    entry.dirty = true;
    scheduleFlush();
}

// Works like loadActionStates, except that it fetches the old order from the settings store
// itself.
QStringList KXActionStateDatabaseManager::loadPluginOrder(const QString &softwareUuid)
{
    if (softwareUuid.isEmpty())
        return {};
    PluginOrderEntry &entry = m_pluginOrderCache[softwareUuid];
    if (entry.loaded)
        return entry.order;
    QStringList read;
    if (!readPluginOrderFromDatabase(softwareUuid, read))
        return {};
    entry.loaded = true;
    entry.order = read;
    const QStringList legacy = readLegacyPluginOrder(softwareUuid);
    if (!read.isEmpty()) {
        if (!legacy.isEmpty())
            removeLegacyPluginOrder(softwareUuid);
    } else if (!legacy.isEmpty()) {
        entry.order = legacy;
        entry.dirty = true;
        // As with the states, the old order goes only once its replacement is in the database.
        if (flush())
            removeLegacyPluginOrder(softwareUuid);
    }
    return m_pluginOrderCache[softwareUuid].order;
}

void KXActionStateDatabaseManager::cachePluginOrder(const QString &softwareUuid, const QStringList &order)
{
    if (softwareUuid.isEmpty())
        return;
    PluginOrderEntry &entry = m_pluginOrderCache[softwareUuid];
    if (entry.loaded && entry.order == order)
        return;
    entry.order = order;
    entry.loaded = true;
    entry.dirty = true;
    scheduleFlush();
}

void KXActionStateDatabaseManager::scheduleFlush()
{
    // Starting a running timer restarts it, so a burst of changes ends in one write,
    // flushIntervalMs after the last of them.
    m_flushTimer->start();
}

// Returns true if everything dirty was written or nothing was dirty. Called by the timer, at quit,
// by the destructor and directly when old values are taken over.
bool KXActionStateDatabaseManager::flush()
{
    if (!ensureSchema())
        return false;
    QList<QtSQLite::BoundStatement> batch;
    const QString deleteStates =
        QStringLiteral("DELETE FROM %1 WHERE software_uuid=? AND device_uuid=?;").arg(kVisibilityTable);
    const QString insertState = QStringLiteral("INSERT INTO %1 (software_uuid, device_uuid, plugin_key, action_key, "
                                               "hidden) VALUES (?,?,?,?,?);")
                                    .arg(kVisibilityTable);
    for (auto software = m_actionStateCache.cbegin(); software != m_actionStateCache.cend(); ++software) {
        for (auto device = software->cbegin(); device != software->cend(); ++device) {
            if (!device->dirty)
                continue;
            // An entry is replaced whole: its rows are deleted and the current ones inserted. Two
            // plug-ins with three actions and one make one delete and four inserts. An empty map
            // leaves just the delete, which clears the rows.
            batch.append({deleteStates, {software.key(), device.key()}});
            for (auto plugin = device->states.cbegin(); plugin != device->states.cend(); ++plugin) {
                for (auto action = plugin->cbegin(); action != plugin->cend(); ++action) {
                    batch.append({insertState,
                                  {software.key(), device.key(), plugin.key(), action.key(), action.value() != 0 ? 1 : 0}});
                }
            }
        }
    }
    const QString deleteOrder = QStringLiteral("DELETE FROM %1 WHERE software_uuid=?;").arg(kOrderTable);
    const QString insertOrder =
        QStringLiteral("INSERT INTO %1 (software_uuid, position, plugin_key) VALUES (?,?,?);").arg(kOrderTable);
    for (auto software = m_pluginOrderCache.cbegin(); software != m_pluginOrderCache.cend(); ++software) {
        if (!software->dirty)
            continue;
        batch.append({deleteOrder, {software.key()}});
        // The index becomes the position, so {"a", "b"} is stored as 0 and 1 and comes back in
        // that order.
        for (int i = 0; i < software->order.size(); ++i)
            batch.append({insertOrder, {software.key(), i, software->order.at(i)}});
    }
    if (batch.isEmpty()) {
        m_flushTimer->stop();
        return true;
    }
    QtSQLite sql;
    // One transaction for the whole batch, so a failure between a delete and its inserts does not
    // lose the rows that were there.
    if (!sql.executeBoundStatementsInTransaction(databasePath().toUtf8().constData(), batch)) {
        // The file may have gone since the schema was made (data reset, removed folder): the
        // next attempt makes the schema again before it writes.
        m_schemaReady = false;
        return false;
    }
    // The flags are cleared only after the write has succeeded. Every dirty entry was in the
    // batch, so clearing all of them drops no change.
    for (auto &devices : m_actionStateCache) {
        for (auto &entry : devices)
            entry.dirty = false;
    }
    for (auto &entry : m_pluginOrderCache)
        entry.dirty = false;
    // A direct call may come while the timer is still running; its work is done, so it need not
    // fire.
    m_flushTimer->stop();
    return true;
}
