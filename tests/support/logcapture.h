#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QtGlobal>

// Keeps every message the program logs (from any thread) while it exists, and passes each
// on to the handler installed before it. One at a time.
class LogCapture
{
public:
    LogCapture()
    {
        clear();
        previous() = qInstallMessageHandler(&LogCapture::keep);
    }
    ~LogCapture() { qInstallMessageHandler(previous()); }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    // The lines that contain the text.
    static QStringList linesWith(const QString &text)
    {
        QMutexLocker locker(&mutex());
        return lines().filter(text);
    }
    static void clear()
    {
        QMutexLocker locker(&mutex());
        lines().clear();
    }

private:
    static void keep(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        {
            QMutexLocker locker(&mutex());
            lines().append(message);
        }
        if (previous())
            previous()(type, context, message);
    }
    static QMutex &mutex()
    {
        static QMutex m;
        return m;
    }
    static QStringList &lines()
    {
        static QStringList l;
        return l;
    }
    static QtMessageHandler &previous()
    {
        static QtMessageHandler h = nullptr;
        return h;
    }
};
