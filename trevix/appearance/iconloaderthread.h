#pragma once

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QThread>

// One picture of an icon grid to decode: its row and its file.
struct IconLoadTask
{
    int row = 0;
    QString path;
};

// Decodes a grid's pictures in the background, in row order, straight at display size
// (QImageReader's scaled decoding; pictures are fitted into the target size keeping their
// proportions, small ones grow). Each result goes out with the grid's generation of the
// start, a null image for a picture that cannot be read. An interruption request is tested
// before each picture and after each decode; nothing is emitted after it.
class IconLoaderThread : public QThread
{
    Q_OBJECT

public:
    IconLoaderThread(const QList<IconLoadTask> &tasks, quint64 generation, const QSize &targetSize,
                     QObject *parent = nullptr);

    // The size a picture of that size is decoded at (invalid size: the target itself).
    static QSize decodeSize(const QSize &imageSize, const QSize &targetSize);
    static QImage decode(const QString &path, const QSize &targetSize);

signals:
    void imageLoaded(int row, const QString &path, const QImage &image, quint64 generation);

protected:
    void run() override;

private:
    const QList<IconLoadTask> m_tasks;
    const quint64 m_generation;
    const QSize m_targetSize;
};
