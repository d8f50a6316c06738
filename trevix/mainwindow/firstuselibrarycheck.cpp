#include "mainwindow/firstuselibrarycheck.h"

#include "edition/kxcoreconfiguration.h"
#include "lazylibrary/lazylibrary.h"

#include <QApplication>
#include <QFutureWatcher>
#include <QMessageBox>
#include <QProcess>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>
#include <QtDebug>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>

namespace {

std::atomic<int> g_guiWaitMs{3000};

QString &checkingProgram()
{
    static QString program;
    return program;
}

QString oneLine(QString text)
{
    return text.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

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
    box->setTextFormat(Qt::PlainText);
}

} // namespace

FirstUseLibraryCheck::FirstUseLibraryCheck(QObject *parent) : QObject(parent)
{
}

int FirstUseLibraryCheck::runInThisProcess()
{
    for (const LazyLibrary::Checked &library : LazyLibrary::check()) {
        const bool loaded = library.reason.empty();
        const QString line = QStringLiteral("%1\t%2\t%3\t%4\n")
                                 .arg(loaded ? QStringLiteral("library") : QStringLiteral("missing"),
                                      QString::fromStdString(library.library.soname),
                                      QString::fromStdString(library.library.package),
                                      oneLine(QString::fromStdString(loaded ? library.file : library.reason)));
        std::fputs(line.toUtf8().constData(), stdout);
    }
    std::fflush(stdout);
    return 0;
}

QList<FirstUseLibraryCheck::Missing> FirstUseLibraryCheck::parse(const QByteArray &output)
{
    QList<Missing> missing;
    for (const QByteArray &line : output.split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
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
    auto *watcher = new QFutureWatcher<QList<Missing>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        const QList<Missing> missing = watcher->result();
        watcher->deleteLater();
        emit sigChecked(missing);
    });
    watcher->setFuture(QtConcurrent::run([program, timeoutMs] {
        QProcess copy;
        copy.setProcessChannelMode(QProcess::SeparateChannels);
        copy.start(program, {QLatin1String(kOption)});
        const bool finished = copy.waitForFinished(timeoutMs);
        if (!finished || copy.exitStatus() != QProcess::NormalExit || copy.exitCode() != 0) {
            copy.kill();
            copy.waitForFinished(1000);
            qWarning().noquote() << "The libraries loaded on first use could not be checked:"
                                 << (finished ? QStringLiteral("the check ended with %1").arg(copy.exitCode())
                                              : copy.errorString());
            return QList<Missing>();
        }
        return parse(copy.readAllStandardOutput());
    }));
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
    const QString text =
        QStringLiteral("%1 cannot load libraries it needs:\n\n%2\n\nInstall the packages named (for example "
                       "\"sudo apt install %3\") and start %1 again. Until then, %1 closes when it first needs one of "
                       "them.")
            .arg(name, lines.join(QLatin1Char('\n')), packages(missing));
    auto *box = new QMessageBox(QMessageBox::Critical, name, text, QMessageBox::Close, parent);
    box->setObjectName(QStringLiteral("missingLibraries"));
    box->setDetailedText(reasons.join(QLatin1Char('\n')));
    styleBox(box);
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
    qCritical().noquote() << text;
    QCoreApplication *application = QCoreApplication::instance();
    if (!qobject_cast<QApplication *>(application))
        return;
    const auto show = [text] {
        const QString name = KXCoreConfiguration::getSoftwareName();
        QMessageBox box(QMessageBox::Critical, name,
                        QStringLiteral("%1\n\nInstall the package named and start %2 again. %2 closes now.").arg(text, name),
                        QMessageBox::Close);
        box.setObjectName(QStringLiteral("libraryLoadFailure"));
        styleBox(&box);
        box.exec();
    };
    if (QThread::currentThread() == application->thread()) {
        show();
        return;
    }
    // Another thread: the GUI thread shows the message, unless it is busy (it may be waiting
    // for this very thread), and this thread waits until the user closed it.
    struct Handover
    {
        std::mutex mutex;
        std::condition_variable changed;
        bool taken = false;
        bool abandoned = false;
        bool closed = false;
    };
    const auto handover = std::make_shared<Handover>();
    QMetaObject::invokeMethod(
        application,
        [handover, show] {
            {
                std::lock_guard<std::mutex> lock(handover->mutex);
                if (handover->abandoned)
                    return;
                handover->taken = true;
            }
            handover->changed.notify_all();
            show();
            {
                std::lock_guard<std::mutex> lock(handover->mutex);
                handover->closed = true;
            }
            handover->changed.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock<std::mutex> lock(handover->mutex);
    if (!handover->changed.wait_for(lock, std::chrono::milliseconds(g_guiWaitMs.load()), [&] { return handover->taken; })) {
        handover->abandoned = true;
        return;
    }
    handover->changed.wait(lock, [&] { return handover->closed; });
}
