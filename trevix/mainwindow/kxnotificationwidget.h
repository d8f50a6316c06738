#pragma once

#include <QHash>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>

#include "mainwindow/kxnotificationitem.h"
#include "storewindow/kxdownloaditem.h"

class EdgeSlide;
class QPropertyAnimation;
class QPushButton;
class QScrollArea;

// The notification centre: a dark panel that slides in from the right edge of the main
// window and lists the notifications that arrived while the program runs, newest first.
// Hiding it marks every entry read and empties the unseen list of the cache file.
class KXNotificationWidget : public QLabel
{
    Q_OBJECT

public:
    explicit KXNotificationWidget(QWidget *parent = nullptr);
    ~KXNotificationWidget() override;

    void updateDisplay();
    void updateLocation(const QSize &windowSize);

    // <data location>/data/application_cache.json
    static QString cacheFilePath();
    // Empties the cache's "notifications" and keeps every other member. A file that is not a
    // JSON object is left as it is; the file is replaced whole, never truncated in place.
    static bool clearCachedNotifications(const QString &path);

    int shownCount() const { return m_shownCount; }
    QList<KXNotificationItem *> items() const;
    QStringList itemKeys() const { return m_notifications.keys(); }
    KXDownloadItem *downloadItem(const QString &productId) const { return m_downloads.value(productId); }
    // The panel's widgets are made the first time it is shown, given an entry or asked for
    // one of them: the window keeps it hidden at start.
    bool isBuilt() const { return m_built; }
    QLabel *emptyListText() const;
    QPushButton *clearButton() const;
    void setVisible(bool visible) override;
    QPropertyAnimation *showAnimation() const;
    QPropertyAnimation *hideAnimation() const;
    static QString statusPicturePath(const QString &status);

public slots:
    void loadingMessageNotification(const QJsonObject &message);
    void showNotificationWidget();
    void hideNotificationWidget();
    QPointer<KXNotificationItem> addNotificationItem(const QString &key, const QString &title, const QString &message,
                                                     const QString &status);
    void clearNotifications();
    void addDownloadItem(const QString &productId, const QString &name, const QString &file);
    void removeDownloadItem(const QString &productId);
    void updateDownloadProgress(const QString &productId, int progress, int total);

signals:
    void sigClearUnreadMessageNotifications(bool unread);
    void sigCancelDownload(const QString &productId, const QString &file);

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    void build();
    QLabel *makeLabel(const QString &objectName, const QString &text);
    QScrollArea *makeScrollArea(QWidget *content, int minimumHeight);

    QLabel *m_headerFiller = nullptr;
    QLabel *m_title = nullptr;
    QPushButton *m_clear = nullptr;
    QWidget *m_list = nullptr;
    QScrollArea *m_listArea = nullptr;
    QLabel *m_emptyText = nullptr;
    QLabel *m_downloadSeparator = nullptr;
    QLabel *m_downloadTitle = nullptr;
    QWidget *m_downloadList = nullptr;
    QScrollArea *m_downloadArea = nullptr;
    QLabel *m_emptyDownloadText = nullptr;
    QHash<QString, QPointer<KXNotificationItem>> m_notifications;
    QHash<QString, QPointer<KXDownloadItem>> m_downloads;
    EdgeSlide *m_slide = nullptr;
    int m_shownCount = 0;
    bool m_built = false;
};
