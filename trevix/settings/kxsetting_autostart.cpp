// Start at login: an XDG autostart entry "<application name>.desktop" in the user's autostart
// folder ($XDG_CONFIG_HOME/autostart), which desktop sessions start at login. The hidden
// variant adds --RunInBackground, which keeps the main window closed.
#include "settings/kxsetting_p.h"

#include "common/desktopentry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <cstdio>

namespace {

const QString kBackgroundSwitch = QStringLiteral("--RunInBackground");

QString &programOverride()
{
    static QString path;
    return path;
}

// One Exec argument, quoted by the desktop-entry rules: inside double quotes '"', '`', '$'
// and '\' take a backslash, '%' is doubled; then the whole value gets the string escapes
// (a backslash doubled, control characters as \n, \t, \r), so the path reads back unchanged
// whatever blanks, quotes or backslashes it holds.
QString quotedExecArgument(const QString &argument)
{
    QString quoted = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    quoted += QLatin1Char('"');
    QString value;
    for (const QChar c : std::as_const(quoted)) {
        switch (c.unicode()) {
        case '\\': value += QStringLiteral("\\\\"); break;
        case '\n': value += QStringLiteral("\\n"); break;
        case '\t': value += QStringLiteral("\\t"); break;
        case '\r': value += QStringLiteral("\\r"); break;
        default: value += c; break;
        }
    }
    return value;
}

// Names go into Name= as a string value: line breaks would end the line.
QString escapedValue(QString value)
{
    value.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    value.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    value.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    return value;
}

void writeAutostartEntry(const QString &applicationName, bool hidden)
{
    const QString path = KXSetting::autostartFilePath(applicationName);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString exec = quotedExecArgument(KXSetting::autostartProgram());
    if (hidden)
        exec += QLatin1Char(' ') + kBackgroundSwitch;
    const QString content = QStringLiteral("[Desktop Entry]\n"
                                           "Type=Application\n"
                                           "Name=%1\n"
                                           "Exec=%2\n"
                                           "Terminal=false\n"
                                           "X-GNOME-Autostart-enabled=true\n")
                                .arg(escapedValue(applicationName), exec);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content.toUtf8()) < 0 || !file.commit()) {
        std::fprintf(stderr, "Failed to create autostart file: %s\n", qPrintable(path));
        return;
    }
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                    | QFileDevice::ReadOther);
    std::fprintf(stdout, "App successfully set to auto launch at startup.\n");
}

} // namespace

QString KXSetting::autostartFilePath(const QString &applicationName)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart/")
         + applicationName + QStringLiteral(".desktop");
}

void KXSetting::setAutostartProgram(const QString &path) { programOverride() = path; }

QString KXSetting::autostartProgram()
{
    return programOverride().isEmpty() ? QCoreApplication::applicationFilePath() : programOverride();
}

void KXSetting::setAppAutoLaunch(const QString &applicationName) { writeAutostartEntry(applicationName, false); }

void KXSetting::setAppAutoMinimize(const QString &applicationName) { writeAutostartEntry(applicationName, true); }

bool KXSetting::isAppAutoLaunchSet(const QString &applicationName)
{
    const QString path = autostartFilePath(applicationName);
    // No entry is what start at login switched off looks like (every first start): no failure.
    if (!QFileInfo::exists(path))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "Failed to open autostart file for reading: %s\n", qPrintable(path));
        return false;
    }
    const QByteArray text = file.readAll();
    std::fprintf(stdout, "Auto-launch file exists at: %s\nContents of the file:\n%s\n", qPrintable(path),
                 text.constData());
    return true;
}

bool KXSetting::removeAppAutoLaunch(const QString &applicationName)
{
    const QString path = autostartFilePath(applicationName);
    if (!QFileInfo::exists(path)) {
        std::fprintf(stderr, "Auto-launch file does not exist: %s\n", qPrintable(path));
        return false;
    }
    if (!QFile::remove(path)) {
        std::fprintf(stderr, "Failed to remove autostart file: %s\n", qPrintable(path));
        return false;
    }
    std::fprintf(stdout, "Successfully removed auto-launch file: %s\n", qPrintable(path));
    return true;
}

bool KXSetting::autostartStartsThisProgram(const QString &applicationName, bool *hidden)
{
    if (hidden)
        *hidden = false;
    const QString path = autostartFilePath(applicationName);
    if (!QFileInfo::exists(path))
        return false;
    const QStringList command = DesktopEntry(path).commandLine();
    if (command.isEmpty() || command.first() != autostartProgram())
        return false;
    if (hidden)
        *hidden = command.contains(kBackgroundSwitch);
    return true;
}
