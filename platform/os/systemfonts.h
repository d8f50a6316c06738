#pragma once

#include <future>

// The desktop's font configuration (fontconfig's configuration files and font caches), which
// Qt reads when the first font is asked for. Reading it needs no application object, so it
// can run while the application object is made.
namespace SystemFonts {

// Reads it on a worker thread; the future is ready once it is read. Whoever asks for fonts
// meanwhile reads it too or waits for it: fontconfig keeps one configuration per process.
std::future<void> loadConfigurationInBackground();

} // namespace SystemFonts
