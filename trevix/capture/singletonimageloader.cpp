#include "singletonimageloader.h"

#include <QImageReader>
#include <QMutexLocker>
#include <QtDebug>

SingletonImageLoader::SingletonImageLoader(QObject *parent) : QThread(parent)
{
    start(QThread::InheritPriority);
}

SingletonImageLoader::~SingletonImageLoader()
{
    {
        QMutexLocker locker(&m_lock);
        m_stopRequested = true;
        m_wakeUp.wakeAll();
    }
    wait();
    // A caller woken by the stop has left before the fields go.
    QMutexLocker turn(&m_callers);
}

QImage SingletonImageLoader::loadImage(const QString &path)
{
    QMutexLocker turn(&m_callers);
    QMutexLocker locker(&m_lock);
    if (m_stopRequested)
        return QImage();
    m_path = path;
    m_pending = true;
    m_loaded = false;
    m_wakeUp.wakeAll();
    while (m_pending && !m_stopRequested)
        m_wakeUp.wait(&m_lock);
    if (m_pending) // stopped before the worker came to it
        return QImage();
    return m_loaded ? m_image.copy() : QImage();
}

void SingletonImageLoader::run()
{
    QMutexLocker locker(&m_lock);
    for (;;) {
        while (!m_pending && !m_stopRequested)
            m_wakeUp.wait(&m_lock);
        if (m_stopRequested)
            break;
        // Decoded without the lock, so destruction can wake the caller meanwhile (the
        // callers' own turn keeps a second request out).
        const QString path = m_path;
        locker.unlock();
        QImageReader reader(path);
        reader.setDecideFormatFromContent(true);
        const QImage image = reader.read();
        locker.relock();
        m_image = image;
        m_loaded = !m_image.isNull();
        if (!m_loaded)
            qWarning().noquote() << "The picture did not load:" << QStringLiteral("\"%1\"").arg(path);
        m_pending = false;
        m_wakeUp.wakeAll();
    }
    // A caller still waiting gets a null image.
    m_wakeUp.wakeAll();
}
