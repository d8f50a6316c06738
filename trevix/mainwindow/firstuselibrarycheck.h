#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QMessageBox;
class QWidget;

// The libraries Trevix loads on first use (lazylibrary/) are hard dependencies: the first
// call of one that cannot be loaded ends the program. So that this never comes in the middle
// of the user's work unannounced, a copy of the program started with `kOption` loads them all
// (and nothing else) once the window is shown, on a worker; what it cannot load is logged and
// shown to the user with the package to install. A first call that fails all the same tells
// the user too before the program ends.
class FirstUseLibraryCheck : public QObject
{
    Q_OBJECT

public:
    static constexpr const char *kOption = "--check-first-use-libraries";

    struct Missing
    {
        QString soname;
        QString package;
        QString reason;
        bool operator==(const Missing &other) const
        {
            return soname == other.soname && package == other.package && reason == other.reason;
        }
    };

    explicit FirstUseLibraryCheck(QObject *parent = nullptr);

    // The copy's side, run by main for `kOption`: loads every library and writes one line for
    // each, "library<tab>soname<tab>package<tab>file" or "missing<tab>soname<tab>package<tab>
    // reason". The exit code.
    static int runInThisProcess();
    // The "missing" lines.
    static QList<Missing> parse(const QByteArray &output);

    // The program whose copy checks (the running one); none: no check (a window made by tests).
    static void setProgram(const QString &program);
    static QString program();

    // Runs `program kOption` beside this program (at most timeoutMs); sigChecked follows in
    // this object's thread.
    void start(const QString &program, int timeoutMs = 30000);

    // The log lines and the message box (not modal, deleted when closed) for what is missing.
    static void logMissing(const QList<Missing> &missing);
    static QMessageBox *showMissing(const QList<Missing> &missing, QWidget *parent);

    // The program's failure report of a first call that cannot be loaded: logs the message and
    // shows it until the user closes it (on the GUI thread; from another thread when the GUI
    // thread takes it up within waitForGuiMs), then returns, and the program ends.
    static void reportFailure(const char *message);
    static void setGuiWait(int waitForGuiMs);

    // What the program writes before such a failure ends it, as a quit would: the pending
    // edits (run on the GUI thread, or skipped with a log line when the GUI thread does not
    // take it up within the wait) and the clean-exit mark. None set: only the mark.
    static void setLastWork(std::function<void()> guiWork);
    // The program's end after such a failure (the library layer's failure exit): the last
    // work, the clean-exit mark, then exit code 1 without a crash dump. Never returns.
    [[noreturn]] static void endAfterFailure(const char *message);
    // Tests: how the process ends after the last work (default: _exit).
    static void setEnd(std::function<void(int code)> end);

signals:
    // Empty when every library can be loaded.
    void sigChecked(const QList<FirstUseLibraryCheck::Missing> &missing);
};
