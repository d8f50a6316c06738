/*
 * Declares the function that supplies the command-line help text.
 */
#pragma once

#include <string>

namespace burnlet {
std::string usage();
}
