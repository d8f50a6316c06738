#pragma once

#include "edition/kxactivitythrottle.h"
#include "edition/kxsingleinstance.h"

#include <QApplication>
#include <QByteArray>
#include <QString>

// The application object: single-instance guard and user-activity notice for the whole
// program.
class KXApplication : public QApplication
{
    Q_OBJECT

public:
    // A mouse press may report activity once per this interval.
    static constexpr qint64 kUserActivityIntervalMs = 1000;

    KXApplication(int &argc, char **argv);
    ~KXApplication() override;

    // 0: this process is now the single-instance server (or no server object could be made);
    // 1: another instance still answered after a second try 3 s later and was handed this
    //    process's arguments, joined with ";";
    // 2: listening as the server failed;
    // 3: another instance answers, but the arguments are more than it takes: nothing was
    //    handed over.
    int initLocalServer(const QString &serverName);
    // Whether the last initLocalServer handed the arguments over and the running instance
    // took them (a result of 1 also covers an instance that did not take them in time).
    bool handedOver() const { return m_handedOver; }
    // Stops answering as the single instance (before a restart starts the next process).
    void closeLocalServer();

    void setSingleInstanceTimings(const KXSingleInstanceTimings &timings) { m_timings = timings; }
    void setUserActivityClock(KXActivityThrottle::Clock clock);

    bool notify(QObject *receiver, QEvent *event) override;

signals:
    // The arguments of a later start, joined with ";" (UTF-8).
    void receivedMessage(const QByteArray &message);
    // A mouse button went down somewhere, the first time after more than 999 ms.
    void pressedWindow();

private:
    KXSingleInstanceTimings m_timings;
    KXActivityThrottle m_userActivity{kUserActivityIntervalMs};
    KXSingleInstanceServer *m_localServer = nullptr;
    bool m_handedOver = false;
};
