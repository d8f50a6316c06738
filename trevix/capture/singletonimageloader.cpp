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
        QImageReader reader(m_path);
        reader.setDecideFormatFromContent(true);
        m_image = reader.read();
        m_loaded = !m_image.isNull();
        if (!m_loaded)
            qWarning().noquote() << "图片加载失败：" << QStringLiteral("\"%1\"").arg(m_path);
        m_pending = false;
        m_wakeUp.wakeAll();
    }
    // A caller still waiting gets a null image.
    m_wakeUp.wakeAll();
}
