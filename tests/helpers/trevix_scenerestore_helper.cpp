// The restore of the scene backup tests' crash cases: "<home> <backup file> [step]". Restores
// the backup into the scenes of that home and dies (SIGKILL) at the named step of the restore
// ("between-renames" when none is named), or inside the named rename ("rename-1": before it is
// made, "renamed-1": right after it). Reaching the end means the restore went past the step,
// and the program says so. "<home> backup <folder>" writes a backup of the whole scene root
// into the folder instead and dies once the file's bytes are written, before it is saved.
#include "common/checkedsavefile.h"
#include "scenes/kxprofilemanager.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QString>

#include <csignal>
#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: trevix_scenerestore_helper <home> <backup file> [step]\n");
        return 2;
    }
    const QString home = QString::fromLocal8Bit(argv[1]);
    const QString stop = argc == 4 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("between-renames");
    qputenv("HOME", QFile::encodeName(home));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home + "/.local/share"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + "/.config"));
    // The names the test programs run under, so the data location is the test's.
    QApplication::setOrganizationName(QStringLiteral("Quenby"));
    QApplication::setApplicationName(QStringLiteral("Trevix"));
    QApplication app(argc, argv);
    KXProfileManager *store = KXProfileManager::instance();
    if (QString::fromLocal8Bit(argv[2]) == QLatin1String("backup") && argc == 4) {
        const QString folder = QDir::cleanPath(QString::fromLocal8Bit(argv[3]));
        CheckedSaveFile::setFaultInjector([folder](CheckedSaveFile::Step step, const QString &path) {
            if (step == CheckedSaveFile::Step::Sync && path.startsWith(folder + QLatin1Char('/')))
                ::raise(SIGKILL);
            return 0;
        });
        QString error;
        store->createSceneBackup(true, QStringLiteral("manual"), nullptr, &error, folder);
        std::fprintf(stderr, "the backup ended: %s\n", qPrintable(error));
        return 1;
    }
    store->setSceneRestoreStepHook([stop](const QString &step) {
        if (step == stop)
            ::raise(SIGKILL);
    });
    int renames = 0;
    store->setSceneRestoreRenamer([stop, &renames](const QString &from, const QString &to) {
        ++renames;
        if (stop == QStringLiteral("rename-%1").arg(renames))
            ::raise(SIGKILL);
        const bool done = QDir().rename(from, to);
        if (stop == QStringLiteral("renamed-%1").arg(renames))
            ::raise(SIGKILL);
        return done;
    });
    store->restoreSceneBackupNow(QString::fromLocal8Bit(argv[2]), false, QString());
    std::fprintf(stderr, "the restore went past the step %s\n", qPrintable(stop));
    return 1;
}
