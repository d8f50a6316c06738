#include "kxapplication.h"

#include "edition/emptypasteguard.h"
#include "edition/kxcoreconfiguration.h"
#include "kxlibrary/kxwebsocketserver.h"
#include "kxlibrary/qtaeshandler.h"

#include <QDebug>
#include <QEvent>
#include <QStandardPaths>
#include <QStringList>
#include <QThread>

KXApplication::KXApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    // The account token's keyring entry belongs to this edition and this data location.
    QtAESHandler::setKeyringScope(KXCoreConfiguration::getSoftwareUUID(),
                                  QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    // Only the edition's portal may hand a token to the token server, whenever it is made.
    KXWebsocketServer::setDefaultAllowedOrigins(KXCoreConfiguration::getPortalOrigins());
}

KXApplication::~KXApplication() = default;

void KXApplication::setUserActivityClock(KXActivityThrottle::Clock clock)
{
    m_userActivity = KXActivityThrottle(kUserActivityIntervalMs, std::move(clock));
}

bool KXApplication::notify(QObject *receiver, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && m_userActivity.tryPass())
        emit pressedWindow();
    if (EmptyPasteGuard::dropsEvent(receiver, event))
        return true;
    return QApplication::notify(receiver, event);
}

int KXApplication::initLocalServer(const QString &serverName)
{
    m_handedOver = false;
    // A first instance may still be starting or busy: ask twice before giving up on it.
    if (KXSingleInstance::isAnswering(serverName, m_timings.connectTimeoutMs)) {
        QThread::msleep(static_cast<unsigned long>(qMax(0, m_timings.retryDelayMs)));
        const QByteArray message = arguments().join(QLatin1Char(';')).toUtf8();
        switch (KXSingleInstance::handOver(serverName, message, m_timings)) {
        case KXSingleInstance::HandOverResult::Written:
            m_handedOver = true;
            return 1;
        case KXSingleInstance::HandOverResult::WriteTimedOut:
            // It is there but stuck; a second server cannot take its place.
            qWarning() << "Single instance: the running instance did not take the arguments in time";
            return 1;
        case KXSingleInstance::HandOverResult::TooLarge:
            qCritical() << "Single instance: the arguments are too long to hand over to the running instance ("
                        << message.size() << "bytes, at most" << KXSingleInstanceServer::kMaximumMessageSize << ")";
            return 3;
        case KXSingleInstance::HandOverResult::NotAnswering:
            break; // it has gone in the meantime: this process takes over
        }
    }

    if (!m_localServer) {
        m_localServer = new KXSingleInstanceServer(this);
        connect(m_localServer, &KXSingleInstanceServer::sigMessageReceived, this, &KXApplication::receivedMessage);
    }
    if (!m_localServer->listen(serverName)) {
        qCritical() << "Single instance: cannot listen as" << serverName << ":" << m_localServer->errorString();
        return 2;
    }
    return 0;
}

void KXApplication::closeLocalServer()
{
    delete m_localServer;
    m_localServer = nullptr;
}
