#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <future>

#include "actionlist/actionstatemap.h"

class QTimer;

// The action list's persisted choices: which actions the user hid (per software id and device
// model key) and the order of the list's top-level rows (per software id), kept in
// ActionState.db beside the settings store. Changes are cached at once and written together,
// in one transaction, 750 ms after the last change, at quit, when the application object goes
// and on flush(). The older layout in the settings store is migrated once and removed only
// after the copy was written.
//
// GUI thread only. Every database operation opens the file anew; values are bound, never
// spliced into the SQL text.
class KXActionStateDatabaseManager : public QObject
{
    Q_OBJECT
public:
    static KXActionStateDatabaseManager *instance();
    // Flushes and deletes the singleton; the next instance() makes a new one (a second run in
    // one process, as the tests do). Called when the application object goes.
    static void releaseInstance();

    explicit KXActionStateDatabaseManager(QObject *parent = nullptr);
    ~KXActionStateDatabaseManager() override;

    ActionStateMap loadActionStates(const QString &softwareUuid, const QString &deviceUuid,
                                    const ActionStateMap &legacyStates);
    void cacheActionStates(const QString &softwareUuid, const QString &deviceUuid, const ActionStateMap &states);
    QStringList loadPluginOrder(const QString &softwareUuid);
    // Makes the schema and reads the stored plug-in order on a thread of its own, so the
    // list that asks for the order later (loadPluginOrder) finds it read instead of waiting
    // for the file. Nothing happens when a read is under way or the order was loaded.
    void prefetchPluginOrder();
    void cachePluginOrder(const QString &softwareUuid, const QStringList &order);
    // Writes every changed entry; true when nothing was pending or the write succeeded. On
    // failure every pending change stays pending for the next flush.
    bool flush();
    void scheduleFlush();

    // The single-shot timer that joins bursts of changes (750 ms).
    QTimer *flushTimer() const { return m_flushTimer; }
    static QString databasePath();

    static constexpr int flushIntervalMs = 750;

private:
    struct ActionStateEntry
    {
        ActionStateMap states;
        bool loaded = false;
        bool dirty = false;
    };
    struct PluginOrderEntry
    {
        QStringList order;
        bool loaded = false;
        bool dirty = false;
    };

    // What the prefetch thread read: the order table's software ids and order keys, row
    // after row in position order.
    struct OrderRead
    {
        bool schemaReady = false;
        bool read = false;
        QStringList cells;
    };
    static OrderRead readOrderTable(const QString &path);

    bool ensureSchema();
    bool readActionStatesFromDatabase(const QString &softwareUuid, const QString &deviceUuid, ActionStateMap &states);
    bool readPluginOrderFromDatabase(const QString &softwareUuid, QStringList &order);
    static bool hasLegacyActionState(const QString &deviceUuid);
    static bool removeLegacyActionState(const QString &deviceUuid);
    static QStringList readLegacyPluginOrder(const QString &softwareUuid);
    static bool removeLegacyPluginOrder(const QString &softwareUuid);

    bool m_schemaReady = false;
    std::future<OrderRead> m_orderPrefetch;
    QTimer *m_flushTimer = nullptr;
    QHash<QString, QHash<QString, ActionStateEntry>> m_actionStateCache;
    QHash<QString, PluginOrderEntry> m_pluginOrderCache;
};
