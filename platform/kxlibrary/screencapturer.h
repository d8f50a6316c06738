#pragma once

#include <QByteArray>
#include <QObject>

// Screenshots for plug-ins. Each captureScreen takes one picture of the primary screen on the
// GUI thread and delivers it once through sigCaptureComplete, as text: a JPEG data URI
// ("data:image/jpeg;base64,..."), empty when no screen could be read.
class ScreenCapturer : public QObject
{
    Q_OBJECT
public:
    explicit ScreenCapturer(QObject *parent = nullptr);

    void captureScreen();

signals:
    void sigCaptureComplete(const QByteArray &image);

private:
    void captureNow();
};

// Carrier of the level signal that the plug-in server emits for system-audio levels.
class AudioCapturer : public QObject
{
    Q_OBJECT
public:
    explicit AudioCapturer(QObject *parent = nullptr) : QObject(parent) {}

signals:
    void sigCaptureComplete(double left, double right);
};
