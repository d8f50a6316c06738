#include "desktopentry.h"

#include "commandlinewords.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QLocale>
#include <QStandardPaths>
#include <QTextStream>

namespace {

// Undoes the escapes of a desktop-entry string value.
QString unescapeValue(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (int i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c != QLatin1Char('\\') || i + 1 >= value.size()) {
            out += c;
            continue;
        }
        const QChar next = value.at(++i);
        switch (next.unicode()) {
        case 's': out += QLatin1Char(' '); break;
        case 'n': out += QLatin1Char('\n'); break;
        case 't': out += QLatin1Char('\t'); break;
        case 'r': out += QLatin1Char('\r'); break;
        default: out += next; break;
        }
    }
    return out;
}

} // namespace

DesktopEntry::DesktopEntry(const QString &filePath)
    : m_filePath(filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream stream(&file);
    bool inMainGroup = false;
    QString name;
    // The name in the desktop's language when the entry has one: Name[de_DE], then Name[de].
    const QString locale = QLocale::system().name();
    const QString fullKey = QStringLiteral("Name[%1]").arg(locale);
    const QString languageKey = QStringLiteral("Name[%1]").arg(locale.section(QLatin1Char('_'), 0, 0));
    QString fullName, languageName;
    while (!stream.atEnd()) {
        const QString line = stream.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            inMainGroup = (line == QLatin1String("[Desktop Entry]"));
            continue;
        }
        if (!inMainGroup)
            continue;
        const int equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = unescapeValue(line.mid(equals + 1).trimmed());
        if (key == QLatin1String("Type"))
            m_type = value;
        else if (key == QLatin1String("Name"))
            name = value;
        else if (key == fullKey)
            fullName = value;
        else if (key == languageKey)
            languageName = value;
        else if (key == QLatin1String("Icon"))
            m_icon = value;
        else if (key == QLatin1String("Exec"))
            m_exec = value;
        else if (key == QLatin1String("Categories"))
            m_categories = value.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        else if (key == QLatin1String("Hidden") || key == QLatin1String("NoDisplay"))
            m_hidden = m_hidden || value == QLatin1String("true");
    }
    if (!name.isEmpty())
        m_name = !fullName.isEmpty() ? fullName : (!languageName.isEmpty() ? languageName : name);
}

QStringList DesktopEntry::commandLine() const
{
    const QStringList parts = CommandLineWords::split(m_exec, CommandLineWords::Rule::DesktopEntry);
    QStringList result;
    for (QString part : std::as_const(parts)) {
        // Field codes stand for files or addresses handed over at launch; we pass none.
        if (part.size() == 2 && part.startsWith(QLatin1Char('%')) && part != QLatin1String("%%"))
            continue;
        part.replace(QLatin1String("%%"), QLatin1String("%"));
        result << part;
    }
    return result;
}

namespace {

// Where no desktop theme set the icon lookup up (a window system without one, an offscreen
// start), Qt looks in its resources only and names no theme: entries naming a theme icon, as
// most do, would show none. The lookup then gets the freedesktop folders and theme that Qt's
// own desktop theme uses; a theme the desktop chose stays.
void completeIconThemeLookup()
{
    QStringList paths = QIcon::themeSearchPaths();
    QStringList wanted{QDir::homePath() + QStringLiteral("/.icons")};
    for (const QString &data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        wanted << QDir(data).filePath(QStringLiteral("icons"));
    bool changed = false;
    for (const QString &folder : std::as_const(wanted)) {
        if (!paths.contains(folder) && QFileInfo(folder).isDir()) {
            paths << folder;
            changed = true;
        }
    }
    if (changed)
        QIcon::setThemeSearchPaths(paths);
    if (QIcon::themeName().isEmpty())
        QIcon::setThemeName(QIcon::fallbackThemeName().isEmpty() ? QStringLiteral("hicolor") : QIcon::fallbackThemeName());
    QStringList fallback = QIcon::fallbackSearchPaths();
    changed = false;
    for (const QString &data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        const QString pixmaps = QDir(data).filePath(QStringLiteral("pixmaps"));
        if (!fallback.contains(pixmaps) && QFileInfo(pixmaps).isDir()) {
            fallback << pixmaps;
            changed = true;
        }
    }
    if (changed)
        QIcon::setFallbackSearchPaths(fallback);
}

} // namespace

QIcon DesktopEntry::icon() const
{
    if (QFileInfo(m_icon).isAbsolute())
        return QIcon(m_icon);
    if (m_icon.isEmpty())
        return QIcon();
    completeIconThemeLookup();
    return QIcon::fromTheme(m_icon);
}

QStringList DesktopEntry::applicationFolders()
{
    QStringList folders = QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
    folders.removeDuplicates();
    return folders;
}
