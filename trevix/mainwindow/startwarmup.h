#pragma once

#include <future>

// Start work whose result the window needs but the GUI thread need not wait for while it
// does the rest of the start: Qt's image format plug-ins (Qt loads all of them with the first
// image read by file name, each through the dynamic loader) and the registration of the
// title fonts with the system's font list, and the session bus connection (the first widget
// waits for it: Qt's accessibility bridge). They run on worker threads from the moment the
// application object exists; the font database and the plug-in loader are thread-safe.
class StartWarmUp
{
public:
    StartWarmUp(); // starts the fonts and the session bus
    ~StartWarmUp(); // waits for all
    // Starts the image plug-ins. While a plug-in loads it holds the loader (Qt's and the
    // system's dynamic loader), which the GUI thread's first image and first regular
    // expression wait for: what the GUI thread does at once comes first.
    void startImagePlugins();
    StartWarmUp(const StartWarmUp &) = delete;
    StartWarmUp &operator=(const StartWarmUp &) = delete;

    // Waits until the title fonts are registered (the application font is one of them).
    void waitForFonts();

private:
    std::future<void> m_imagePlugins;
    std::future<void> m_fonts;
    std::future<void> m_sessionBus;
};
