#include "mainwindow/startwarmup.h"

#include "appearance/fontfamilyselectbutton.h"
#include "os/sessionservices.h"

#include <QImageReader>

StartWarmUp::StartWarmUp()
{
    m_fonts = std::async(std::launch::async, [] { FontFamilySelectButton::initExternalFont(); });
    m_sessionBus = std::async(std::launch::async, [] { SessionServices::connectSessionBus(); });
}

void StartWarmUp::startImagePlugins()
{
    // Asking which formats can be read makes Qt load every image plug-in once.
    if (!m_imagePlugins.valid())
        m_imagePlugins = std::async(std::launch::async, [] { QImageReader::supportedImageFormats(); });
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
