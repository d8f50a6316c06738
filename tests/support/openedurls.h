#pragma once

// Every address the support controls hand to the desktop, from whichever thread (pages open
// on a thread of their own), recorded instead of opened while the recorder lives.
#include "common/desktoplauncher.h"
#include "testenvironment.h"

#include <QMutex>
#include <QStringList>
#include <QUrl>

class OpenedUrls
{
public:
    OpenedUrls()
    {
        DesktopLauncher::setUrlHandler([this](const QUrl &url) {
            QMutexLocker lock(&m_mutex);
            m_urls << url.toString();
            return true;
        });
    }
    ~OpenedUrls() { DesktopLauncher::setUrlHandler({}); }
    OpenedUrls(const OpenedUrls &) = delete;
    OpenedUrls &operator=(const OpenedUrls &) = delete;

    // Waits until at least count addresses came; false on time-out.
    bool wait(int count = 1, int timeoutMs = 10000)
    {
        return TestEnvironment::processEventsUntil([&] { return size() >= count; }, timeoutMs);
    }
    int size()
    {
        QMutexLocker lock(&m_mutex);
        return int(m_urls.size());
    }
    // Every address so far, in order; the record starts again.
    QStringList take()
    {
        QMutexLocker lock(&m_mutex);
        return std::exchange(m_urls, {});
    }
    // The first address that comes (waiting for it), or "" when none came in time.
    QString next()
    {
        wait();
        QMutexLocker lock(&m_mutex);
        return m_urls.isEmpty() ? QString() : m_urls.takeFirst();
    }

private:
    QMutex m_mutex;
    QStringList m_urls;
};
