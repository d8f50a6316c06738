#pragma once

#include <QPointer>
#include <QWidget>

class KXUser;
class QPushButton;
class QWebSocket;

// The left half of the top bar, over the scene bar: store, tutorials and settings. It only
// asks: the main window opens the pages.
class KXToolbarWidget : public QWidget
{
    Q_OBJECT

public:
    KXToolbarWidget(QPointer<KXUser> user, QWidget *parent = nullptr);

    QPushButton *storeButton() const { return m_store; }
    QPushButton *settingButton() const { return m_setting; }

public slots:
    void refreshAutoVisibleButtons();
    void onGetUserToken(const QPointer<QWebSocket> &socket, const QString &token);
    void updateNotificationButtonState(bool unread) { Q_UNUSED(unread) }

signals:
    void sigShowTrevixStoreInterface(const QString &page);
    void sigShowTrevixSettingInterface();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QPointer<KXUser> m_user;
    QPushButton *m_store = nullptr;
    QPushButton *m_tutorials = nullptr;
    QPushButton *m_setting = nullptr;
};

// The right half of the top bar: downloads, the notification bell, the portal and the
// account.
class KXToolbarRightWidget : public QWidget
{
    Q_OBJECT

public:
    KXToolbarRightWidget(QPointer<KXUser> user, QWidget *parent = nullptr);

    QPushButton *bellButton() const { return m_bell; }
    bool hasUnreadNotifications() const { return m_unread; }

public slots:
    void onGetUserToken(const QPointer<QWebSocket> &socket, const QString &token);
    void updateNotificationButtonState(bool unread);

signals:
    void sigShowNotificationWidget();
    void sigShowdownloadprogressWidget(int x, int y);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QPushButton *makeButton(const QString &objectName, const QString &icon, const QString &tipKey,
                            const QString &tipDefault, QPushButton *button = nullptr);
    void readNotificationCache();

    QPointer<KXUser> m_user;
    QPushButton *m_download = nullptr;
    QPushButton *m_bell = nullptr;
    QPushButton *m_portal = nullptr;
    QPushButton *m_account = nullptr;
    bool m_unread = false;
};
