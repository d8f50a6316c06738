/*
 * Finds web pages whose renderer has stopped answering, ends that renderer and loads its pages
 * again. Each page gets a Session; tick() sends it a small script as a probe, handleProbeAnswer()
 * takes the reply, and evaluateStall() looks for probes left open too long. startRecovery() only
 * ends the process: the reload follows when the page reports the end, through
 * onRenderProcessTerminated() and recoverPage(). Renderers that end by themselves take the same
 * path. scheduleTicks() keeps the timers to what is needed, ticking each second while a probe or
 * recovery is open and resting otherwise.
 */
#include "cefhealthwatcher.h"

#include "common/languageutilities.h"
#include "edition/kxcoreconfiguration.h"
#include "pluginmanager/hostedpages.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDateTime>
#include <QDialog>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <QtDebug>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One dialog serves the whole program. It deletes itself when closed, and the QPointer then
// becomes null by itself.
QPointer<QDialog> g_frozenPageDialog;

// The watcher the browser module started, for the views that announce themselves.
CefHealthWatcher *&liveWatcher()
{
    // Returned by reference so that the constructor can enter a watcher and the destructor can
    // take it out. It is null while no watcher with running timers exists.
    static CefHealthWatcher *watcher = nullptr;
    return watcher;
}

// Counted from the sending of one probe to the sending of the next for the same page, not from the
// answer.
constexpr qint64 kProbeIntervalMs = 5000;
// The age an open probe must exceed to count as a stall. As ticks come a second apart, a stall is
// normally noticed eight to nine seconds after sending.
constexpr qint64 kStallMs = 8000;
// How long an ended renderer may take to be reported gone before stalls are judged again.
constexpr qint64 kRecoveryGiveUpMs = 6000;
// Counted over all pages together and set back to zero whenever a new page is attached.
constexpr int kMaxRecoveries = 3;
// Counted for each page separately and kept for as long as its session lives.
constexpr int kMaxReloadsPerAttach = 3;

// Only a process of this user, never this process itself.
bool endOwnRenderer(qint64 pid)
{
    // kill() treats zero and negative numbers as process groups, and 1 is the system's first
    // process, so none of these may get through.
    if (pid <= 1 || pid == qint64(::getpid()))
        return false;
    struct stat info {};
    const QByteArray proc = "/proc/" + QByteArray::number(pid);
    // The owner of the /proc entry tells whose process it is. When the entry cannot be read, for
    // instance because the process has already gone, nothing is signalled.
    if (::stat(proc.constData(), &info) != 0 || info.st_uid != ::geteuid())
        return false;
    // SIGKILL cannot be caught or ignored, so it also ends a process stuck in a loop. True means
    // that the signal was sent; the process may still exist for a moment.
    return ::kill(pid_t(pid), SIGKILL) == 0;
}

const char *statusName(QWebEnginePage::RenderProcessTerminationStatus status)
{
    switch (status) {
    case QWebEnginePage::NormalTerminationStatus: return "normally";
    case QWebEnginePage::AbnormalTerminationStatus: return "abnormally";
    case QWebEnginePage::CrashedTerminationStatus: return "in a crash";
    case QWebEnginePage::KilledTerminationStatus: return "killed";
    }
    return "";
}

} // namespace

CefHealthWatcher::CefHealthWatcher(QObject *parent) : CefHealthWatcher(Options{}, parent) {}

// A clock or a way to end renderers that is left empty in the options gets the real one, so a
// caller can replace either. Without startTimers the watcher neither starts by itself nor becomes
// the live one, and noteNewView() does not reach it.
CefHealthWatcher::CefHealthWatcher(const Options &options, QObject *parent) : QObject(parent), m_options(options)
{
    if (!m_options.clock)
        m_options.clock = [] { return QDateTime::currentMSecsSinceEpoch(); };
    if (!m_options.endRenderer)
        m_options.endRenderer = endOwnRenderer;

    m_probeTimer = new QTimer(this);
    m_probeTimer->setInterval(1000);
    connect(m_probeTimer, &QTimer::timeout, this, &CefHealthWatcher::tick);
    // Single shot: it fires once when the earliest probe is due, and the tick it causes arranges
    // the next wake-up.
    m_restTimer = new QTimer(this);
    m_restTimer->setSingleShot(true);
    connect(m_restTimer, &QTimer::timeout, this, &CefHealthWatcher::tick);
    m_pollTimer = new QTimer(this);
    m_pollTimer->setInterval(3000);
    connect(m_pollTimer, &QTimer::timeout, this, &CefHealthWatcher::listPagesAgain);
    if (m_options.startTimers) {
        liveWatcher() = this;
        QTimer::singleShot(m_options.startDelayMs, Qt::CoarseTimer, this, &CefHealthWatcher::startWatching);
    }
}

void CefHealthWatcher::startWatching()
{
    // Must be set before the poll and the tick below, because scheduleTicks() returns at once
    // while it is false.
    m_watching = true;
    // Views shown from now on are found without a poll; hidden ones announce themselves.
    qApp->installEventFilter(this);
    pollTargets();
    m_pollTimer->start();
    tick();
}

void CefHealthWatcher::noteNewView()
{
    // The work is queued because the caller may be in the middle of building or showing the view;
    // by the time it runs, that call has returned. The watcher is the context object, so the
    // queued call is dropped if the watcher is deleted first.
    if (CefHealthWatcher *watcher = liveWatcher())
        QMetaObject::invokeMethod(watcher, [watcher] {
            // Before watching starts nothing is needed, because startWatching() polls all the
            // views itself. Afterwards the poll timer is started again, since listPagesAgain() may
            // have stopped it.
            if (watcher->m_watching) {
                watcher->pollTargets();
                watcher->m_pollTimer->start();
            }
        }, Qt::QueuedConnection);
}

void CefHealthWatcher::listPagesAgain()
{
    const int before = m_sessions.size();
    pollTargets();
    // pollTargets() only adds sessions, so an unchanged count means that this pass found nothing
    // new. Polling then rests until a view is shown or announces itself.
    if (m_sessions.size() == before)
        m_pollTimer->stop();
}

bool CefHealthWatcher::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sees the events of the whole application, so the cheap type test comes first. The
    // event is never swallowed, and a view whose page already has a session causes no new poll.
    if (event->type() == QEvent::Show) {
        auto *view = qobject_cast<QWebEngineView *>(watched);
        if (view && view->page() && !sessionOf(view->page()))
            noteNewView();
    }
    return QObject::eventFilter(watched, event);
}

bool CefHealthWatcher::isTicking() const
{
    return m_probeTimer->isActive();
}

// Gives the length set for the current rest, not the time left, or -1 when the watcher is not
// resting.
int CefHealthWatcher::restMs() const
{
    return m_restTimer->isActive() ? m_restTimer->interval() : -1;
}

bool CefHealthWatcher::isListingPages() const
{
    return m_pollTimer->isActive();
}

// Chooses the next wake-up from the state of all sessions and leaves at most one of the two tick
// timers running. It is called after an attach, an answer and a tick, the moments at which that
// choice can change.
void CefHealthWatcher::scheduleTicks()
{
    if (!m_watching)
        return;
    bool busy = m_recoveryActive;
    qint64 nextProbe = -1;
    for (const Session *session : std::as_const(m_sessions)) {
        if (!session->page)
            continue;
        // An open probe has to be looked at each second, or a stall would be noticed only after a
        // rest.
        if (session->probeInFlight)
            busy = true;
        const qint64 due = session->lastProbeMs + kProbeIntervalMs;
        if (nextProbe < 0 || due < nextProbe)
            nextProbe = due;
    }
    if (busy) {
        m_restTimer->stop();
        // A running timer is left alone, because starting it again would push the next tick back
        // by a full second.
        if (!m_probeTimer->isActive())
            m_probeTimer->start();
        return;
    }
    m_probeTimer->stop();
    if (nextProbe < 0) {
        m_restTimer->stop();   // no page: the next attach wakes the ticks
        return;
    }
    // With the clock at 20000 and the earliest last probe at 17000, that probe is due at 22000 and
    // the rest is 2000 ms. The lower bound covers probes already overdue; the upper one keeps the
    // rest short when the clock was set back.
    m_restTimer->start(int(qBound<qint64>(0, nextProbe - now(), kProbeIntervalMs)));
}

CefHealthWatcher::~CefHealthWatcher()
{
    // Only the registered watcher clears the entry, so destroying another one does not cut off the
    // live one.
    if (liveWatcher() == this)
        liveWatcher() = nullptr;
    for (Session *session : std::as_const(m_sessions)) {
        if (session->page)
            session->page->disconnect(this);
    }
    qDeleteAll(m_sessions);
}

qint64 CefHealthWatcher::now() const
{
    return m_options.clock();
}

void CefHealthWatcher::pollTargets()
{
    // Every page of the program lives in a browser view (plug-in pages, inspectors, the store).
    const QWidgetList widgets = QApplication::allWidgets();
    // Other widgets and pages that already have a session are passed over, so the poll can be
    // repeated at any time.
    for (QWidget *widget : widgets) {
        auto *view = qobject_cast<QWebEngineView *>(widget);
        if (view && view->page() && !sessionOf(view->page()))
            attachTarget(view->page());
    }
}

CefHealthWatcher::Session *CefHealthWatcher::sessionOf(const QWebEnginePage *page) const
{
    for (Session *session : m_sessions) {
        if (session->page == page)
            return session;
    }
    return nullptr;
}

// Several pages can share one renderer. A pid of zero, which a page without a process reports,
// matches nothing; otherwise all such pages would appear to belong together.
QList<CefHealthWatcher::Session *> CefHealthWatcher::sessionsOfRenderer(qint64 pid) const
{
    QList<Session *> found;
    for (Session *session : m_sessions) {
        if (session->page && pid > 0 && session->page->renderProcessPid() == pid)
            found << session;
    }
    return found;
}

// Null and already known pages are ignored, so each page has at most one session. The handlers
// below keep the session's id and look it up again at each signal, because a Session pointer could
// outlive its object; for an id that is gone the lookup gives null.
void CefHealthWatcher::attachTarget(QWebEnginePage *page)
{
    if (!page || sessionOf(page))
        return;
    auto *session = new Session;
    session->page = page;
    // Numbers are handed out in rising order and not used again, so a late callback cannot reach a
    // newer session by mistake.
    session->targetId = QString::number(m_nextTargetId++);
    session->pageUrl = HostedPages::shownAddress(page->url());
    m_sessions.insert(session->targetId, session);
    const QString id = session->targetId;

    // By the time destroyed() is emitted the QPointer to the page is already null, so
    // removeSession() does not touch the dying page.
    connect(page, &QObject::destroyed, this, [this, id] { removeSession(m_sessions.value(id)); });
    connect(page, &QWebEnginePage::loadStarted, this, [this, id] {
        if (Session *s = m_sessions.value(id))
            s->loading = true;
    });
    connect(page, &QWebEnginePage::loadProgress, this, [this, id](int progress) {
        if (Session *s = m_sessions.value(id))
            s->loading = progress < 100;
    });
    // A page whose renderer ended reports an empty address: the last one it showed is kept,
    // so that what is logged about it still names it.
    connect(page, &QWebEnginePage::loadFinished, this, [this, id](bool) {
        if (Session *s = m_sessions.value(id)) {
            s->loading = false;
            if (s->page && !s->page->url().isEmpty())
                s->pageUrl = HostedPages::shownAddress(s->page->url());
        }
    });
    connect(page, &QWebEnginePage::urlChanged, this, [this, id](const QUrl &url) {
        if (Session *s = m_sessions.value(id); s && !url.isEmpty())
            s->pageUrl = HostedPages::shownAddress(url);
    });
    connect(page, &QWebEnginePage::renderProcessTerminated, this,
            [this, id](QWebEnginePage::RenderProcessTerminationStatus status, int exitCode) {
                if (Session *s = m_sessions.value(id))
                    onRenderProcessTerminated(s, status, exitCode);
            });

    // A new page gives recovery a full allowance again and lets the guard's message be logged once
    // more.
    m_recoveryCount = 0;
    m_loopGuardLogged = false;
    qInfo().noquote() << "[CefHealthWatcher] attach" << ('"' + session->pageUrl + '"');
    scheduleTicks(); // a new page is probed at the next tick
}

void CefHealthWatcher::removeSession(Session *session)
{
    // Null comes from a lookup of an unknown id. The second test keeps a session that is not the
    // one stored under its id from being removed.
    if (!session || m_sessions.value(session->targetId) != session)
        return;
    // Taken out of the map before it is deleted, so no lookup can return a freed session.
    m_sessions.remove(session->targetId);
    if (session->page)
        session->page->disconnect(this);
    delete session;
}

void CefHealthWatcher::sendProbe(Session *session)
{
    if (!session->page)
        return;
    // Each probe has its own number, so an answer to an earlier one can be told apart. The caller
    // makes sure that no probe is already open for this page.
    session->probeId = session->nextId++;
    session->probeInFlight = true;
    session->probeSentMs = now();
    session->lastProbeMs = session->probeSentMs;
    // The answer needs the page's renderer to run a script: a page whose script never returns
    // cannot give it. The page's own scripts cannot see or answer it (a world of its own).
    const QPointer<CefHealthWatcher> self(this);
    // The callback may run after the watcher, the session or this probe is gone. It therefore
    // holds a guarded pointer, the id and the probe number, and checks each before anything is
    // changed.
    const QString id = session->targetId;
    const int probe = session->probeId;
    session->page->runJavaScript(QStringLiteral("document.readyState"), QWebEngineScript::ApplicationWorld,
                                 [self, id, probe](const QVariant &answer) {
                                     if (!self)
                                         return;
                                     if (Session *s = self->session(id))
                                         self->handleProbeAnswer(s, probe, answer.toString());
                                 });
}

void CefHealthWatcher::handleProbeAnswer(Session *session, int probeId, const QString &readyState)
{
    // An answer counts only for the probe now open. If probe 4 was written off by startRecovery()
    // and probe 5 has been sent, a late answer to 4 must not close 5.
    if (!session->probeInFlight || probeId != session->probeId)
        return;
    session->probeInFlight = false;
    // A stall is declared only for a page that has answered before, so one that has never managed
    // to run the script is not taken for frozen.
    session->answered = true;
    // The answer "loading" closes the probe but leaves documentReady as it was.
    if (readyState == QLatin1String("interactive") || readyState == QLatin1String("complete"))
        session->documentReady = true;    scheduleTicks();
}

// Dead sessions go first, then stalls are judged, then new probes are sent. The loops run over the
// copied list that values() returns, because removing a session changes the map.
void CefHealthWatcher::tick()
{
    const qint64 current = now();
    for (Session *session : m_sessions.values()) {
        if (!session->page)
            removeSession(session);
    }

    if (m_recoveryActive) {
        // Without this limit a renderer whose end is never reported would keep the recovery open,
        // and no later stall would be judged.
        if (current - m_recoveryStartMs >= kRecoveryGiveUpMs) {
            qWarning().noquote() << "[CefHealthWatcher] the ended renderer" << m_endedRenderer
                                 << "was not reported gone; recovery ends";
            m_recoveryActive = false;
        }
    } else {
        evaluateStall();
    }

    for (Session *session : m_sessions.values()) {
        // After a recovery started in this same tick, lastProbeMs is the present time, so no page
        // is probed again for five seconds.
        if (session->page && !session->probeInFlight && current - session->lastProbeMs >= kProbeIntervalMs)
            sendProbe(session);
    }    scheduleTicks();
}

void CefHealthWatcher::evaluateStall()
{
    const qint64 current = now();
    bool stillLoadingStall = false;
    for (Session *session : m_sessions.values()) {
        // For a probe sent at 10000, the age at 18000 is exactly 8000 and not yet a stall; at
        // 18001 it is.
        const bool stalled = session->answered && session->probeInFlight && current - session->probeSentMs > kStallMs;
        if (!stalled)
            continue;
        // The renderer is ended only when the document had been ready and no load is under way, as
        // a heavy load can keep a healthy page from answering.
        if (session->documentReady && !session->loading) {
            startRecovery(session);
            // One recovery at a time: startRecovery() has just written off every open probe, so
            // the remaining sessions have nothing left to judge.
            return;
        }
        stillLoadingStall = true;
        // Logged once for a stretch of such stalls, not at every tick. The flag is cleared below
        // as soon as a pass finds none.
        if (!m_stallLogged) {
            m_stallLogged = true;
            qInfo().noquote() << "[CefHealthWatcher] stall on still-loading page," << "not terminating"
                              << ('"' + session->pageUrl + '"');
        }
    }
    if (!stillLoadingStall)
        m_stallLogged = false;
}

void CefHealthWatcher::startRecovery(Session *session)
{
    const qint64 current = now();
    // The probes of all pages are written off, because others in the same renderer cannot answer
    // either and would be seen as stalls of their own. This comes before the guard, so a refused
    // recovery also waits for a new probe to be sent and grow old, about 13 seconds, before the
    // next attempt.
    for (Session *each : m_sessions) {
        each->probeInFlight = false;
        each->lastProbeMs = current;
    }
    // After three renderers have been ended without a new page in between, stalls are still found
    // but nothing more is ended.
    if (m_recoveryCount >= kMaxRecoveries) {
        if (!m_loopGuardLogged) {
            m_loopGuardLogged = true;
            qWarning().noquote() << "[CefHealthWatcher] terminate loop guard hit,"
                                 << "stopping recovery until next page attach";
        }
        return;
    }
    // The pages are collected before the renderer is ended, because afterwards they can no longer
    // be matched by its pid.
    const qint64 pid = session->page ? session->page->renderProcessPid() : 0;
    // The pages that renderer runs are all frozen with it; it can be named only when it ran one.
    const QList<Session *> frozen = sessionsOfRenderer(pid);
    // A failure returns before the count is raised and before the recovery is marked active, so
    // nothing waits for an end that will not come.
    if (pid <= 0 || !m_options.endRenderer(pid)) {
        qWarning().noquote() << "[CefHealthWatcher] stall detected, but the renderer of"
                             << ('"' + session->pageUrl + '"') << "could not be ended";
        return;
    }
    ++m_recoveryCount;
    // From here on stalls are not judged until a page reports its renderer's end or the give-up
    // time passes.
    m_recoveryActive = true;
    m_recoveryStartMs = current;
    m_endedRenderer = pid;
    qWarning().noquote() << "[CefHealthWatcher] stall detected, renderer" << pid << "ended via"
                         << ('"' + session->pageUrl + '"');
    // Only a renderer with a single page tells which page froze it. With several, all of them stop
    // answering alike, so no page is blamed and no dialog appears.
    if (frozen.size() == 1) {
        const QString href = session->pageUrl;
        qWarning().noquote() << "[CefHealthWatcher] CULPRIT page" << ('"' + href + '"');
        // The comparison with the last culprit must come before the next line overwrites it;
        // otherwise every page would count as a repeat.
        showFrozenPageDialog(pageDisplayName(href), href, href == m_lastCulprit);
        m_lastCulprit = href;
    } else {
        qWarning().noquote() << "[CefHealthWatcher] the renderer ran" << frozen.size()
                             << "pages; no attribution";
    }
}

void CefHealthWatcher::onRenderProcessTerminated(Session *session, QWebEnginePage::RenderProcessTerminationStatus status,
                                                 int exitCode)
{
    // Each page the renderer served reports its end: each names its plug-in and its page.
    // (A page made just before, not loaded yet, shows no address.)
    const QString served = '"' + servedName(session) + '"'
        + (session->pageUrl.isEmpty() ? QString() : QStringLiteral(" (") + session->pageUrl + ')');
    qWarning().noquote() << "[CefHealthWatcher] the renderer of" << served << "ended" << statusName(status) << "with"
                         << exitCode;
    m_recoveryActive = false;
    // A renderer that ended normally has not failed, so its page is not loaded again.
    if (status == QWebEnginePage::NormalTerminationStatus)
        return;
    recoverPage(session);
}

void CefHealthWatcher::recoverPage(Session *session)
{
    // The session goes back to the state of a page that has not answered yet. The loading page
    // must answer a probe and report itself ready before it can be judged frozen again, and the
    // first probe waits five seconds.
    session->probeInFlight = false;
    session->answered = false;
    session->documentReady = false;
    session->lastProbeMs = now();
    // Three ends are each followed by a reload; the fourth leaves the page as it is. This stops a
    // page that brings its renderer down at every load from being loaded forever.
    if (session->reloads >= kMaxReloadsPerAttach) {
        qWarning().noquote() << "[CefHealthWatcher]" << ('"' + session->pageUrl + '"')
                             << "is not loaded again: its renderer ended too often";
        return;
    }
    ++session->reloads;
    // Loaded again once the browser has finished with the ended renderer.
    QTimer::singleShot(0, session->page.data(), [page = session->page] {
        if (page)
            page->triggerAction(QWebEnginePage::Reload);
    });
}

QString CefHealthWatcher::servedName(const Session *session)
{
    // A plug-in's page carries its plug-in's name on the view that shows it.
    for (QObject *holder = session->page ? QWebEngineView::forPage(session->page) : nullptr; holder;
         holder = holder->parent()) {
        // A missing property reads as an empty string, so the walk goes on from the view through
        // its parents until one carries a name. If none does, the address supplies it.
        const QString name = holder->property("pluginName").toString();
        if (!name.isEmpty())
            return name;
    }
    return pageDisplayName(session->pageUrl);
}

QString CefHealthWatcher::pageDisplayName(const QString &pageUrl)
{
    const QUrl url(pageUrl, QUrl::TolerantMode);
    // Empty for an address that is not a local file; its decoded path is then used instead.
    QString path = url.toLocalFile();
    if (path.isEmpty())
        path = url.path(QUrl::FullyDecoded);
    if (pageUrl.contains(QLatin1String("keyboardWeb")))
        return LanguageUtilities::text("CefFrozenKeyboardPage", "Keyboard Page");
    // The last "/plugins/" is taken, so a folder of that name higher up in the path does not
    // mislead. The 9 below is the length of that text.
    const int at = path.lastIndexOf(QLatin1String("/plugins/"));
    if (at < 0)
        return path;
    const QString rest = path.mid(at + 9);
    // For ".../plugins/abc/ui/index.html" the rest is "abc/ui/index.html" and the folder "abc".
    // Without a further slash the whole rest is the name.
    const QString folder = rest.left(rest.indexOf(QLatin1Char('/')) < 0 ? rest.size() : rest.indexOf(QLatin1Char('/')));
    // Looked for beside the page's own file, not in the plug-in's top folder. A missing file,
    // broken JSON or an empty name all lead to the folder name below.
    QFile manifest(QFileInfo(path).absolutePath() + QStringLiteral("/manifest.json"));
    if (manifest.open(QIODevice::ReadOnly)) {
        const QString name = QJsonDocument::fromJson(manifest.readAll()).object().value(QStringLiteral("Name")).toString();
        if (!name.isEmpty())
            return name;
    }
    return folder;
}

QDialog *CefHealthWatcher::frozenPageDialog()
{
    return g_frozenPageDialog;
}

void CefHealthWatcher::showFrozenPageDialog(const QString &displayName, const QString &pageUrl, bool sameAsLast)
{
    if (g_frozenPageDialog) {
        // A repeat of the same page brings the open dialog forward instead of replacing it, as its
        // text already fits.
        if (sameAsLast) {
            g_frozenPageDialog->raise();
            g_frozenPageDialog->activateWindow();
            return;
        }
        g_frozenPageDialog->close();
        // The closed dialog is deleted through the event loop, so the QPointer would still hold it
        // here and is cleared by hand.
        g_frozenPageDialog = nullptr;
    }
    // Name and address are filled in together in one pass, so percent signs in an encoded address
    // are not taken for place markers.
    const QString text =
        LanguageUtilities::text("CefPageFrozen", "A frozen page was detected and automatically recovered.\nFrozen page:\n%1\nFile: %2")
            .arg(displayName, pageUrl);

    auto *dialog = new QDialog(nullptr, Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    dialog->setWindowTitle(QStringLiteral("Trevix"));
    auto *layout = new QVBoxLayout(dialog);
    auto *top = new QHBoxLayout;
    auto *icon = new QLabel(dialog);
    icon->setPixmap(dialog->style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    icon->setAlignment(Qt::AlignTop);
    auto *label = new QLabel(text, dialog);
    label->setObjectName(QStringLiteral("frozenPageText"));
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    top->addWidget(icon, 0);
    top->addWidget(label, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    auto *copy = new QPushButton(LanguageUtilities::text("CopyDetails", "Copy Details"), dialog);
    // The text is captured by value because the click comes after this function has returned.
    QObject::connect(copy, &QPushButton::clicked, dialog, [text] { QApplication::clipboard()->setText(text); });
    bottom->addWidget(copy);
    layout->addLayout(top);
    layout->addLayout(bottom);
    const QString colour = KXCoreConfiguration::getSoftwareUUID() == QLatin1String("GRAVOS_DECK")
                               ? QStringLiteral("#323338")
                               : QStringLiteral("rgb(48, 48, 48)");
    dialog->setStyleSheet(
        QStringLiteral("QWidget { background-color: %1; }QLabel { color: white; background: transparent; }"
                       "QPushButton { color: white; background-color: rgb(50, 50, 50); border: 1px solid rgb(122, "
                       "122, 122); border-radius: 5px; padding: 2px; }QPushButton:hover { background-color: rgb(70, "
                       "70, 70); }QPushButton:pressed { background-color: rgb(40, 40, 40); }")
            .arg(colour));
    dialog->setFixedSize(520, 160);
    // Closing deletes the dialog, which empties g_frozenPageDialog, so the next frozen page gets a
    // new one.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    g_frozenPageDialog = dialog;
    dialog->show();
}
