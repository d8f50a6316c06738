#pragma once

// A comment may say void sigOld(const QByteArray &report); in a signals section.
class DeviceController : public QObject
{
    Q_OBJECT
public:
    void sendPacket(const QByteArray &packet);
    static int progress(const QByteArray &report);

signals:
    void keyEvent(const DeviceKeyEvent &event);
    void sigReport(const QByteArray &report);
    void sigPages(const QList<QByteArray> &pages,
                  int count);

public slots:
    void onReport(const QByteArray &report);

private:
    void emitReplies(const QByteArray &report);
};
