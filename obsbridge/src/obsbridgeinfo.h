#pragma once

// Identity of the OBS module.
namespace obsbridge {
const char *moduleName();
const char *moduleDescription();
}
