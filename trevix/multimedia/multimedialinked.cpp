// A program that links the multimedia implementation (the test programs) uses it for its
// sounds: no module is loaded.
#include "multimedia/qtmultimediamodule.h"

namespace {

const bool g_linkedMultimediaInstalled = [] {
    MultimediaModule::install(QtMultimediaModule::implementation());
    return true;
}();

} // namespace
