#include "kxlibrary/qtsqlite.h"

#include <QByteArray>
#include <QJsonValue>
#include <QMetaType>

#include <sqlite3.h>

namespace {

struct Connection
{
    sqlite3 *db = nullptr;
    ~Connection()
    {
        if (db)
            sqlite3_close_v2(db);
    }
};

QString columnText(sqlite3_stmt *statement, int column)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(statement, column)) : QString();
}

// True when the rest of a statement text holds nothing but blanks, ";" and comments.
bool holdsNoFurtherStatement(sqlite3 *db, const char *tail)
{
    while (tail && *tail) {
        sqlite3_stmt *next = nullptr;
        const char *rest = nullptr;
        if (sqlite3_prepare_v2(db, tail, -1, &next, &rest) != SQLITE_OK)
            return false;
        if (next) {
            sqlite3_finalize(next);
            return false;
        }
        if (rest == tail)
            break;
        tail = rest;
    }
    return true;
}

} // namespace

QtSQLite::QtSQLite(QObject *parent) : QObject(parent) {}

QtSQLite::~QtSQLite()
{
    const auto statements = m_statements;
    for (sqlite3_stmt *statement : statements)
        releaseSQLStmt(statement);
}

QString QtSQLite::quoteIdentifier(const QString &name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

sqlite3 *QtSQLite::open(const char *databasePath, bool create)
{
    m_lastError.clear();
    if (!databasePath || !*databasePath) {
        m_lastError = QStringLiteral("No database path was given");
        return nullptr;
    }
    sqlite3 *db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    if (sqlite3_open_v2(databasePath, &db, flags, nullptr) != SQLITE_OK) {
        m_lastError = QStringLiteral("Cannot open %1: %2").arg(QString::fromUtf8(databasePath),
                                                              QString::fromUtf8(db ? sqlite3_errmsg(db) : "out of memory"));
        sqlite3_close_v2(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, m_busyTimeoutMs);
    sqlite3_extended_result_codes(db, 1);
    return db;
}

bool QtSQLite::fail(sqlite3 *db, const QString &what)
{
    m_lastError = what + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(db));
    return false;
}

bool QtSQLite::executeSqlCmdBySetup(const char *databasePath, const char *sql)
{
    return executeSqlCmdByCallback(databasePath, sql);
}

bool QtSQLite::executeSqlCmdByCallback(const char *databasePath, const char *sql, const RowCallback &onRow)
{
    Connection connection{open(databasePath, true)};
    if (!connection.db)
        return false;
    if (!sql) {
        m_lastError = QStringLiteral("No statement was given");
        return false;
    }
    struct Context
    {
        const RowCallback *onRow;
    } context{&onRow};
    auto trampoline = [](void *data, int count, char **values, char **names) -> int {
        const RowCallback &callback = *static_cast<Context *>(data)->onRow;
        if (!callback)
            return 0;
        QStringList columns, row;
        for (int i = 0; i < count; ++i) {
            columns << QString::fromUtf8(names[i]);
            row << (values[i] ? QString::fromUtf8(values[i]) : QString());
        }
        return callback(columns, row) ? 0 : 1;
    };
    char *message = nullptr;
    const int status = sqlite3_exec(connection.db, sql, trampoline, &context, &message);
    if (status == SQLITE_OK)
        return true;
    m_lastError = QString::fromUtf8(message ? message : sqlite3_errstr(status));
    sqlite3_free(message);
    // An error inside BEGIN ... COMMIT leaves the transaction open: undo all of it.
    if (!sqlite3_get_autocommit(connection.db))
        sqlite3_exec(connection.db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

bool QtSQLite::selectByGetTable(const char *databasePath, const char *sql, QStringList &columns, QStringList &cells)
{
    columns.clear();
    cells.clear();
    Connection connection{open(databasePath, false)};
    if (!connection.db)
        return false;
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(connection.db, sql, -1, &statement, nullptr) != SQLITE_OK || !statement)
        return fail(connection.db, QStringLiteral("Cannot prepare the query"));
    const int count = sqlite3_column_count(statement);
    for (int i = 0; i < count; ++i)
        columns << QString::fromUtf8(sqlite3_column_name(statement, i));
    int status;
    while ((status = sqlite3_step(statement)) == SQLITE_ROW) {
        for (int i = 0; i < count; ++i)
            cells << columnText(statement, i);
    }
    sqlite3_finalize(statement);
    if (status != SQLITE_DONE) {
        cells.clear();
        return fail(connection.db, QStringLiteral("The query failed"));
    }
    return true;
}

sqlite3_stmt *QtSQLite::getSQLStmt(const char *databasePath, const char *sql)
{
    sqlite3 *db = open(databasePath, false);
    if (!db)
        return nullptr;
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK || !statement) {
        fail(db, QStringLiteral("Cannot prepare the query"));
        sqlite3_close_v2(db);
        return nullptr;
    }
    m_statements.insert(statement);
    return statement;
}

QJsonObject QtSQLite::stmtToJson(sqlite3_stmt *statement)
{
    QJsonObject row;
    if (!statement)
        return row;
    int status;
    while ((status = sqlite3_step(statement)) == SQLITE_ROW) {
        row = QJsonObject();
        const int count = sqlite3_column_count(statement);
        for (int i = 0; i < count; ++i) {
            const QString name = QString::fromUtf8(sqlite3_column_name(statement, i));
            switch (sqlite3_column_type(statement, i)) {
            case SQLITE_INTEGER:
                row.insert(name, qint64(sqlite3_column_int64(statement, i)));
                break;
            case SQLITE_FLOAT:
                row.insert(name, sqlite3_column_double(statement, i));
                break;
            case SQLITE_NULL:
                row.insert(name, QJsonValue::Null);
                break;
            case SQLITE_BLOB: {
                const QByteArray blob(static_cast<const char *>(sqlite3_column_blob(statement, i)),
                                      sqlite3_column_bytes(statement, i));
                row.insert(name, QString::fromLatin1(blob.toBase64()));
                break;
            }
            default:
                row.insert(name, columnText(statement, i));
            }
        }
    }
    if (status != SQLITE_DONE)
        fail(sqlite3_db_handle(statement), QStringLiteral("The query failed"));
    return row;
}

void QtSQLite::releaseSQLStmt(sqlite3_stmt *statement)
{
    if (!statement || !m_statements.remove(statement))
        return;
    sqlite3 *db = sqlite3_db_handle(statement);
    sqlite3_finalize(statement);
    sqlite3_close_v2(db);
}

bool QtSQLite::executeBoundStatement(const char *databasePath, const char *sql, const QVariantList &values)
{
    Connection connection{open(databasePath, true)};
    if (!connection.db)
        return false;
    return runBound(connection.db, sql, values);
}

bool QtSQLite::executeBoundStatementsInTransaction(const char *databasePath, const QList<BoundStatement> &statements)
{
    Connection connection{open(databasePath, true)};
    if (!connection.db)
        return false;
    if (sqlite3_exec(connection.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(connection.db, QStringLiteral("Cannot begin the transaction"));
    for (const BoundStatement &statement : statements) {
        if (!runBound(connection.db, statement.sql.toUtf8().constData(), statement.values)) {
            const QString error = m_lastError;
            if (!sqlite3_get_autocommit(connection.db))
                sqlite3_exec(connection.db, "ROLLBACK", nullptr, nullptr, nullptr);
            m_lastError = error;
            return false;
        }
    }
    if (sqlite3_exec(connection.db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        fail(connection.db, QStringLiteral("Cannot commit the transaction"));
        if (!sqlite3_get_autocommit(connection.db))
            sqlite3_exec(connection.db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    return true;
}

bool QtSQLite::runBound(sqlite3 *db, const char *sql, const QVariantList &values)
{
    m_lastError.clear();
    sqlite3_stmt *statement = nullptr;
    const char *tail = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, &tail) != SQLITE_OK || !statement)
        return fail(db, QStringLiteral("Cannot prepare the statement"));
    struct Finalizer
    {
        sqlite3_stmt *s;
        ~Finalizer() { sqlite3_finalize(s); }
    } finalizer{statement};
    if (!holdsNoFurtherStatement(db, tail)) {
        m_lastError = QStringLiteral("Only one statement may be run with bound values");
        return false;
    }
    if (sqlite3_bind_parameter_count(statement) != values.size()) {
        m_lastError = QStringLiteral("The statement takes %1 values, %2 were given")
                          .arg(sqlite3_bind_parameter_count(statement))
                          .arg(values.size());
        return false;
    }
    for (int i = 0; i < values.size(); ++i) {
        const QVariant &value = values.at(i);
        const int index = i + 1;
        int status;
        switch (value.isNull() ? QMetaType::UnknownType : value.typeId()) {
        case QMetaType::UnknownType:
            status = sqlite3_bind_null(statement, index);
            break;
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
            status = sqlite3_bind_int64(statement, index, value.toLongLong());
            break;
        case QMetaType::ULongLong:
        case QMetaType::ULong:
            status = sqlite3_bind_int64(statement, index, qint64(value.toULongLong()));
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            status = sqlite3_bind_double(statement, index, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            status = sqlite3_bind_blob64(statement, index, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray text = value.toString().toUtf8();
            status = sqlite3_bind_text64(statement, index, text.constData(), sqlite3_uint64(text.size()),
                                         SQLITE_TRANSIENT, SQLITE_UTF8);
        }
        }
        if (status != SQLITE_OK)
            return fail(db, QStringLiteral("Cannot bind value %1").arg(index));
    }
    int status;
    while ((status = sqlite3_step(statement)) == SQLITE_ROW) {
    }
    if (status != SQLITE_DONE)
        return fail(db, QStringLiteral("The statement failed"));
    return true;
}
