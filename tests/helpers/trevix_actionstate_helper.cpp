// The action-state store's exit, as the program ends: an order is changed (still pending) and
// the application object goes. Prints the plug-in order the database holds right after that,
// before the exit handlers run, one key a line.
#include "actionlist/kxactionstatedatabasemanager.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <string>

#include <sqlite3.h>

int main(int argc, char *argv[])
{
    std::string path;
    {
        QCoreApplication::setOrganizationName(QStringLiteral("Quenby"));
        QCoreApplication::setApplicationName(QStringLiteral("Trevix"));
        QCoreApplication app(argc, argv);
        if (argc != 2) {
            std::fprintf(stderr, "usage: trevix_actionstate_helper <plug-in key>\n");
            return 2;
        }
        KXActionStateDatabaseManager::instance()->cachePluginOrder(QStringLiteral("Quenby"),
                                                                   {QString::fromLocal8Bit(argv[1])});
        path = KXActionStateDatabaseManager::databasePath().toStdString();
    }
    // Read with the plain library: nothing of the application may be used any more.
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return 0; // nothing written: the parent sees no line
    }
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT plugin_key FROM plugin_order ORDER BY position;", -1, &statement, nullptr)
        == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW)
            std::printf("%s\n", reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    std::fflush(stdout);
    return 0;
}
