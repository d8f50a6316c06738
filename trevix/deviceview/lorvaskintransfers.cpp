#include "deviceview/lorvaskintransfers.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThreadPool>

namespace {

struct Transfers
{
    QThreadPool pool;
    std::atomic<bool> stopping{false};
    bool quitWatched = false;
};

Transfers &transfers()
{
    static Transfers running;
    return running;
}

} // namespace

void LorvaSkinTransfers::start(Work work)
{
    Transfers &all = transfers();
    if (!all.quitWatched && qApp) {
        all.quitWatched = true;
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, &LorvaSkinTransfers::stopAndWait);
    }
    all.pool.start([work = std::move(work), &all] { work(all.stopping); });
}

void LorvaSkinTransfers::stopAndWait()
{
    Transfers &all = transfers();
    all.stopping = true;
    all.pool.waitForDone();
    // Each transfer ends on the GUI thread: its last step was posted to the application.
    if (qApp)
        QCoreApplication::sendPostedEvents(qApp, QEvent::MetaCall);
    all.stopping = false;
}

bool LorvaSkinTransfers::isStopping()
{
    return transfers().stopping;
}
