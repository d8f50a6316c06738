#pragma once

#include <QImage>
#include <QMutex>
#include <QString>
#include <QThread>
#include <QWaitCondition>

// A worker thread that decodes one image file at a time for a caller that waits for it. Callers
// from any thread are served one after the other (a second caller waits for the first one's
// turn, so it never replaces a path still being loaded); destroying the loader wakes a caller
// still waiting with a null image.
class SingletonImageLoader : public QThread
{
    Q_OBJECT

public:
    explicit SingletonImageLoader(QObject *parent = nullptr);
    ~SingletonImageLoader() override;

    // Blocks until the worker has loaded the file; a null image when it cannot be read.
    QImage loadImage(const QString &path);

protected:
    void run() override;

private:
    QMutex m_callers; // one request at a time
    QMutex m_lock;    // guards every field below
    QWaitCondition m_wakeUp;
    QString m_path;
    QImage m_image;
    bool m_pending = false;
    bool m_loaded = false;
    bool m_stopRequested = false;
};
