#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWebEnginePage>

#include <functional>

class QDialog;
class QTimer;

// Watches every page of the embedded browser through Qt WebEngine itself: its load reports,
// its report of a renderer that ended, and a heartbeat (`runJavaScript` of
// "document.readyState") at most every 5 s. When a fully loaded page leaves a heartbeat
// unanswered for more than 8 s, the renderer process that runs it is ended (at most three
// times until a new page is attached) and every page it ran is loaded again; a renderer that
// ends by itself (a crash, the system's memory killer) gets its pages loaded again too.
//
// The 1000 ms tick runs only while it has something to watch: a probe in flight or a
// recovery; between answered probes it rests until the next probe is due. The 3000 ms page
// list runs only after a browser view was created or shown, until a pass finds no new page.
//
// No debugging endpoint is involved: the browser's remote-debugging port stays closed unless
// the user turns on plug-in debugging.
class CefHealthWatcher : public QObject
{
    Q_OBJECT
public:
    struct Session
    {
        QPointer<QWebEnginePage> page;
        QString targetId;
        QString pageUrl;
        bool probeInFlight = false;
        bool answered = false;
        bool documentReady = false;
        bool loading = false;
        qint64 probeSentMs = 0;
        qint64 lastProbeMs = 0;
        int probeId = 0;
        int nextId = 1;
        int reloads = 0; // times the page was loaded again after its renderer ended
    };

    struct Options
    {
        int startDelayMs = 5000;
        std::function<qint64()> clock; // milliseconds since the epoch
        // Ends a renderer process; default: SIGKILL, only to a process of this user other
        // than this one. Tests may watch or replace it.
        std::function<bool(qint64 pid)> endRenderer;
        bool startTimers = true;
    };

    explicit CefHealthWatcher(QObject *parent = nullptr);
    CefHealthWatcher(const Options &options, QObject *parent);
    ~CefHealthWatcher() override;

    // Attaches every page of the program's browser views not watched yet.
    void pollTargets();
    void attachTarget(QWebEnginePage *page);
    void removeSession(Session *session);
    void sendProbe(Session *session);
    void handleProbeAnswer(Session *session, int probeId, const QString &readyState);
    void evaluateStall();
    void startRecovery(Session *session);
    void onRenderProcessTerminated(Session *session, QWebEnginePage::RenderProcessTerminationStatus status, int exitCode);

    // One pass of the 1000 ms timer (public so that tests drive it with their clock).
    void tick();
    // A browser view was created: its page is attached at the next turn of the event loop
    // (by the watcher the browser module started; nothing when there is none).
    static void noteNewView();

    // Timer state for tests: the tick, the rest until the next probe, the page list.
    bool isTicking() const;
    int restMs() const;   // -1 when not resting
    bool isListingPages() const;

    static void showFrozenPageDialog(const QString &displayName, const QString &pageUrl, bool sameAsLast);
    static QString pageDisplayName(const QString &pageUrl);
    // The plug-in whose page the session shows (its name), else the page's own display name.
    static QString servedName(const Session *session);
    static QDialog *frozenPageDialog();

    // State for tests.
    QList<Session *> sessions() const { return m_sessions.values(); }
    Session *session(const QString &targetId) const { return m_sessions.value(targetId); }
    Session *sessionOf(const QWebEnginePage *page) const;
    int recoveryCount() const { return m_recoveryCount; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    qint64 now() const;
    void startWatching();
    void listPagesAgain();
    // After a tick or an answer: go on ticking, or rest until the next probe is due.
    void scheduleTicks();
    // Every watched page whose renderer is the one with this process id.
    QList<Session *> sessionsOfRenderer(qint64 pid) const;
    void recoverPage(Session *session);

    Options m_options;
    QHash<QString, Session *> m_sessions;
    QTimer *m_probeTimer = nullptr;
    QTimer *m_restTimer = nullptr;
    QTimer *m_pollTimer = nullptr;
    bool m_watching = false;
    bool m_recoveryActive = false;
    bool m_stallLogged = false;
    int m_recoveryCount = 0;
    bool m_loopGuardLogged = false;
    QString m_lastCulprit;
    qint64 m_recoveryStartMs = 0;
    qint64 m_endedRenderer = 0;
    int m_nextTargetId = 1;
};
