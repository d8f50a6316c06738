#pragma once

// The windows of a real Trevix on the test's X server, as xdotool, xprop and xwininfo see them.
#include "underwindowmanager.h"

#include <QProcess>
#include <QString>
#include <QStringList>

namespace ProgramWindows {

// What a tool prints for the command on the test's X server; empty on a failure.
inline QString run(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The process's windows whose title matches the pattern, mapped or not.
inline QStringList windowsOf(qint64 pid, const QString &title)
{
    return run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--pid"), QString::number(pid),
                                           QStringLiteral("--name"), title})
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

inline int widthOf(const QString &window)
{
    const QString info = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window});
    const qsizetype at = info.indexOf(QStringLiteral("Width: "));
    return at < 0 ? 0 : info.mid(at + 7).section(QLatin1Char('\n'), 0, 0).toInt();
}

// The main window: the process's wide window named after the program (the tray icon and
// Qt's own helper windows are small), whether shown or not.
inline QString mainWindowOf(qint64 pid)
{
    for (const QString &window : windowsOf(pid, QStringLiteral("^Trevix"))) {
        if (widthOf(window) >= 500)
            return window;
    }
    return QString();
}

// The process's windows that the window manager manages besides the main window (a question
// such as the exit dialog).
inline QStringList otherManaged(qint64 pid, const QString &main)
{
    QStringList others;
    const QList<WId> managed = UnderWindowManager::stacking();
    for (const QString &window : windowsOf(pid, QStringLiteral("."))) {
        if (window != main && managed.contains(WId(window.toULongLong())))
            others << window;
    }
    return others;
}

// The main window's ICCCM state: "Normal", "Iconic", or empty when it is withdrawn (hidden).
inline QString windowState(const QString &window)
{
    const QString text = run(QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("WM_STATE")});
    const qsizetype at = text.indexOf(QStringLiteral("window state: "));
    return at < 0 ? QString() : text.mid(at + 14).section(QLatin1Char('\n'), 0, 0).trimmed();
}

inline bool viewable(const QString &window)
{
    return run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window}).contains(QStringLiteral("IsViewable"));
}

} // namespace ProgramWindows
