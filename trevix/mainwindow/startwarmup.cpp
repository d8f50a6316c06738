#include "mainwindow/startwarmup.h"

#include "appearance/fontfamilyselectbutton.h"
#include "mainwindow/kxsystemtrayicon.h"
#include "os/sessionservices.h"

#include <QImageReader>
#include <QSqlDatabase>

StartWarmUp::StartWarmUp()
{
    m_iconPath = KXSystemTrayIcon::applicationIconPath();
    m_fonts = std::async(std::launch::async, [] { FontFamilySelectButton::initExternalFont(); });
    m_sessionBus = std::async(std::launch::async, [] { SessionServices::connectSessionBus(); });
}

void StartWarmUp::startImagePlugins()
{
    if (m_imagePlugins.valid())
        return;
    std::promise<QImage> icon;
    m_icon = icon.get_future();
    m_imagePlugins = std::async(std::launch::async, [path = m_iconPath, icon = std::move(icon)]() mutable {
        // The icon before the plug-ins: its reader asks Qt's plug-in loader which formats the
        // plug-ins read, and the loader is held while they load.
        icon.set_value(KXSystemTrayIcon::readIconImage(path));
        // The SQLite driver next: the window's construction opens the cache databases soon.
        // A connection of this thread's own makes Qt load the driver plug-in; it is removed
        // at once, the plug-in stays.
        const QString name = QStringLiteral("trevix-start-driver");
        QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        QSqlDatabase::removeDatabase(name);
        // Asking which formats can be read makes Qt load every image plug-in once.
        QImageReader::supportedImageFormats();
    });
}

StartWarmUp::~StartWarmUp()
{
    if (m_icon.valid())
        m_icon.wait();
    if (m_imagePlugins.valid())
        m_imagePlugins.wait();
    m_sessionBus.wait();
    waitForFonts();
}

void StartWarmUp::waitForFonts()
{
    if (m_fonts.valid())
        m_fonts.get();
}

QIcon StartWarmUp::applicationIcon()
{
    if (!m_icon.valid())
        return KXSystemTrayIcon::applicationIcon();
    return KXSystemTrayIcon::applicationIcon(m_iconPath, m_icon.get());
}
