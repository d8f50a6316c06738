// Installed applications and web browsers, from the freedesktop .desktop entries.
#include "utilities.h"

#include <QCollator>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QMutex>
#include <QPixmap>
#include <QProcess>
#include <QFile>
#include <QStandardPaths>
#include <QtDebug>

#include <limits>
#include <numeric>

#include "desktopentry.h"

namespace {

// Every application entry once, by desktop file id (a user's own entry hides the system's).
QList<DesktopEntry> installedApplications()
{
    QList<DesktopEntry> entries;
    QSet<QString> seen;
    for (const QString &folder : DesktopEntry::applicationFolders()) {
        QDirIterator it(folder, {QStringLiteral("*.desktop")}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // The id is the path below the folder with each slash turned into a dash:
            // kde4/foo.desktop gets the id kde4-foo.desktop.
            const QString id = QDir(folder).relativeFilePath(path).replace(QLatin1Char('/'), QLatin1Char('-'));
            if (seen.contains(id))
                continue;
            // The id is recorded before the entry is judged, so an invalid or hidden entry in an
            // earlier folder still suppresses the same id in later ones.
            seen.insert(id);
            DesktopEntry entry(path);
            if (entry.isValid() && entry.isApplication() && !entry.isHidden())
                entries << entry;
        }
    }
    return entries;
}

// Turns an id back into a file path. In each folder the plain file name is tried before the nested
// one; an id found nowhere gives an empty string.
QString findDesktopFile(const QString &id)
{
    for (const QString &folder : DesktopEntry::applicationFolders()) {
        const QString direct = QDir(folder).filePath(id);
        if (QFileInfo(direct).isFile())
            return direct;
        QString nested = id; // "kde4-foo.desktop" may live in "kde4/foo.desktop"
        const QString path = QDir(folder).filePath(nested.replace(QLatin1Char('-'), QLatin1Char('/')));
        if (QFileInfo(path).isFile())
            return path;
    }
    return QString();
}

// Lists candidate files by precedence, configuration folders before application folders.
// defaultBrowserEntry() stops at the first handler it can find, so this order decides which
// browser wins. The files need not exist.
QStringList mimeAppsLists()
{
    QStringList files;
    for (const QString &folder : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        files << QDir(folder).filePath(QStringLiteral("mimeapps.list"));
    for (const QString &folder : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation))
        files << QDir(folder).filePath(QStringLiteral("mimeapps.list"));
    return files;
}

// The desktop file ids a mimeapps.list names as default handlers of one type, in order.
QStringList handlersIn(const QString &file, const QString &type)
{
    QFile list(file);
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    bool inDefaults = false;
    while (!list.atEnd()) {
        const QString line = QString::fromUtf8(list.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Any other group header switches this off again, so the same type listed under
            // another group is not taken for a default.
            inDefaults = line == QLatin1String("[Default Applications]");
            continue;
        }
        const int equals = line.indexOf(QLatin1Char('='));
        if (!inDefaults || equals <= 0 || line.left(equals).trimmed() != type)
            continue;
        QStringList ids;
        for (const QString &id : line.mid(equals + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            ids << id.trimmed();
        // The first matching line ends the search: x-scheme-handler/https=a.desktop;b.desktop;
        // yields a.desktop and b.desktop.
        return ids;
    }
    return {};
}

// The handler of https the desktop is configured with, as a desktop file path.
QString defaultBrowserEntry()
{
    for (const QString &file : mimeAppsLists()) {
        if (!QFileInfo(file).isFile())
            continue;
        for (const QString &id : handlersIn(file, QStringLiteral("x-scheme-handler/https"))) {
            const QString path = findDesktopFile(id);
            if (!path.isEmpty())
                return path;
        }
    }
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("x-scheme-handler/https")});
    // Blocks the calling thread for up to 30 seconds. The wait also returns false when xdg-mime
    // cannot be started.
    if (query.waitForFinished(30000) && query.exitCode() == 0) {
        const QString id = QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
        if (!id.isEmpty())
            return findDesktopFile(id);
    } else {
        // The process is ended and waited for so that query is not destroyed while its child still
        // runs.
        query.kill();
        query.waitForFinished(1000);
    }
    return QString();
}

// The program's own entry (the one it ships, or any whose command is the running program) is
// never offered as an application to open: a key would start a second copy of it.
bool isOwnEntry(const DesktopEntry &entry, const QString &ownProgram)
{
    if (QFileInfo(entry.filePath()).fileName() == QLatin1String("com.quenby.Trevix.desktop"))
        return true;
    QString program = entry.commandLine().value(0);
    if (program.isEmpty() || ownProgram.isEmpty())
        return false;
    if (!QFileInfo(program).isAbsolute())
        program = QStandardPaths::findExecutable(program);
    // Canonical paths see through symbolic links, so ownProgram has to be canonical too, as
    // readApplications() makes it.
    return !program.isEmpty() && QFileInfo(program).canonicalFilePath() == ownProgram;
}

QImage iconImage(const DesktopEntry &entry)
{
    const QIcon icon = entry.icon();
    if (icon.isNull())
        return QImage();
    return icon.pixmap(icon.actualSize(QSize(256, 256))).toImage();
}

} // namespace

// State of one scan, kept between calls of drawApplicationIcons(). Image i belongs to entry i, and
// the size of images marks the next entry to draw, so entries must keep their order once drawing
// has begun.
struct Utilities::ApplicationScan
{
    QList<DesktopEntry> entries;
    QList<QImage> images;
};

std::shared_ptr<Utilities::ApplicationScan> Utilities::readApplications()
{
    auto scan = std::make_shared<ApplicationScan>();
    const QString ownProgram = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    for (const DesktopEntry &entry : installedApplications())
        if (!isOwnEntry(entry, ownProgram))
            scan->entries << entry;
    return scan;
}

// Draws icons until budgetMs is spent and returns false if some remain; calling again with the
// same scan resumes there. The name, path and image lists keep their old content until all icons
// are drawn.
bool Utilities::drawApplicationIcons(ApplicationScan &scan, int budgetMs)
{
    // Icons come from the icon theme, which belongs to the GUI thread.
    QElapsedTimer spent;
    spent.start();
    while (scan.images.size() < scan.entries.size()) {
        scan.images << iconImage(scan.entries.at(scan.images.size()));
        // The check follows the drawing, so a call with icons left draws at least one. Three
        // entries with a budget of 0 return false, false, then true.
        if (scan.images.size() < scan.entries.size() && spent.elapsed() >= budgetMs)
            return false;
    }
    nameList.clear();
    pathList.clear();
    imageList.clear();
    QStringList names, paths;
    for (const DesktopEntry &entry : std::as_const(scan.entries)) {
        names << entry.name();
        paths << entry.filePath();
    }
    // Sorting indices applies one order to all three lists and keeps them parallel: the names b,
    // A, c give 1, 0, 2. Equal names stay in scan order.
    QList<int> order(names.size());
    std::iota(order.begin(), order.end(), 0);
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return collator.compare(names.at(a), names.at(b)) < 0; });
    for (int index : std::as_const(order)) {
        nameList << names.at(index);
        pathList << paths.at(index);
        imageList << scan.images.at(index);
    }
    return true;
}

void Utilities::getApps()
{
    const std::shared_ptr<ApplicationScan> scan = readApplications();
    drawApplicationIcons(*scan, std::numeric_limits<int>::max());
}

QMap<QString, QString> Utilities::getBrowsersFromStartMenuInternet()
{
    static QMutex mutex;
    static QMap<QString, QString> browsers;
    QMutexLocker lock(&mutex);
    // An empty result is not kept, so the next call scans again. Once filled, the map stays as it
    // is while the process runs.
    if (!browsers.isEmpty())
        return browsers;
    for (const DesktopEntry &entry : installedApplications()) {
        if (entry.categories().contains(QLatin1String("WebBrowser")))
            browsers.insert(entry.filePath(), entry.name());
    }
    const QString preferred = defaultBrowserEntry();
    // The default handler is added even when its entry lacks the WebBrowser category; one already
    // listed has the same path as key and is not doubled.
    if (!preferred.isEmpty())
        browsers.insert(preferred, getApplicationFileName(preferred));
    return browsers;
}

QString Utilities::getDefaultBrowserPath()
{
    static QMutex mutex;
    static QString path;
    QMutexLocker lock(&mutex);
    if (!path.isEmpty())
        return path;
    path = defaultBrowserEntry();
    if (path.isEmpty())
        qWarning() << "No default browser found";
    return path;
}
