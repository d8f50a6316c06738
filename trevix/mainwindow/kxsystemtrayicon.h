#pragma once

#include <QPointer>
#include <QSystemTrayIcon>

class QAction;
class QMenu;

// Trevix in the panel's status area: the way back to a hidden window, the store, the
// settings and quitting. It stays while the window is closed to the tray.
class KXSystemTrayIcon : public QSystemTrayIcon
{
    Q_OBJECT

public:
    KXSystemTrayIcon(bool showStore, bool showSetting, QObject *parent = nullptr);
    ~KXSystemTrayIcon() override;

    QMenu *menu() const { return m_menu; }
    QAction *storeAction() const { return m_store; }
    // Whether the store entry shows for the edition and the current device's family.
    static bool storeEntryVisible(const QString &editionId, const QString &currentModelKey);

public slots:
    void activatedSystemTrayIcon(QSystemTrayIcon::ActivationReason reason) { Q_UNUSED(reason) }
    void updateStoreEntry();

signals:
    void sigShowTrevix();
    void sigShowStore(const QString &page);
    void sigShowSetting();
    void sigExitTrevix();

private:
    QMenu *m_menu = nullptr;
    QPointer<QAction> m_store;
};
