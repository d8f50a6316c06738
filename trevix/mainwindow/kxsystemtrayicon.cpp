#include "mainwindow/kxsystemtrayicon.h"

#include "common/languageutilities.h"
#include "common/utilities.h"
#include "devicemodels/devicedatasheet.h"
#include "edition/kxcoreconfiguration.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QMenu>
#include <QPixmap>

namespace {

QIcon iconOf(const QString &path, const QImage &image)
{
    return image.isNull() ? QIcon(path) : QIcon(QPixmap::fromImage(image));
}

} // namespace

KXSystemTrayIcon::KXSystemTrayIcon(bool showStore, bool showSetting, QObject *parent) : QSystemTrayIcon(parent)
{
    setIcon(applicationIcon());
    setToolTip(KXCoreConfiguration::getSoftwareName());

    m_menu = new QMenu;
    connect(m_menu->addAction(LanguageUtilities::text("ShowApp", QStringLiteral("显示主界面"))), &QAction::triggered, this,
            &KXSystemTrayIcon::sigShowTrevix);
    m_menu->addSeparator();
    if (showStore) {
        m_store = m_menu->addAction(LanguageUtilities::text("Store", QStringLiteral("商店")));
        connect(m_store, &QAction::triggered, this, [this] { emit sigShowStore(QStringLiteral("discover")); });
        m_menu->addSeparator();
    }
    if (showSetting) {
        connect(m_menu->addAction(LanguageUtilities::text("Setting", QStringLiteral("设置"))), &QAction::triggered, this,
                &KXSystemTrayIcon::sigShowSetting);
        m_menu->addSeparator();
    }
    // Packs logs, dumps and link-loss records for support.
    m_exportDiagnostics = m_menu->addAction(LanguageUtilities::text("ExportDiagnostics", QStringLiteral("导出诊断信息")));
    connect(m_exportDiagnostics, &QAction::triggered, this, &KXSystemTrayIcon::sigExportDiagnostics);
    m_menu->addSeparator();
    connect(m_menu->addAction(LanguageUtilities::text("Exit", QStringLiteral("退出"))), &QAction::triggered, this,
            &KXSystemTrayIcon::sigExitTrevix);
    setContextMenu(m_menu);
    connect(this, &QSystemTrayIcon::activated, this, &KXSystemTrayIcon::activatedSystemTrayIcon);
    connect(m_menu, &QMenu::aboutToShow, this, &KXSystemTrayIcon::updateStoreEntry);
}

KXSystemTrayIcon::~KXSystemTrayIcon() { m_menu->deleteLater(); }

bool KXSystemTrayIcon::storeEntryVisible(const QString &editionId, const QString &currentModelKey)
{
    if (editionId == QLatin1String("PELTRIN_TM_GRID"))
        return false;
    return !(DeviceDatasheet::getOriginType(currentModelKey) == OriginVarnok && editionId != QLatin1String("QARNDovrin"));
}

void KXSystemTrayIcon::updateStoreEntry()
{
    if (m_store)
        m_store->setVisible(storeEntryVisible(KXCoreConfiguration::getSoftwareUUID(), Utilities::getCurrentDevice()));
}

QString KXSystemTrayIcon::applicationIconPath()
{
    const QString beside = QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + QStringLiteral("/../Resources/")
                                                    + KXCoreConfiguration::getSoftwareIcon());
    if (!KXCoreConfiguration::getSoftwareIcon().isEmpty() && QFileInfo(beside).isFile())
        return beside;
    return QStringLiteral(":/images/trevix.png");
}

// The picture in the format its name gives: Qt would otherwise load every image plug-in to
// ask whether one of them reads the file before its own PNG reader does.
QImage KXSystemTrayIcon::readIconImage(const QString &path)
{
    QImageReader reader(path, QFileInfo(path).suffix().toLower().toLatin1());
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QIcon KXSystemTrayIcon::applicationIcon() { return applicationIcon(QString(), QImage()); }

QIcon KXSystemTrayIcon::applicationIcon(const QString &aheadPath, const QImage &aheadImage)
{
    // Read once for the application, the main window and the tray (GUI thread only); its
    // pixmaps go with the application object.
    static QString readPath;
    static QIcon icon;
    static bool cleanUpRegistered = false;
    const QString path = applicationIconPath();
    if (icon.isNull() || path != readPath) {
        if (!cleanUpRegistered) {
            cleanUpRegistered = true;
            qAddPostRoutine([] {
                icon = QIcon();
                readPath.clear();
                cleanUpRegistered = false;
            });
        }
        readPath = path;
        icon = iconOf(path, !aheadPath.isEmpty() && path == aheadPath ? aheadImage : readIconImage(path));
        if (icon.isNull()) {
            const QString builtIn = QStringLiteral(":/images/trevix.png");
            icon = iconOf(builtIn, readIconImage(builtIn));
        }
    }
    return icon;
}

void KXSystemTrayIcon::activatedSystemTrayIcon(QSystemTrayIcon::ActivationReason reason)
{
    if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
        emit sigShowTrevix();
}

void KXSystemTrayIcon::showClosedToTrayNotice()
{
    if (Utilities::getCloseToTrayNoticeShown())
        return;
    Utilities::setCloseToTrayNoticeShown(true);
    const QString software = KXCoreConfiguration::getSoftwareName();
    const QString message =
        LanguageUtilities::text("CloseToTrayNotice", QStringLiteral("%1 仍在系统托盘中运行，按键照常工作。点击托盘图标可重新打开窗口。")).arg(software);
    emit sigClosedToTrayNotice(software, message);
    showMessage(software, message, applicationIcon(), 8000);
}
