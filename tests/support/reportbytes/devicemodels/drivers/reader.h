/*
 * Declares a QObject that takes reports and has two signals.
 */
#pragma once

class Reader : public QObject
{
    Q_OBJECT
public:
    void read(const QByteArray &report);

signals:
    void sigTouch(int x, int y);
    void sigRaw(QByteArray data);
};
