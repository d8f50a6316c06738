/*
 * Watches the program's embedded browser pages through the browser's local debugging port and
 * frees one whose script hangs. pollTargets() finds pages and opens a WebSocket session for each;
 * tick() sends probes, notices overdue answers and steers a recovery. A recovery terminates the
 * running script, waits, then reads the log that watchLogScript() planted in the pages to name the
 * one whose timer callback never finished. Everything runs through Qt signals and timers, and
 * m_sessions owns the session records, so a session must leave the map when it is deleted.
 */
#include "cefhealthwatcher.h"

#include "common/languageutilities.h"
#include "edition/kxcoreconfiguration.h"
#include "os/loopbackportowner.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDateTime>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebSocket>
#include <QtDebug>

namespace {

// One dialog for the whole process. It deletes itself on closing, and the QPointer then turns null
// by itself.
QPointer<QDialog> g_frozenPageDialog;

// A script that hangs just after an answer is noticed after about 13 seconds: up to 5 until the
// next probe is sent, then more than 8 without an answer, plus the one-second steps of tick().
constexpr qint64 kProbeIntervalMs = 5000;
constexpr qint64 kStallMs = 8000;
// Both recovery times count from the termination, so pages have about 5 seconds, from second 1 to
// second 6, to deliver their logs.
constexpr qint64 kWatchLogDelayMs = 1000;
constexpr qint64 kRecoveryGiveUpMs = 6000;
constexpr qint64 kCulpritWindowMs = 60000;
constexpr int kMaxRecoveries = 3;

// Reads the log and empties it in one step, so a record is reported once. A page without the
// script yields an empty list.
const char *const kWatchLogQuery =
    "(function(){var L=window.__cefWatchLog||[];window.__cefWatchLog=[];return JSON.stringify(L);})()";

QString uiText(const char *key, const char *fallback)
{
    return LanguageUtilities::instance()->getTranslation(QString::fromLatin1(key), QString::fromUtf8(fallback));
}

} // namespace

CefHealthWatcher::CefHealthWatcher(QObject *parent) : CefHealthWatcher(Options{}, parent) {}

CefHealthWatcher::CefHealthWatcher(const Options &options, QObject *parent) : QObject(parent), m_options(options)
{
    // Every time comparison goes through now(), so a caller's clock can replace the system's.
    if (!m_options.clock)
        m_options.clock = [] { return QDateTime::currentMSecsSinceEpoch(); };
    // pollTargets() compares this prefix with the product name the browser reports.
    if (m_options.browserProductPrefix.isEmpty())
        m_options.browserProductPrefix = QCoreApplication::applicationName();

    m_network = new QNetworkAccessManager(this);
    m_probeTimer = new QTimer(this);
    m_probeTimer->setInterval(1000);
    connect(m_probeTimer, &QTimer::timeout, this, &CefHealthWatcher::tick);
    auto *pollTimer = new QTimer(this);
    pollTimer->setInterval(3000);
    connect(pollTimer, &QTimer::timeout, this, &CefHealthWatcher::pollTargets);
    // Without startTimers nothing polls or ticks by itself. With it, the first poll comes right
    // after the delay and not one interval later.
    if (m_options.startTimers) {
        QTimer::singleShot(m_options.startDelayMs, Qt::CoarseTimer, this, [this, pollTimer] {
            pollTargets();
            pollTimer->start();
            m_probeTimer->start();
        });
    }
}

CefHealthWatcher::~CefHealthWatcher()
{
    // Frees only the records; the sockets are children of this object and go with it.
    qDeleteAll(m_sessions);
}

qint64 CefHealthWatcher::now() const
{
    return m_options.clock();
}

// Wraps the page's setTimeout and setInterval so that each callback leaves a record, marked as
// running until the finally block clears it. A terminated script does not reach its finally block,
// so the record of the hung callback stays marked; handleWatchLog() looks for exactly that. The
// list keeps the newest 20 records, and callbacks that are not functions pass through unwrapped.
QString CefHealthWatcher::watchLogScript()
{
    // The install flag matters because attachTarget() both registers the script for new documents
    // and runs it in the current one; wrapping twice would record each callback twice.
    return QStringLiteral(
        "(function(){"
        "if(window.__cefWatchInstalled)return 'already';"
        "window.__cefWatchInstalled=true;window.__cefWatchLog=[];"
        "var rec=function(kind,done){var L=window.__cefWatchLog;"
        "if(!done){L.push({kind:kind,href:location.href,t:Date.now(),running:true});"
        "while(L.length>20)L.shift();}"
        "else{for(var i=L.length-1;i>=0;i--){if(L[i].running){L[i].running=false;break;}}}};"
        "var wrap=function(orig,kind){return function(cb){"
        "if(typeof cb!=='function')return orig.apply(window,arguments);"
        "var args=Array.prototype.slice.call(arguments);"
        "args[0]=function(){rec(kind,false);try{return cb.apply(this,arguments);}finally{rec(kind,true);}};"
        "return orig.apply(window,args);};};"
        "window.setTimeout=wrap(window.setTimeout.bind(window),'setTimeout');"
        "window.setInterval=wrap(window.setInterval.bind(window),'setInterval');"
        "return 'installed';})()");
}

void CefHealthWatcher::pollTargets()
{
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(m_options.port);
    // Confirm first that the endpoint is our own browser; a foreign one is never touched.
    QNetworkReply *versionReply = m_network->get(QNetworkRequest(QUrl(base + QStringLiteral("/json/version"))));
    connect(versionReply, &QNetworkReply::finished, this, [this, versionReply, base] {
        versionReply->deleteLater();
        // A failed request needs no handling of its own, because the next poll tries again.
        if (versionReply->error() != QNetworkReply::NoError)
            return;
        const QString browser =
            QJsonDocument::fromJson(versionReply->readAll()).object().value(QStringLiteral("Browser")).toString();
        // The product name would also match a second running copy of this program, so the option
        // adds the test that this very process listens on the port.
        const bool ours = browser.startsWith(m_options.browserProductPrefix)
                          && (!m_options.requireOwnListeningSocket
                              || LoopbackPortOwner::isListeningInThisProcess(m_options.port));
        // Warns only on the change from trusted to foreign, not at every poll.
        if (ours != m_endpointTrusted && !ours)
            qWarning().noquote() << "[CefHealthWatcher] debugging port" << m_options.port
                                 << "does not belong to this program's browser; pages are not watched";
        m_endpointTrusted = ours;
        if (!ours)
            return;
        QNetworkReply *listReply = m_network->get(QNetworkRequest(QUrl(base + QStringLiteral("/json/list"))));
        connect(listReply, &QNetworkReply::finished, this, [this, listReply] {
            listReply->deleteLater();
            if (listReply->error() != QNetworkReply::NoError)
                return;
            readTargetList(listReply->readAll());
        });
    });
}

// The address comes from the reply, so it is held to the loopback host and the configured port
// before a socket is opened. The comparison with the raw text is stricter than the parsed fields:
// a host written as a name, or user information before it, is refused.
bool CefHealthWatcher::acceptsSessionAddress(const QString &webSocketUrl) const
{
    const QUrl url(webSocketUrl);
    return url.scheme() == QLatin1String("ws") && url.host() == QLatin1String("127.0.0.1")
           && url.port() == m_options.port && webSocketUrl.startsWith(QStringLiteral("ws://127.0.0.1:%1/").arg(m_options.port));
}

void CefHealthWatcher::readTargetList(const QByteArray &body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isArray())
        return;
    // Known ids are skipped, so repeated polls add only new pages. A page missing from the list is
    // not dropped here; its closing socket does that. If a session ends while its page lives on,
    // the next poll attaches it again.
    for (const QJsonValue &value : document.array()) {
        const QJsonObject target = value.toObject();
        const QString id = target.value(QStringLiteral("id")).toString();
        const QString address = target.value(QStringLiteral("webSocketDebuggerUrl")).toString();
        if (target.value(QStringLiteral("type")).toString() != QLatin1String("page") || id.isEmpty()
            || address.isEmpty() || m_sessions.contains(id) || !acceptsSessionAddress(address))
            continue;
        attachTarget(id, address, target.value(QStringLiteral("url")).toString());
    }
}

void CefHealthWatcher::attachTarget(const QString &targetId, const QString &webSocketUrl, const QString &pageUrl)
{
    auto *session = new Session;
    session->targetId = targetId;
    session->pageUrl = pageUrl;
    session->socket = new QWebSocket(QString(), QWebSocketProtocol::Version13, this);
    // Entered before the socket is open, so a poll that comes during the connection attempt does
    // not attach the page a second time.
    m_sessions.insert(targetId, session);

    connect(session->socket, &QWebSocket::connected, this, [this, session] {
        // Registration covers documents loaded later, the evaluation below the one already there.
        // The null argument means that nobody waits for that answer.
        sendMessage(session, {{QStringLiteral("method"), QStringLiteral("Page.addScriptToEvaluateOnNewDocument")},
                              {QStringLiteral("params"), QJsonObject{{QStringLiteral("source"), watchLogScript()}}}});
        sendMessage(session, {{QStringLiteral("method"), QStringLiteral("Page.enable")}});
        sendEvaluate(session, watchLogScript(), nullptr);
    });
    connect(session->socket, &QWebSocket::textMessageReceived, this,
            [this, session](const QString &text) { handleTextMessage(session, text); });
    // These lambdas hold the bare session pointer, which stays valid because removeSession() cuts
    // the connections before it deletes the record.
    connect(session->socket, &QWebSocket::disconnected, this, [this, session] { removeSession(session); });
    session->socket->open(QUrl(webSocketUrl));

    // A new page renews the allowance of recoveries and lets the loop guard log again.
    m_recoveryCount = 0;
    m_loopGuardLogged = false;
    qInfo().noquote() << "[CefHealthWatcher] attach" << ('"' + pageUrl + '"');
}

void CefHealthWatcher::removeSession(Session *session)
{
    // Acts only while the map still holds this very session under its id.
    if (!session || m_sessions.value(session->targetId) != session)
        return;
    m_sessions.remove(session->targetId);
    // Must come before the delete, or a late signal would use the freed record. The socket itself
    // goes by deleteLater() because this may be running inside its own disconnected signal.
    session->socket->disconnect(this);
    session->socket->deleteLater();
    delete session;
}

void CefHealthWatcher::sendMessage(Session *session, const QJsonObject &message)
{
    QJsonObject framed = message;
    // Numbers count up per session, and the browser repeats them in its answers; that is how a
    // probe and a log query are told apart.
    framed.insert(QStringLiteral("id"), session->nextId++);
    session->socket->sendTextMessage(QString::fromUtf8(QJsonDocument(framed).toJson(QJsonDocument::Compact)));
}

void CefHealthWatcher::sendEvaluate(Session *session, const QString &expression, int *requestId)
{
    // Taken before sendMessage() uses and raises the counter: with nextId at 12, the caller stores
    // 12, the message carries 12 and the counter moves to 13.
    if (requestId)
        *requestId = session->nextId;
    sendMessage(session, {{QStringLiteral("method"), QStringLiteral("Runtime.evaluate")},
                          {QStringLiteral("params"), QJsonObject{{QStringLiteral("expression"), expression},
                                                                 {QStringLiteral("returnByValue"), true}}}});
}

void CefHealthWatcher::sendProbe(Session *session)
{
    // The page's own script thread has to answer this, so a busy script delays the reply. The
    // value doubles as the sign of whether the page has loaded.
    sendEvaluate(session, QStringLiteral("document.readyState"), &session->probeId);
    session->probeInFlight = true;
    session->probeSentMs = now();
    session->lastProbeMs = session->probeSentMs;
}

void CefHealthWatcher::handleTextMessage(Session *session, const QString &text)
{
    const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
    // Messages with a method are events, not answers to a request.
    if (message.isEmpty() || message.contains(QStringLiteral("method")))
        return;
    const int id = message.value(QStringLiteral("id")).toInt();
    // An evaluation's answer nests the value in a result within a result; where either is absent,
    // this is an empty object.
    const QJsonObject inner = message.value(QStringLiteral("result")).toObject().value(QStringLiteral("result")).toObject();
    // An answer to a probe that startRecovery() has already written off finds the flag cleared and
    // is ignored.
    if (session->probeInFlight && id == session->probeId) {
        session->probeInFlight = false;
        // Only a page that has answered once can later count as stalled, so one that never
        // responded starts no recovery.
        session->answered = true;
        const QString state = inner.value(QStringLiteral("value")).toString();
        if (state == QLatin1String("interactive") || state == QLatin1String("complete"))
            session->documentReady = true;
    } else if (session->watchLogId != 0 && id == session->watchLogId) {
        session->watchLogId = 0;
        if (inner.value(QStringLiteral("type")).toString() == QLatin1String("string"))
            handleWatchLog(session, inner.value(QStringLiteral("value")).toString());
    }
}

void CefHealthWatcher::tick()
{
    const qint64 current = now();
    // values() gives a copy, which is needed because removeSession() changes the map during the
    // loop.
    for (Session *session : m_sessions.values()) {
        if (session->socket->state() == QAbstractSocket::UnconnectedState)
            removeSession(session);
    }

    // While a recovery runs, no new stall is judged. With a start at 100000, the logs are asked
    // for at the first tick from 101000 on, and the attempt is given up at the first one from
    // 106000 on if no page was named.
    if (m_recoveryActive) {
        if (!m_watchLogsQueried && current - m_recoveryStartMs >= kWatchLogDelayMs)
            queryWatchLogs();
        if (m_watchLogsQueried && current - m_recoveryStartMs >= kRecoveryGiveUpMs) {
            qWarning().noquote() << "[CefHealthWatcher] wedge terminated but no stuck"
                                 << "callback found, no attribution";
            m_recoveryActive = false;
            m_watchLogsQueried = false;
        }
    } else {
        evaluateStall();
    }

    // Comes after the stall check, so a probe sent now is judged by later ticks. A session has at
    // most one probe under way, which keeps probeSentMs the age of the unanswered one.
    for (Session *session : m_sessions.values()) {
        if (session->socket->state() == QAbstractSocket::ConnectedState && !session->probeInFlight
            && current - session->lastProbeMs >= kProbeIntervalMs)
            sendProbe(session);
    }
}

void CefHealthWatcher::evaluateStall()
{
    const qint64 current = now();
    bool stillLoadingStall = false;
    for (Session *session : m_sessions.values()) {
        const bool stalled = session->answered && session->probeInFlight && current - session->probeSentMs > kStallMs;
        if (!stalled)
            continue;
        // Only a loaded page is interrupted; a page still loading may be busy with its own start,
        // and cutting that off would leave it half built.
        if (session->documentReady) {
            startRecovery(session);
            // The session found first need not be the guilty page. One recovery serves all of
            // them, and the logs decide later whom to name.
            return;
        }
        stillLoadingStall = true;
        if (!m_stallLogged) {
            m_stallLogged = true;
            qInfo().noquote() << "[CefHealthWatcher] stall on still-loading page," << "not terminating"
                              << ('"' + session->pageUrl + '"');
        }
    }
    // Once no loading page is stalled any more, the next such stall is logged again.
    if (!stillLoadingStall)
        m_stallLogged = false;
}

void CefHealthWatcher::startRecovery(Session *session)
{
    const qint64 current = now();
    // Three recoveries are allowed until attachTarget() sets the count back, so a page that hangs
    // again and again is not interrupted for ever.
    if (m_recoveryCount < kMaxRecoveries) {
        ++m_recoveryCount;
        m_recoveryActive = true;
        m_watchLogsQueried = false;
        m_recoveryStartMs = current;
        sendMessage(session, {{QStringLiteral("method"), QStringLiteral("Runtime.terminateExecution")}});
        // Every waiting probe is forgotten, not just this session's. Their old send times would
        // otherwise count as stalls again as soon as the recovery ends.
        for (Session *each : m_sessions) {
            each->probeInFlight = false;
            each->lastProbeMs = m_recoveryStartMs;
        }
        qWarning().noquote() << "[CefHealthWatcher] stall detected, terminateExecution sent via"
                             << ('"' + session->pageUrl + '"');
        return;
    }
    if (!m_loopGuardLogged) {
        m_loopGuardLogged = true;
        qWarning().noquote() << "[CefHealthWatcher] terminate loop guard hit,"
                             << "stopping recovery until next page attach";
    }
    // Past the limit nothing is terminated, but the probes start over, so the stall is judged
    // afresh after a full probe cycle and not at each tick.
    for (Session *each : m_sessions) {
        each->probeInFlight = false;
        each->lastProbeMs = current;
    }
}

void CefHealthWatcher::queryWatchLogs()
{
    // Set even if no session is connected, because tick() gives up only after the query step.
    m_watchLogsQueried = true;
    for (Session *session : m_sessions.values()) {
        if (session->socket->state() != QAbstractSocket::ConnectedState)
            continue;
        session->watchLogId = 0;
        sendEvaluate(session, QString::fromLatin1(kWatchLogQuery), &session->watchLogId);
    }
}

void CefHealthWatcher::handleWatchLog(Session *session, const QString &recordsJson)
{
    const QJsonDocument document = QJsonDocument::fromJson(recordsJson.toUtf8());
    if (!document.isArray())
        return;
    // With a recovery begun at 100000, a record from 39999 is too old and one from 40000 still
    // counts. The page stamps its records with Date.now(), which is in epoch milliseconds like the
    // default clock here.
    const qint64 oldest = m_recoveryStartMs - kCulpritWindowMs;
    qint64 bestTime = 0;
    QString href;
    bool found = false;
    for (const QJsonValue &value : document.array()) {
        const QJsonObject record = value.toObject();
        const qint64 t = qint64(record.value(QStringLiteral("t")).toDouble());
        if (!record.value(QStringLiteral("running")).toBool() || t < oldest)
            continue;
        // Of several unfinished callbacks the one started last is taken.
        if (!found || t > bestTime) {
            found = true;
            bestTime = t;
            href = record.value(QStringLiteral("href")).toString();
        }
    }
    // This page is not the one, but the recovery stays active: another page's answer may name it,
    // or tick() gives up.
    if (!found || href.isEmpty()) {
        qInfo().noquote() << "[CefHealthWatcher] no stuck callback on" << ('"' + session->pageUrl + '"')
                          << ", waiting for other pages";
        return;
    }
    // Clearing both flags ends the recovery, and tick() goes back to judging stalls.
    m_recoveryActive = false;
    m_watchLogsQueried = false;
    qWarning().noquote() << "[CefHealthWatcher] CULPRIT page" << ('"' + href + '"');
    // The comparison needs the previous culprit, so m_lastCulprit is replaced only afterwards.
    showFrozenPageDialog(pageDisplayName(href), href, href == m_lastCulprit);
    m_lastCulprit = href;
}

QString CefHealthWatcher::pageDisplayName(const QString &pageUrl)
{
    const QUrl url(pageUrl, QUrl::TolerantMode);
    // A page that is not a local file gives an empty string here, and the path part of its url is
    // used.
    QString path = url.toLocalFile();
    if (path.isEmpty())
        path = url.path(QUrl::FullyDecoded);
    if (pageUrl.contains(QLatin1String("keyboardWeb")))
        return uiText("CefFrozenKeyboardPage", "Keyboard Page");
    // The last match counts, so with nested plugins folders the innermost one gives the name.
    const int at = path.lastIndexOf(QLatin1String("/plugins/"));
    if (at < 0)
        return path;
    // The 9 skips "/plugins/" itself. For "/data/plugins/clock/index.html" the rest is
    // "clock/index.html" and the folder "clock".
    const QString rest = path.mid(at + 9);
    const QString folder = rest.left(rest.indexOf(QLatin1Char('/')) < 0 ? rest.size() : rest.indexOf(QLatin1Char('/')));
    // The manifest is sought beside the page file, not at the top of the plug-in's folder. If none
    // can be read there, or it has no name, the folder's name serves.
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
    // The same page again only brings the open dialog forward; a different page replaces it, so at
    // most one is tracked at a time.
    if (g_frozenPageDialog) {
        if (sameAsLast) {
            g_frozenPageDialog->raise();
            g_frozenPageDialog->activateWindow();
            return;
        }
        g_frozenPageDialog->close();
        g_frozenPageDialog = nullptr;
    }
    // The two-argument arg() fills both places in one pass, so a percent sequence such as %20 in
    // the url is not taken for a placeholder.
    const QString text =
        uiText("CefPageFrozen", "A frozen page was detected and automatically recovered.\nFrozen page:\n%1\nFile: %2")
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
    auto *copy = new QPushButton(uiText("CopyDetails", "Copy Details"), dialog);
    // The text is captured by value because the click comes long after this method has returned.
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
    // The dialog has no parent to delete it, so closing it has to.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    g_frozenPageDialog = dialog;
    // show() returns at once, so the watcher goes on probing while the dialog is open.
    dialog->show();
}
