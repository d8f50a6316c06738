#include "mainwindow/startwarmup.h"

#include "appearance/fontfamilyselectbutton.h"
#include "os/sessionservices.h"

#include <QImageReader>
#include <QSqlDatabase>

StartWarmUp::StartWarmUp()
{
    m_fonts = std::async(std::launch::async, [] { FontFamilySelectButton::initExternalFont(); });
    m_sessionBus = std::async(std::launch::async, [] { SessionServices::connectSessionBus(); });
}

void StartWarmUp::startImagePlugins()
{
    if (m_imagePlugins.valid())
        return;
    m_imagePlugins = std::async(std::launch::async, [] {
        // The SQLite driver first: the window's construction opens the cache databases soon.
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
