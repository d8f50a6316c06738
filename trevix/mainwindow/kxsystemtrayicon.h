#pragma once

#include <QPointer>
#include <QSystemTrayIcon>

class QAction;
class QImage;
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
    QAction *exportDiagnosticsAction() const { return m_exportDiagnostics; }
    // Whether the store entry shows for the edition and the current device's family.
    static bool storeEntryVisible(const QString &editionId, const QString &currentModelKey);
    // The edition's icon beside the program (../Resources/<icon>), else the built-in one, so
    // window and tray never show a blank picture.
    static QString applicationIconPath();
    static QIcon applicationIcon();
    // The same, with the picture of aheadPath already read (readIconImage on a worker): the
    // icon is made from it when aheadPath is the icon's path.
    static QIcon applicationIcon(const QString &aheadPath, const QImage &aheadImage);
    // The picture of an icon file, in the format its name gives; any thread.
    static QImage readIconImage(const QString &path);
    // Once per installation: tells the user that the closed window still runs in the tray.
    void showClosedToTrayNotice();

public slots:
    // A left click or a double click brings the window back; the context menu is the system's.
    void activatedSystemTrayIcon(QSystemTrayIcon::ActivationReason reason);
    void updateStoreEntry();

signals:
    void sigShowTrevix();
    void sigShowStore(const QString &page);
    void sigShowSetting();
    void sigExitTrevix();
    void sigExportDiagnostics();
    // The once-only notice after the window was first closed into the tray.
    void sigClosedToTrayNotice(const QString &title, const QString &message);

private:
    QMenu *m_menu = nullptr;
    QPointer<QAction> m_store;
    QPointer<QAction> m_exportDiagnostics;
};
