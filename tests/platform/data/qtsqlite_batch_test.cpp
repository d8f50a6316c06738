// A list of bound statements runs in one transaction: all rows or none.
#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

#include "kxlibrary/qtsqlite.h"
#include "testenvironment.h"

namespace {

// Both tests create table t with a plain CREATE TABLE, which fails if the table exists, so they
// need a home that holds no batch.db from an earlier test.
QByteArray databaseFile()
{
    return (TestEnvironment::currentHome() + QStringLiteral("/batch.db")).toUtf8();
}

// The cells come back as one flat list, row after row with k before v, so two rows give four
// strings. ORDER BY makes that list independent of the order of insertion.
QStringList rows(const QByteArray &path)
{
    QtSQLite sqlite;
    QStringList columns, cells;
    sqlite.selectByGetTable(path, "SELECT k, v FROM t ORDER BY k;", columns, cells);
    return cells;
}

TEST(QtSQLiteBatch, BindsValuesVerbatimAndCommitsTheWholeList)
{
    const QByteArray db = databaseFile();
    QtSQLite sqlite;
    ASSERT_TRUE(sqlite.executeSqlCmdBySetup(db, "CREATE TABLE t (k TEXT PRIMARY KEY, v INTEGER);"));
    // Pasted into the SQL text, the first quote would end the literal; as a bound value it is only
    // a key.
    const QString awkward = QStringLiteral("it's'; DROP TABLE t; --");
    ASSERT_TRUE(sqlite.executeBoundStatementsInTransaction(
        db, {{QStringLiteral("INSERT INTO t (k, v) VALUES (?, ?);"), {awkward, 1}},
             {QStringLiteral("INSERT INTO t (k, v) VALUES (?, ?);"), {QStringLiteral("b"), 2}}}))
        << qPrintable(sqlite.lastError());
    // The default collation compares bytes, so "b" comes before "it's" although it was inserted
    // second.
    EXPECT_EQ(rows(db), (QStringList{QStringLiteral("b"), QStringLiteral("2"), awkward, QStringLiteral("1")}));
}

TEST(QtSQLiteBatch, AFailingStatementLeavesNothingOfTheBatch)
{
    const QByteArray db = databaseFile();
    QtSQLite sqlite;
    ASSERT_TRUE(sqlite.executeSqlCmdBySetup(db, "CREATE TABLE t (k TEXT PRIMARY KEY, v INTEGER);"));
    ASSERT_TRUE(sqlite.executeBoundStatement(db, "INSERT INTO t (k, v) VALUES (?, ?);", {QStringLiteral("kept"), 0}));

    // Each batch begins with a DELETE, so the row kept/0 can survive only if that DELETE is undone
    // or never run.
    const QList<QList<QtSQLite::BoundStatement>> failing{
        // a duplicate key after a good row
        {{QStringLiteral("DELETE FROM t;"), {}},
         {QStringLiteral("INSERT INTO t (k, v) VALUES (?, ?);"), {QStringLiteral("x"), 1}},
         {QStringLiteral("INSERT INTO t (k, v) VALUES (?, ?);"), {QStringLiteral("x"), 2}}},
        // too few values
        {{QStringLiteral("DELETE FROM t;"), {}}, {QStringLiteral("INSERT INTO t (k, v) VALUES (?, ?);"), {1}}},
        // two statements in one entry
        {{QStringLiteral("DELETE FROM t; DELETE FROM t;"), {}}},
        // a statement that does not parse
        {{QStringLiteral("DELETE FROM t;"), {}}, {QStringLiteral("NOT SQL"), {}}},
    };
    // One object runs the four batches in turn, so a failure must also leave it fit for the next
    // call.
    for (const auto &batch : failing) {
        EXPECT_FALSE(sqlite.executeBoundStatementsInTransaction(db, batch));
        EXPECT_FALSE(sqlite.lastError().isEmpty());
        EXPECT_EQ(rows(db), (QStringList{QStringLiteral("kept"), QStringLiteral("0")}));
    }
    // The database is not left locked by a failed batch.
    EXPECT_TRUE(sqlite.executeBoundStatementsInTransaction(db, {{QStringLiteral("DELETE FROM t;"), {}}}));
    EXPECT_TRUE(rows(db).isEmpty());
}

} // namespace
