// Puts the OBS Studio pane into the property inspector's place for it at program start.
#include "streamingpanes/obspropertyinspector.h"

namespace {

const bool g_streamingPanesInstalled = [] {
    KXObsPaneHost::factory() = [](QWidget *parent) -> KXObsPaneHost * { return new OBSPropertyInspector(parent); };
    return true;
}();

} // namespace
