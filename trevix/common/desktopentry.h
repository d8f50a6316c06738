#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>

// The [Desktop Entry] group of a freedesktop .desktop file: how Linux describes an installed
// application (its name, icon, command and categories).
class DesktopEntry
{
public:
    // Reads the file; isValid() is false when it cannot be read or has no Name.
    explicit DesktopEntry(const QString &filePath);

    bool isValid() const { return !m_name.isEmpty(); }
    bool isApplication() const { return m_type == QLatin1String("Application"); }
    bool isHidden() const { return m_hidden; }
    QString filePath() const { return m_filePath; }
    QString name() const { return m_name; }
    QString iconName() const { return m_icon; }
    QStringList categories() const { return m_categories; }
    // The Icon value as an icon: a file when it is an absolute path, else from the icon theme;
    // null when it names none or nothing is found. GUI thread only (the icon theme is its).
    QIcon icon() const;

    // The Exec line as a program and arguments: quoting undone, field codes (%f, %u, ...)
    // dropped, so the result can be started without a shell.
    QStringList commandLine() const;

    // Folders holding applications' .desktop files, most important first.
    static QStringList applicationFolders();

private:
    QString m_filePath;
    QString m_type;
    QString m_name;
    QString m_icon;
    QString m_exec;
    QStringList m_categories;
    bool m_hidden = false;
};
