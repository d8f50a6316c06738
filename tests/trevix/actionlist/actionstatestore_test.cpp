// The action-state store on a real ActionState.db beside a real settings store.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QProcess>
#include <QSettings>
#include <QTimer>

#include <gtest/gtest.h>

#include "actionlist/kxactionstatedatabasemanager.h"
#include "common/utilities.h"
#include "kxlibrary/qtsqlite.h"
#include "testenvironment.h"

namespace {

const QString kSoftware = QStringLiteral("Quenby");
const QString kDevice = QStringLiteral("Trevix[VelkorV2]");

QStringList cells(const QString &query)
{
    QtSQLite sqlite;
    QStringList columns, values;
    sqlite.selectByGetTable(KXActionStateDatabaseManager::databasePath().toUtf8(), query.toUtf8(), columns, values);
    return values;
}

int visibilityRows()
{
    const QStringList counted = cells(QStringLiteral("SELECT COUNT(*) FROM action_visibility;"));
    return counted.isEmpty() ? -1 : counted.first().toInt();
}

void fireFlushTimer(KXActionStateDatabaseManager &store)
{
    ASSERT_TRUE(store.flushTimer()->isActive());
    QMetaObject::invokeMethod(store.flushTimer(), "timeout");
}

class ActionStateStore : public ::testing::Test
{
protected:
    void SetUp() override { QDir().mkpath(Utilities::getTrevixConfigPath()); }
    void TearDown() override
    {
        QFile::setPermissions(Utilities::getTrevixConfigPath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
};

TEST_F(ActionStateStore, KeysWithApostrophesSurviveAWriteAndAFreshRead)
{
    const ActionStateMap states{{QStringLiteral("o'brien.doVideva"),
                                 {{QStringLiteral("it's'; DROP TABLE action_visibility; --"), 1},
                                  {QStringLiteral("plain"), 0}}}};
    {
        KXActionStateDatabaseManager store;
        store.cacheActionStates(QStringLiteral("Soft'ware"), kDevice, states);
        ASSERT_TRUE(store.flush());
    }
    KXActionStateDatabaseManager reread;
    EXPECT_EQ(reread.loadActionStates(QStringLiteral("Soft'ware"), kDevice, {}), states);
    EXPECT_TRUE(reread.loadActionStates(kSoftware, kDevice, {}).isEmpty()) << "another software id has its own rows";
}

TEST_F(ActionStateStore, ABurstOfChangesIsWrittenOnceWhenTheTimerFires)
{
    KXActionStateDatabaseManager store;
    EXPECT_EQ(store.flushTimer()->interval(), 750);
    EXPECT_TRUE(store.flushTimer()->isSingleShot());
    for (int hidden = 0; hidden < 3; ++hidden)
        store.cacheActionStates(kSoftware, kDevice, {{QStringLiteral("p.doVideva"), {{QStringLiteral("a"), hidden % 2}}}});
    store.cachePluginOrder(kSoftware, {QStringLiteral("Plugin:p.doVideva")});
    EXPECT_TRUE(store.flushTimer()->isActive());
    EXPECT_FALSE(QFile::exists(KXActionStateDatabaseManager::databasePath())) << "nothing written before the timer";

    fireFlushTimer(store);
    EXPECT_FALSE(store.flushTimer()->isActive());
    EXPECT_EQ(cells(QStringLiteral("SELECT plugin_key, action_key, hidden FROM action_visibility;")),
              (QStringList{QStringLiteral("p.doVideva"), QStringLiteral("a"), QStringLiteral("0")}));
    EXPECT_EQ(cells(QStringLiteral("SELECT position, plugin_key FROM plugin_order;")),
              (QStringList{QStringLiteral("0"), QStringLiteral("Plugin:p.doVideva")}));
    const QStringList mode = cells(QStringLiteral("PRAGMA journal_mode;"));
    ASSERT_FALSE(mode.isEmpty());
    EXPECT_EQ(mode.first(), QStringLiteral("wal"));

    // The same map again is no change: no timer, nothing dirty.
    store.cacheActionStates(kSoftware, kDevice, {{QStringLiteral("p.doVideva"), {{QStringLiteral("a"), 0}}}});
    EXPECT_FALSE(store.flushTimer()->isActive());
    EXPECT_TRUE(store.flush());
}

// The database cannot be written: a read-only config folder, or (where the tests run with
// rights that ignore permissions) a folder standing where the file should be.
void makeDatabaseUnwritable()
{
    const QString config = Utilities::getTrevixConfigPath();
    const QString path = KXActionStateDatabaseManager::databasePath();
    QFile::setPermissions(config, QFile::ReadOwner | QFile::ExeOwner);
    if (!QFileInfo(config).isWritable())
        return;
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(path + suffix);
    QDir().mkpath(path);
}

void makeDatabaseWritable()
{
    const QString config = Utilities::getTrevixConfigPath();
    QFile::setPermissions(config, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir().rmdir(KXActionStateDatabaseManager::databasePath());
}

TEST_F(ActionStateStore, AFlushThatCannotWriteKeepsEveryChangePending)
{
    KXActionStateDatabaseManager store;
    ASSERT_TRUE(store.loadPluginOrder(kSoftware).isEmpty()); // the schema exists now
    makeDatabaseUnwritable();
    const ActionStateMap states{{QStringLiteral("p.doVideva"), {{QStringLiteral("a"), 1}}}};
    store.cacheActionStates(kSoftware, kDevice, states);
    store.cachePluginOrder(kSoftware, {QStringLiteral("Plugin:p.doVideva")});
    EXPECT_FALSE(store.flush());
    EXPECT_TRUE(store.flushTimer()->isActive()) << "a failed flush leaves the timer as it was";
    EXPECT_EQ(store.loadActionStates(kSoftware, kDevice, {}), states) << "the cache still serves the change";

    makeDatabaseWritable();
    EXPECT_TRUE(store.flush()) << "the next flush writes the same entries in full";
    KXActionStateDatabaseManager reread;
    EXPECT_EQ(reread.loadActionStates(kSoftware, kDevice, {}), states);
    EXPECT_EQ(reread.loadPluginOrder(kSoftware), QStringList{QStringLiteral("Plugin:p.doVideva")});
}

// The list reads the order ahead on a thread of its own; what it gets is what was stored, for
// its software id and, read from the file, for any other; on a fresh file the read ahead
// makes the schema the next write uses.
TEST_F(ActionStateStore, AnOrderReadAheadIsTheStoredOne)
{
    QFile::remove(KXActionStateDatabaseManager::databasePath());
    const QStringList ours{QStringLiteral("Category:Audio"), QStringLiteral("Plugin:b.doVideva"), QStringLiteral("Icon:c")};
    {
        KXActionStateDatabaseManager fresh;
        fresh.prefetchPluginOrder();
        EXPECT_TRUE(fresh.loadPluginOrder(kSoftware).isEmpty());
        EXPECT_TRUE(QFileInfo::exists(KXActionStateDatabaseManager::databasePath()));
        fresh.cachePluginOrder(kSoftware, ours);
        fresh.cachePluginOrder(QStringLiteral("Other"), {QStringLiteral("Display:x")});
        ASSERT_TRUE(fresh.flush());
    }
    KXActionStateDatabaseManager store;
    store.prefetchPluginOrder();
    store.prefetchPluginOrder(); // one read under way is enough
    EXPECT_EQ(store.loadPluginOrder(kSoftware), ours);
    EXPECT_EQ(store.loadPluginOrder(QStringLiteral("Other")), QStringList{QStringLiteral("Display:x")});
    EXPECT_TRUE(store.loadPluginOrder(QStringLiteral("None")).isEmpty());
}

TEST_F(ActionStateStore, AnEmptyMapRemovesTheDevicesRowsAndAShorterOrderReplacesALongerOne)
{
    KXActionStateDatabaseManager store;
    store.cacheActionStates(kSoftware, kDevice, {{QStringLiteral("p.doVideva"), {{QStringLiteral("a"), 1}}}});
    store.cacheActionStates(kSoftware, QStringLiteral("Jorsk"), {{QStringLiteral("p.doVideva"), {{QStringLiteral("b"), 1}}}});
    store.cachePluginOrder(kSoftware, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    ASSERT_TRUE(store.flush());
    store.cacheActionStates(kSoftware, kDevice, {});
    store.cachePluginOrder(kSoftware, {QStringLiteral("C"), QStringLiteral("A")});
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(cells(QStringLiteral("SELECT device_uuid FROM action_visibility;")), QStringList{QStringLiteral("Jorsk")});
    EXPECT_EQ(cells(QStringLiteral("SELECT position, plugin_key FROM plugin_order ORDER BY position;")),
              (QStringList{QStringLiteral("0"), QStringLiteral("C"), QStringLiteral("1"), QStringLiteral("A")}));
    EXPECT_TRUE(store.loadActionStates(QString(), kDevice, {}).isEmpty());
    store.cacheActionStates(kSoftware, QString(), {{QStringLiteral("x"), {{QStringLiteral("y"), 1}}}});
    EXPECT_FALSE(store.flushTimer()->isActive()) << "an empty device key is ignored";
}

// A settings store written the way the older versions left it.
void writeLegacyStore()
{
    Utilities::flushSettings(); // the file is written in the background
    QSettings legacy(Utilities::getTrevixConfigFilePath(), QSettings::IniFormat);
    legacy.setValue(kDevice + QStringLiteral("/en/ActionState/p.doVideva/Show Time"), 1);
    legacy.setValue(kDevice + QStringLiteral("/ActionState/q.doVideva/x"), 1);
    legacy.setValue(kDevice + QStringLiteral("/Brightness"), 70);
    legacy.setValue(QStringLiteral("Software/Quenby/ActionState/PluginOrder"),
                    QStringList{QStringLiteral("Plugin:q.doVideva"), QStringLiteral("Category:Tools")});
    legacy.sync();
}

TEST_F(ActionStateStore, LegacyStateMovesIntoTheDatabaseAndLeavesTheSettingsStore)
{
    writeLegacyStore();
    const ActionStateMap legacy{{QStringLiteral("p.doVideva"), {{QStringLiteral("p.show"), 1}}}};
    {
        KXActionStateDatabaseManager store;
        EXPECT_EQ(store.loadActionStates(kSoftware, kDevice, legacy), legacy);
        EXPECT_EQ(store.loadPluginOrder(kSoftware),
                  (QStringList{QStringLiteral("Plugin:q.doVideva"), QStringLiteral("Category:Tools")}));
    }
    Utilities::flushSettings(); // the file is written in the background
    QSettings after(Utilities::getTrevixConfigFilePath(), QSettings::IniFormat);
    EXPECT_FALSE(after.contains(kDevice + QStringLiteral("/en/ActionState/p.doVideva/Show Time")));
    EXPECT_FALSE(after.contains(kDevice + QStringLiteral("/ActionState/q.doVideva/x")));
    EXPECT_FALSE(after.contains(QStringLiteral("Software/Quenby/ActionState/PluginOrder")));
    EXPECT_EQ(after.value(kDevice + QStringLiteral("/Brightness")).toInt(), 70) << "other settings stay";
    EXPECT_EQ(visibilityRows(), 1);

    // Once the database holds rows, legacy state found later is dropped, not adopted.
    writeLegacyStore();
    KXActionStateDatabaseManager second;
    EXPECT_EQ(second.loadActionStates(kSoftware, kDevice, {{QStringLiteral("z"), {{QStringLiteral("z"), 1}}}}), legacy);
    Utilities::flushSettings(); // the file is written in the background
    QSettings cleaned(Utilities::getTrevixConfigFilePath(), QSettings::IniFormat);
    EXPECT_FALSE(cleaned.contains(kDevice + QStringLiteral("/ActionState/q.doVideva/x")));
}

TEST_F(ActionStateStore, AFailedMigrationKeepsTheLegacyStateForTheNextStart)
{
    writeLegacyStore();
    const QString config = Utilities::getTrevixConfigPath();
    // A folder where the database file should be makes every database operation fail.
    ASSERT_TRUE(QDir().mkpath(KXActionStateDatabaseManager::databasePath()));
    KXActionStateDatabaseManager store;
    EXPECT_TRUE(store.loadActionStates(kSoftware, kDevice, {{QStringLiteral("p"), {{QStringLiteral("a"), 1}}}}).isEmpty());
    EXPECT_TRUE(store.loadPluginOrder(kSoftware).isEmpty());
    Utilities::flushSettings(); // the file is written in the background
    QSettings after(Utilities::getTrevixConfigFilePath(), QSettings::IniFormat);
    EXPECT_TRUE(after.contains(QStringLiteral("Software/Quenby/ActionState/PluginOrder")));
    EXPECT_TRUE(after.contains(kDevice + QStringLiteral("/ActionState/q.doVideva/x")));
    Q_UNUSED(config);
}

TEST_F(ActionStateStore, TheDestructorWritesWhatIsStillPending)
{
    {
        KXActionStateDatabaseManager store;
        store.cachePluginOrder(kSoftware, {QStringLiteral("Display:x")});
        EXPECT_TRUE(store.flushTimer()->isActive());
    }
    EXPECT_EQ(cells(QStringLiteral("SELECT plugin_key FROM plugin_order;")), QStringList{QStringLiteral("Display:x")});
}

// The store of the program lives until the application object goes and writes what is pending
// then: in the exit handlers, after the main thread's thread-local data and Qt's statics are
// gone, its write used freed memory and corrupted the heap at exit. The helper is
// tests/helpers/trevix_actionstate_helper: it changes the order, lets its application object
// go and prints what the database holds before its exit handlers run.
TEST_F(ActionStateStore, WhatIsPendingIsWrittenWhenTheApplicationObjectGoes)
{
    QProcess child;
    child.start(TestEnvironment::binaryDir() + QStringLiteral("/tests/helpers/trevix_actionstate_helper"),
                {QStringLiteral("Display:exit")});
    ASSERT_TRUE(child.waitForFinished(30000)) << child.errorString().toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << child.readAllStandardError().toStdString();
    EXPECT_EQ(child.exitCode(), 0);
    EXPECT_EQ(QString::fromLocal8Bit(child.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
              QStringList{QStringLiteral("Display:exit")});
    EXPECT_EQ(cells(QStringLiteral("SELECT plugin_key FROM plugin_order;")), QStringList{QStringLiteral("Display:exit")});
}

} // namespace
