/*
 * Finds out whether the libraries loaded on first use can be loaded, and handles a load that
 * fails. start() runs a program with the check option as a separate process and parses its output,
 * in the tab-separated format that runInThisProcess() prints; sigChecked then carries the missing
 * ones, in the form logMissing() and showMissing() take. For a failure while the program is
 * running, reportFailure() shows the message and endAfterFailure() runs the registered last work
 * and ends the process. Both reach the GUI thread through GuiThreadMailbox under the same time
 * limit.
 */
#include "mainwindow/firstuselibrarycheck.h"

#include "common/languageutilities.h"
#include "edition/kxcoreconfiguration.h"
#include "lazylibrary/lazylibrary.h"
#include "common/guithreadmailbox.h"
#include "pluginmanager/pluginlaunchcontract.h"
#include "scenes/kxprofilemanager.h"

#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QTimer>
#include <QtDebug>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

// Atomic, since a failure can be reported on a thread other than the one that sets the limit.
std::atomic<int> g_guiWaitMs{3000};

// A static inside a function is built on first use, so callers do not depend on the order in which
// files initialise their globals. An empty function means no work is registered.
std::function<void()> &lastWork()
{
    static std::function<void()> work;
    return work;
}

std::function<void(int)> &programEnd()
{
    static std::function<void(int)> end;
    return end;
}

QString &checkingProgram()
{
    static QString program;
    return program;
}

// Tabs and line ends separate the report's fields and lines; one inside a reason would change the
// field count, and parse() would drop the entry.
QString oneLine(QString text)
{
    return text.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

// Names each package once, in order of first appearance: two libraries from "p1" and one from "p2"
// give "p1 p2", ready for an install command.
QString packages(const QList<FirstUseLibraryCheck::Missing> &missing)
{
    QStringList names;
    for (const FirstUseLibraryCheck::Missing &library : missing) {
        if (!names.contains(library.package))
            names << library.package;
    }
    return names.join(QLatin1Char(' '));
}

void styleBox(QMessageBox *box)
{
    box->setStyleSheet(QStringLiteral("QLabel { color: white; }"));
    // Plain text keeps a "<" in a loader message from being read as markup.
    box->setTextFormat(Qt::PlainText);
}

} // namespace

FirstUseLibraryCheck::FirstUseLibraryCheck(QObject *parent) : QObject(parent)
{
}

// Returns 0 even when libraries are missing, because start() takes any other exit code as a failed
// check. The findings travel in the output alone.
int FirstUseLibraryCheck::runInThisProcess()
{
    for (const LazyLibrary::Checked &library : LazyLibrary::check()) {
        // An empty reason means the library loaded; the fourth field then holds its file,
        // otherwise the reason.
        const bool loaded = library.reason.empty();
        const QString line = QStringLiteral("%1\t%2\t%3\t%4\n")
                                 .arg(loaded ? QStringLiteral("library") : QStringLiteral("missing"),
                                      QString::fromStdString(library.library.soname),
                                      QString::fromStdString(library.library.package),
                                      oneLine(QString::fromStdString(loaded ? library.file : library.reason)));
        std::fputs(line.toUtf8().constData(), stdout);
    }
    // Output into a pipe is buffered in blocks, so the lines are pushed out before the caller goes
    // on to end the process.
    std::fflush(stdout);
    return 0;
}

QList<FirstUseLibraryCheck::Missing> FirstUseLibraryCheck::parse(const QByteArray &output)
{
    QList<Missing> missing;
    for (const QByteArray &line : output.split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        // Skips the lines of loaded libraries, the empty piece after the last line end, and any
        // other text on standard output that lacks this shape.
        if (fields.size() == 4 && fields.at(0) == "missing")
            missing.append({QString::fromUtf8(fields.at(1)), QString::fromUtf8(fields.at(2)), QString::fromUtf8(fields.at(3))});
    }
    return missing;
}

void FirstUseLibraryCheck::setProgram(const QString &program)
{
    checkingProgram() = program;
}

QString FirstUseLibraryCheck::program()
{
    return checkingProgram();
}

void FirstUseLibraryCheck::start(const QString &program, int timeoutMs)
{
    // The copy runs beside the program; its answer comes as events, so no thread waits for it.
    auto *copy = new QProcess(this);
    copy->setProcessChannelMode(QProcess::SeparateChannels);
    auto *deadline = new QTimer(copy);
    deadline->setSingleShot(true);
    // Both outcomes end here. The signals are disconnected before the kill, or the process's end
    // would come back as a second result. The timer is a child of the process object and is
    // deleted with it.
    const auto finish = [this, copy, deadline](const QList<Missing> &missing) {
        deadline->stop();
        copy->disconnect(this);
        copy->kill(); // nothing when it has ended
        copy->deleteLater();
        emit sigChecked(missing);
    };
    const auto fail = [finish](const QString &why) {
        qWarning().noquote() << "The libraries loaded on first use could not be checked:" << why;
        // A failed check sends an empty list, just as one that found nothing missing; only the log
        // tells them apart.
        finish({});
    };
    connect(deadline, &QTimer::timeout, this,
            [fail, timeoutMs] { fail(QStringLiteral("no answer within %1 ms").arg(timeoutMs)); });
    connect(copy, &QProcess::errorOccurred, this, [copy, fail](QProcess::ProcessError error) {
        // A process that never started sends no finished signal, so it is handled here; a crash
        // does send one and is dealt with below.
        if (error == QProcess::FailedToStart)
            fail(copy->errorString());
    });
    connect(copy, &QProcess::finished, this, [copy, fail, finish](int exitCode, QProcess::ExitStatus status) {
        if (status != QProcess::NormalExit || exitCode != 0)
            fail(QStringLiteral("the check ended with %1").arg(exitCode));
        else
            finish(parse(copy->readAllStandardOutput()));
    });
    // Started before the process, so that a failure reported from within start() can still stop
    // it.
    deadline->start(timeoutMs);
    // The copy needs none of the program's descriptors (browser files, sockets, pipes): it
    // starts with standard input, output and error only, as plug-ins do.
    copy->setChildProcessModifier([] { PluginLaunchContract::closeInheritedDescriptors(); });
    copy->start(program, {QLatin1String(kOption)});
}

void FirstUseLibraryCheck::logMissing(const QList<Missing> &missing)
{
    for (const Missing &library : missing)
        qCritical().noquote() << QStringLiteral("A library Trevix needs cannot be loaded: %1 (package %2): %3")
                                     .arg(library.soname, library.package, library.reason);
}

QMessageBox *FirstUseLibraryCheck::showMissing(const QList<Missing> &missing, QWidget *parent)
{
    QStringList lines;
    QStringList reasons;
    for (const Missing &library : missing) {
        lines << QStringLiteral("%1 (package %2)").arg(library.soname, library.package);
        reasons << QStringLiteral("%1: %2").arg(library.soname, library.reason);
    }
    const QString name = KXCoreConfiguration::getSoftwareName();
    // A single arg() call fills the places in one pass, so a percent sign inside a library name is
    // not taken for another place.
    const QString text =
        LanguageUtilities::text("MissingLibraries",
                                QStringLiteral("%1 cannot load libraries it needs:\n\n%2\n\nInstall the packages named (for "
                                               "example \"sudo apt install %3\") and start %1 again. Until then, %1 closes "
                                               "when it first needs one of them."))
            .arg(name, lines.join(QLatin1Char('\n')), packages(missing));
    auto *box = new QMessageBox(QMessageBox::Critical, name, text, QMessageBox::Close, parent);
    box->setObjectName(QStringLiteral("missingLibraries"));
    box->setDetailedText(reasons.join(QLatin1Char('\n')));
    styleBox(box);
    // The box does not block and deletes itself when closed, so the returned pointer holds only
    // until then.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
    return box;
}

void FirstUseLibraryCheck::setGuiWait(int waitForGuiMs)
{
    g_guiWaitMs = waitForGuiMs;
}

void FirstUseLibraryCheck::reportFailure(const char *message)
{
    const QString text = QString::fromUtf8(message);
    // Logged first, so the message is kept even when no box can be shown.
    qCritical().noquote() << text;
    QCoreApplication *application = QCoreApplication::instance();
    // The cast gives null for a program without widgets, or before the application object exists;
    // the log line is then all there is.
    if (!qobject_cast<QApplication *>(application))
        return;
    const auto show = [text] {
        const QString name = KXCoreConfiguration::getSoftwareName();
        QMessageBox box(QMessageBox::Critical, name,
                        LanguageUtilities::text("MissingLibraryCloses",
                                                QStringLiteral("%1\n\nInstall the package named and start %2 again. %2 closes now."))
                            .arg(text, name),
                        QMessageBox::Close);
        box.setObjectName(QStringLiteral("libraryLoadFailure"));
        styleBox(&box);
        // Returns only when the user has closed the box, which is why it can live on the stack,
        // unlike the one in showMissing().
        box.exec();
    };
    // On another thread the GUI thread shows the message, unless it is busy (it may be waiting
    // for this very thread), and this thread waits until the user closed it.
    GuiThreadMailbox::callOnGuiThread<bool>(
        [show] {
            show();
            return true;
        },
        std::chrono::milliseconds(g_guiWaitMs.load()));
}

void FirstUseLibraryCheck::setLastWork(std::function<void()> guiWork)
{
    lastWork() = std::move(guiWork);
}

void FirstUseLibraryCheck::setEnd(std::function<void(int code)> end)
{
    programEnd() = std::move(end);
}

void FirstUseLibraryCheck::endAfterFailure(const char *)
{
    // As a quit ends: what the user changed is written, and the run counts as a clean one
    // (the next start makes its daily backup). No abort, so no crash dump of a missing package.
    if (const std::function<void()> work = lastWork()) {
        // No value means the GUI thread gave no answer within the limit; that is logged and the
        // end goes ahead.
        const std::optional<bool> done = GuiThreadMailbox::callOnGuiThread<bool>(
            [work] {
                work();
                return true;
            },
            std::chrono::milliseconds(g_guiWaitMs.load()));
        if (!done)
            qCritical().noquote() << "Pending edits could not be written before the end: the window did not answer";
    }
    // Comes after the pending edits have had their chance to be written.
    KXProfileManager::markCleanExit();
    qInfo().noquote() << "The program ends after a library could not be loaded";
    // _exit() skips the usual flushing of the standard streams, so it is done by hand.
    std::fflush(stdout);
    std::fflush(stderr);
    // A registered end function may end the process itself; if it returns, the _exit() below still
    // does.
    if (programEnd())
        programEnd()(1);
    ::_exit(1);
}
