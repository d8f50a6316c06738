/*
 * Hands out the module's identity as string literals, never freed.
 */
#include "obsbridgeinfo.h"

const char *obsbridge::moduleName()
{
    return "Obsbridge";
}

const char *obsbridge::moduleDescription()
{
    return "JSON-RPC 2.0 remote control of OBS Studio over WebSocket";
}
