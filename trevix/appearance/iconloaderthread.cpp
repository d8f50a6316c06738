/*
 * Turns a list of picture files into images on a worker thread, one signal per picture. run works
 * only on its own constant copies of the tasks and sizes, so it needs no lock.
 */
#include "appearance/iconloaderthread.h"

#include <QImageReader>

IconLoaderThread::IconLoaderThread(const QList<IconLoadTask> &tasks, quint64 generation, const QSize &targetSize,
                                   QObject *parent)
    : QThread(parent), m_tasks(tasks), m_generation(generation), m_targetSize(targetSize)
{
}

// A 400x200 picture for a 100x100 target gives 100x50, and so does a 50x25 one. QImageReader
// reports an invalid size when it cannot tell it before decoding.
QSize IconLoaderThread::decodeSize(const QSize &imageSize, const QSize &targetSize)
{
    if (imageSize.width() < 0 || imageSize.height() < 0 || imageSize.isEmpty())
        return targetSize;
    return imageSize.scaled(targetSize, Qt::KeepAspectRatio);
}

QImage IconLoaderThread::decode(const QString &path, const QSize &targetSize)
{
    QImageReader reader(path);
    reader.setAutoDetectImageFormat(true);
    const QSize size = decodeSize(reader.size(), targetSize);
    reader.setScaledSize(size);
    QImage image = reader.read();
    if (!image.isNull() && image.size() != size)
        image = image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

void IconLoaderThread::run()
{
    for (const IconLoadTask &task : m_tasks) {
        if (isInterruptionRequested())
            return;
        const QImage image = decode(task.path, m_targetSize);
        if (isInterruptionRequested())
            return;
        emit imageLoaded(task.row, task.path, image, m_generation);
    }
}
