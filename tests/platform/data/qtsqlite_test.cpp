/*
 * Runs QtSQLite against a database file in the test's home folder and checks quoting, bound
 * values, scripts, JSON conversion and failure reports. Where a test reads its rows back through
 * cells(), a new object opens the file, so uncommitted changes of another object do not show. The
 * plain CREATE TABLE statements fail on an existing table, so the tests need a home without a
 * DataCache.db left by another.
 */
#include "testenvironment.h"

#include "kxlibrary/qtsqlite.h"

#include <QFile>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

class QtSQLiteTest : public ::testing::Test
{
protected:
    QByteArray db() const { return (TestEnvironment::currentHome() + QStringLiteral("/DataCache.db")).toUtf8(); }

    static QByteArray sql(const QString &text) { return text.toUtf8(); }

    QStringList cells(const QString &query)
    {
        QtSQLite sqlite;
        QStringList columns, values;
        EXPECT_TRUE(sqlite.selectByGetTable(db(), sql(query), columns, values)) << sqlite.lastError().toStdString();
        return values;
    }
};

TEST_F(QtSQLiteTest, QuotesInIdentifiersAndValuesStayData)
{
    const QString table = QStringLiteral("Trevix[Ve\"lkor] 'x'");
    const QString column = QStringLiteral("Pro\"file");
    // Inside a quoted identifier only the double quote needs escaping, by doubling it; brackets,
    // spaces and single quotes stay as they are.
    const QString t = QtSQLite::quoteIdentifier(table);
    const QString c = QtSQLite::quoteIdentifier(column);
    EXPECT_EQ(t, QStringLiteral("\"Trevix[Ve\"\"lkor] 'x'\""));

    QtSQLite setup;
    ASSERT_TRUE(setup.executeSqlCmdBySetup(db(), sql(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2 TEXT, n INTEGER);").arg(t, c))))
        << setup.lastError().toStdString();
    ASSERT_TRUE(QFile::exists(QString::fromUtf8(db())));

    // The third value would drop the table if it became part of the SQL, and the later inserts
    // would then fail.
    const QStringList hostile = {
        QStringLiteral("O'Brien"),
        QStringLiteral("say \"hi\""),
        QStringLiteral("x'); DROP TABLE %1; --").arg(t),
        QStringLiteral("semi;colon"),
        QStringLiteral("Szene ä 测试"),
        QString(),
    };
    for (const QString &value : hostile) {
        QtSQLite insert;
        ASSERT_TRUE(insert.executeBoundStatement(db(), sql(QStringLiteral("INSERT INTO %1 (%2, n) VALUES (?, ?);").arg(t, c)),
                                                 {value, 7}))
            << insert.lastError().toStdString();
    }
    QStringList expected = hostile;
    expected.last() = QString(); // NULL comes back as an empty text
    EXPECT_EQ(cells(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid;").arg(c, t)), expected);

    QtSQLite lookup;
    QStringList columns, values;
    // %1 appears twice and both places get the column. The quote in O'Brien is doubled because
    // this value is a literal, and the column name comes back without its identifier quotes.
    ASSERT_TRUE(lookup.selectByGetTable(db(), sql(QStringLiteral("SELECT %1, n FROM %2 WHERE %1 = 'O''Brien';").arg(c, t)), columns, values));
    EXPECT_EQ(columns, QStringList({column, QStringLiteral("n")}));
    EXPECT_EQ(values, QStringList({QStringLiteral("O'Brien"), QStringLiteral("7")}));
}

TEST_F(QtSQLiteTest, BoundStatementRefusesChainedStatementsAndWrongCounts)
{
    QtSQLite setup;
    ASSERT_TRUE(setup.executeSqlCmdBySetup(db(), "CREATE TABLE t (v TEXT);"));
    // ok is compared with the return value and with whether lastError() is empty, so a refusal
    // must leave a message and a success must not.
    struct Case
    {
        const char *sql;
        QVariantList values;
        bool ok;
    };
    // The number of values must match the placeholders: none or two for a single ? is refused.
    // Text after the first semicolon is accepted when it is a comment and refused when it is
    // another statement.
    const QList<Case> cases = {
        {"INSERT INTO t VALUES (?); DROP TABLE t;", {QStringLiteral("a")}, false},
        {"INSERT INTO t VALUES (?)", {}, false},
        {"INSERT INTO t VALUES (?)", {1, 2}, false},
        {"INSERT INTO t VALUES (?); -- trailing comment", {QStringLiteral("b")}, true},
        {"INSERT INTO missing VALUES (?)", {QStringLiteral("c")}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql);
        QtSQLite run;
        EXPECT_EQ(run.executeBoundStatement(db(), c.sql, c.values), c.ok);
        EXPECT_EQ(run.lastError().isEmpty(), c.ok);
    }
    // Only b is left, so the chained case must fail before its INSERT takes effect, or a would be
    // here too.
    EXPECT_EQ(cells(QStringLiteral("SELECT v FROM t;")), QStringList({QStringLiteral("b")}));
}

TEST_F(QtSQLiteTest, BatchIsAllOrNothing)
{
    QtSQLite setup;
    ASSERT_TRUE(setup.executeSqlCmdByCallback(db(), "CREATE TABLE p (name TEXT); INSERT INTO p VALUES ('kept');"));

    QtSQLite failing;
    // The insert into a missing table stops the script before COMMIT, so the DELETE and the first
    // INSERT must not show to the next reader.
    EXPECT_FALSE(failing.executeSqlCmdByCallback(db(),
        "BEGIN; DELETE FROM p; INSERT INTO p VALUES ('new 1'); INSERT INTO nowhere VALUES (1); COMMIT;"));
    EXPECT_FALSE(failing.lastError().isEmpty());
    EXPECT_EQ(cells(QStringLiteral("SELECT name FROM p;")), QStringList({QStringLiteral("kept")}));

    QtSQLite succeeding;
    // The object failing still exists here, and a transaction it had left open would block this
    // write. The semicolon in 'b;c' is inside a literal and must not split the statement.
    EXPECT_TRUE(succeeding.executeSqlCmdByCallback(db(),
        "BEGIN; DELETE FROM p; INSERT INTO p VALUES ('a'); INSERT INTO p VALUES ('b;c'); COMMIT;"));
    EXPECT_EQ(cells(QStringLiteral("SELECT name FROM p ORDER BY rowid;")), QStringList({QStringLiteral("a"), QStringLiteral("b;c")}));

    QStringList seen;
    QtSQLite withRows;
    // The callback gets one row per call and returns true to go on, so two calls fill seen.
    EXPECT_TRUE(withRows.executeSqlCmdByCallback(db(), "SELECT name FROM p ORDER BY rowid;",
                                                 [&](const QStringList &columns, const QStringList &values) {
                                                     EXPECT_EQ(columns, QStringList({QStringLiteral("name")}));
                                                     seen << values;
                                                     return true;
                                                 }));
    EXPECT_EQ(seen, QStringList({QStringLiteral("a"), QStringLiteral("b;c")}));
    QtSQLite stopped;
    // Returning false from the callback makes the whole call fail, though the SQL is valid.
    EXPECT_FALSE(stopped.executeSqlCmdByCallback(db(), "SELECT name FROM p;", [](const QStringList &, const QStringList &) { return false; }));
}

TEST_F(QtSQLiteTest, StatementToJsonGivesTheLastRowWithTypes)
{
    QtSQLite setup;
    // The two rows differ in every column, so the checks below can tell the last row from the
    // first.
    ASSERT_TRUE(setup.executeSqlCmdByCallback(db(),
        "CREATE TABLE OBSServerInfo (ServerHost TEXT, ServerPort INTEGER, ServerPassword TEXT, ConnectionAvailable INTEGER, Ratio REAL);"
        "INSERT INTO OBSServerInfo VALUES ('old-host', 1, 'x', 0, 0.5);"
        "INSERT INTO OBSServerInfo VALUES ('127.0.0.1', 4455, NULL, 1, 1.25);"));

    QtSQLite read;
    sqlite3_stmt *statement = read.getSQLStmt(db(), "SELECT * FROM OBSServerInfo;");
    ASSERT_NE(statement, nullptr);
    const QJsonObject row = read.stmtToJson(statement);
    read.releaseSQLStmt(statement);
    EXPECT_EQ(row.value(QStringLiteral("ServerHost")).toString(), QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(row.value(QStringLiteral("ServerPort")).isDouble());
    EXPECT_EQ(row.value(QStringLiteral("ServerPort")).toInt(), 4455);
    // isNull() is false for an absent key, so NULL must be stored as a JSON null rather than left
    // out.
    EXPECT_TRUE(row.value(QStringLiteral("ServerPassword")).isNull());
    EXPECT_EQ(row.value(QStringLiteral("ConnectionAvailable")).toInt(), 1);
    EXPECT_DOUBLE_EQ(row.value(QStringLiteral("Ratio")).toDouble(), 1.25);

    QtSQLite none;
    // No row has port 9, yet preparing the query succeeds; only the conversion comes out empty.
    sqlite3_stmt *empty = none.getSQLStmt(db(), "SELECT * FROM OBSServerInfo WHERE ServerPort = 9;");
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(none.stmtToJson(empty).isEmpty());
    // Left unreleased on purpose: the destructor frees it.
}

TEST_F(QtSQLiteTest, FailuresAreReportedAndCreateNothing)
{
    QtSQLite sqlite;
    QStringList columns, values;
    // Reading must not create a database: selectByGetTable and getSQLStmt both fail while the file
    // is missing, whereas executeSqlCmdBySetup creates it further down.
    EXPECT_FALSE(sqlite.selectByGetTable(db(), "SELECT 1;", columns, values)) << "no database file yet";
    EXPECT_FALSE(QFile::exists(QString::fromUtf8(db())));
    EXPECT_EQ(sqlite.getSQLStmt(db(), "SELECT 1;"), nullptr);
    // SQLite itself opens a temporary database for an empty name, so the refusal has to come from
    // QtSQLite.
    EXPECT_FALSE(sqlite.executeSqlCmdBySetup("", "SELECT 1;"));
    const QByteArray inMissingFolder = (TestEnvironment::currentHome() + QStringLiteral("/no/such/dir/x.db")).toUtf8();
    EXPECT_FALSE(sqlite.executeSqlCmdBySetup(inMissingFolder, "CREATE TABLE t (a);"));
    EXPECT_FALSE(sqlite.lastError().isEmpty());

    ASSERT_TRUE(sqlite.executeSqlCmdBySetup(db(), "CREATE TABLE t (a);"));
    // The file exists by now, so these failures come from the SQL: an unknown column, then a
    // syntax error.
    EXPECT_FALSE(sqlite.selectByGetTable(db(), "SELECT nope FROM t;", columns, values));
    EXPECT_FALSE(sqlite.executeSqlCmdByCallback(db(), "NOT SQL"));
    sqlite.releaseSQLStmt(nullptr);
}

} // namespace
