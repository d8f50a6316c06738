#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>

// The spinning box shown while the firmware update check asks the server for its versions.
class LoadingBox : public QWidget
{
    Q_OBJECT

public:
    explicit LoadingBox(QWidget *parent = nullptr);

    void start();
    void stop();
    int angle() const { return m_angle; }
    QString text() const { return m_text; }
    QTimer *timer() { return &m_timer; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QTimer m_timer;
    int m_angle = 0;
    QString m_text;
};
