#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

// The two ways Trevix hands something to the desktop: an address to the desktop's handler
// (QDesktopServices, i.e. the portal or xdg-open), and a program started detached with its
// arguments as a list. Never through a shell. Tests replace both to watch what would start.
class DesktopLauncher
{
public:
    using UrlHandler = std::function<bool(const QUrl &)>;
    using ProgramStarter = std::function<bool(const QString &program, const QStringList &arguments)>;

    static bool openUrl(const QUrl &url);
    static bool startDetached(const QString &program, const QStringList &arguments);

    // An application (a .desktop entry or an executable file) with extra arguments.
    static bool launchApplication(const QString &path, const QStringList &arguments = {});

    // Empty functions restore the real handlers.
    static void setUrlHandler(UrlHandler handler);
    static void setProgramStarter(ProgramStarter starter);

    // Runs the work on a thread of its own that deletes itself when done.
    static void runDetached(std::function<void()> work);
};
