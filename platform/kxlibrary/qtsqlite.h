#pragma once

#include <QJsonObject>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

struct sqlite3;
struct sqlite3_stmt;

// Runs statements on an SQLite database file. Callers make one object per operation; each
// call opens the file, works and closes it again, so no connection outlives the call (only a
// statement from getSQLStmt keeps its connection until releaseSQLStmt or the destructor).
// Paths and SQL are UTF-8 C strings, as the callers hand them over.
//
// Values from outside belong in executeBoundStatement's parameters, never in the SQL text;
// identifiers built at run time go through quoteIdentifier.
class QtSQLite : public QObject
{
    Q_OBJECT

public:
    // Called once per result row of executeSqlCmdByCallback; returning false stops the run
    // (which then counts as failed).
    using RowCallback = std::function<bool(const QStringList &columns, const QStringList &values)>;

    explicit QtSQLite(QObject *parent = nullptr);
    ~QtSQLite() override;

    // Waiting time while another connection holds the database locked.
    void setBusyTimeout(int milliseconds) { m_busyTimeoutMs = milliseconds; }

    // Runs the statement, creating the database file when missing.
    bool executeSqlCmdBySetup(const char *databasePath, const char *sql);

    // Runs every statement of the ";"-separated text (creating the file when missing). True
    // only when all of them ran; on failure an open transaction is rolled back, so a
    // BEGIN ... COMMIT batch is all or nothing.
    bool executeSqlCmdByCallback(const char *databasePath, const char *sql, const RowCallback &onRow = {});

    // Runs one query; columns receives the column names, cells the values row after row
    // (NULL as an empty text). False on any error, or when the file does not exist.
    bool selectByGetTable(const char *databasePath, const char *sql, QStringList &columns, QStringList &cells);

    // Prepares one query for stmtToJson; null on failure. Release it with releaseSQLStmt.
    sqlite3_stmt *getSQLStmt(const char *databasePath, const char *sql);
    // Steps through all rows and returns the last one (in a plain SELECT, the row inserted
    // last) as column name -> value: integers as numbers, reals as numbers, texts as strings,
    // NULL as null, blobs as Base64 text. Empty when no row matches.
    QJsonObject stmtToJson(sqlite3_stmt *statement);
    void releaseSQLStmt(sqlite3_stmt *statement);

    // Runs exactly one statement with "?" parameters bound in order: null, bool and integers
    // as INTEGER, floating point as REAL, QByteArray as BLOB, anything else as TEXT. A text
    // with more than one statement is refused. Creates the file when missing.
    bool executeBoundStatement(const char *databasePath, const char *sql, const QVariantList &values);

    // One statement of a batch: its SQL (one statement, "?" parameters) and the values bound
    // to them in order, as executeBoundStatement binds them.
    struct BoundStatement
    {
        QString sql;
        QVariantList values;
    };
    // Runs the statements in order inside one BEGIN IMMEDIATE ... COMMIT (creating the file
    // when missing). True only when every statement ran and the commit succeeded; otherwise
    // everything is rolled back, so the batch is all or nothing. Statements of the batch must
    // not open or close transactions of their own.
    bool executeBoundStatementsInTransaction(const char *databasePath, const QList<BoundStatement> &statements);

    // The message of the last failure ("" after a success).
    QString lastError() const { return m_lastError; }

    // "name" with every embedded double quote doubled, for table and column names.
    static QString quoteIdentifier(const QString &name);

private:
    sqlite3 *open(const char *databasePath, bool create);
    bool fail(sqlite3 *db, const QString &what);
    // Prepares and runs one statement with its values on an open connection.
    bool runBound(sqlite3 *db, const char *sql, const QVariantList &values);

    int m_busyTimeoutMs = 5000;
    QString m_lastError;
    QSet<sqlite3_stmt *> m_statements;
};
