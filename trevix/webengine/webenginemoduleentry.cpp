// The browser module's entry point (WebEngineModule::instance looks it up by name).
#include "webengine/browsermodule.h"

extern "C" Q_DECL_EXPORT WebEngineModule *trevixWebEngineModule()
{
    return BrowserModule::implementation();
}
