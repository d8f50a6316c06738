// The restore of the scene backup tests' crash case: "<home> <backup file>". Restores the
// backup into the scenes of that home and dies (SIGKILL) between the two renames; reaching
// the end means the restore went past the first rename, and the program says so.
#include "scenes/kxprofilemanager.h"

#include <QApplication>
#include <QFile>
#include <QString>

#include <csignal>
#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: trevix_scenerestore_helper <home> <backup file>\n");
        return 2;
    }
    const QString home = QString::fromLocal8Bit(argv[1]);
    qputenv("HOME", QFile::encodeName(home));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home + "/.local/share"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + "/.config"));
    // The names the test programs run under, so the data location is the test's.
    QApplication::setOrganizationName(QStringLiteral("Quenby"));
    QApplication::setApplicationName(QStringLiteral("Trevix"));
    QApplication app(argc, argv);
    KXProfileManager *store = KXProfileManager::instance();
    store->setSceneRestoreStepHook([](const QString &) { ::raise(SIGKILL); });
    store->restoreSceneBackupNow(QString::fromLocal8Bit(argv[2]), false, QString());
    std::fprintf(stderr, "the restore went past the first rename\n");
    return 1;
}
