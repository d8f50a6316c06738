#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QDialog;
class QNetworkAccessManager;
class QTimer;
class QWebSocket;

// Watches every page of the embedded browser from outside, over its remote-debugging
// endpoint: one DevTools session per page, a readiness probe at most every 5 s, and when a
// fully loaded page leaves a probe unanswered for more than 8 s its script is terminated
// (at most three times until a new page is attached). A small script installed in every
// page records which timer callback is running, so the frozen page can be named afterwards.
//
// The endpoint is only trusted when it is this program's own browser: "/json/version" must
// name a browser whose product begins with the application name, the port must be
// listening in this process, and only "ws://127.0.0.1:<port>/" session addresses are used.
class CefHealthWatcher : public QObject
{
    Q_OBJECT
public:
    struct Session
    {
        QWebSocket *socket = nullptr;
        QString targetId;
        QString pageUrl;
        bool probeInFlight = false;
        bool answered = false;
        bool documentReady = false;
        qint64 probeSentMs = 0;
        qint64 lastProbeMs = 0;
        int probeId = 0;
        int watchLogId = 0;
        int nextId = 1;
    };

    struct Options
    {
        quint16 port = 23519;
        int startDelayMs = 5000;
        std::function<qint64()> clock;        // milliseconds since the epoch
        QString browserProductPrefix;          // default: the application name
        bool requireOwnListeningSocket = true; // the port must be listening in this process
        bool startTimers = true;
    };

    explicit CefHealthWatcher(QObject *parent = nullptr);
    CefHealthWatcher(const Options &options, QObject *parent);
    ~CefHealthWatcher() override;

    void pollTargets();
    void attachTarget(const QString &targetId, const QString &webSocketUrl, const QString &pageUrl);
    void removeSession(Session *session);
    void sendEvaluate(Session *session, const QString &expression, int *requestId);
    void sendProbe(Session *session);
    void handleTextMessage(Session *session, const QString &text);
    void handleWatchLog(Session *session, const QString &recordsJson);
    void evaluateStall();
    void startRecovery(Session *session);
    void queryWatchLogs();

    // One pass of the 1000 ms timer (public so that tests drive it with their clock).
    void tick();

    static void showFrozenPageDialog(const QString &displayName, const QString &pageUrl, bool sameAsLast);
    static QString pageDisplayName(const QString &pageUrl);
    static QDialog *frozenPageDialog();

    // The watch-log script installed in every page.
    static QString watchLogScript();

    // State for tests.
    QList<Session *> sessions() const { return m_sessions.values(); }
    Session *session(const QString &targetId) const { return m_sessions.value(targetId); }
    int recoveryCount() const { return m_recoveryCount; }
    bool isRecoveryActive() const { return m_recoveryActive; }
    bool isEndpointTrusted() const { return m_endpointTrusted; }

private:
    void sendMessage(Session *session, const QJsonObject &message);
    void readTargetList(const QByteArray &body);
    bool acceptsSessionAddress(const QString &webSocketUrl) const;
    qint64 now() const;

    Options m_options;
    QHash<QString, Session *> m_sessions;
    QNetworkAccessManager *m_network = nullptr;
    QTimer *m_probeTimer = nullptr;
    bool m_recoveryActive = false;
    bool m_watchLogsQueried = false;
    bool m_stallLogged = false;
    int m_recoveryCount = 0;
    bool m_loopGuardLogged = false;
    QString m_lastCulprit;
    qint64 m_recoveryStartMs = 0;
    bool m_endpointTrusted = false;
};
