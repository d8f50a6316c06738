// Puts the OBS Studio and YouTube panes into the property inspector's places for them at
// program start.
#include "streamingpanes/obspropertyinspector.h"
#include "streamingpanes/youtubepluginwidget.h"

namespace {

const bool g_streamingPanesInstalled = [] {
    KXObsPaneHost::factory() = [](QWidget *parent) -> KXObsPaneHost * { return new OBSPropertyInspector(parent); };
    KXYouTubePaneHost::factory() = [](QWidget *parent) -> KXYouTubePaneHost * {
        return new YouTubePluginWidget(parent);
    };
    return true;
}();

} // namespace
