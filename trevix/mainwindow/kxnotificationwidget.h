#pragma once

#include <QJsonObject>
#include <QWidget>

// The notification centre that slides in under the bell. Its list (server notices and
// download rows) comes with the notification component; this holds its place and the
// signals and slots the main window wires.
class KXNotificationWidget : public QWidget
{
    Q_OBJECT

public:
    explicit KXNotificationWidget(QWidget *parent = nullptr);
    int shownCount() const { return m_shown; }

public slots:
    void showNotificationWidget();
    void loadingMessageNotification(const QJsonObject &message) { Q_UNUSED(message) }
    void updateLocation(const QSize &windowSize);

signals:
    void sigClearUnreadMessageNotifications(bool unread);
    void sigCancelDownload(const QString &name, const QString &path);

private:
    int m_shown = 0;
};
