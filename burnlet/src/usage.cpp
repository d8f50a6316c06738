/*
 * Returns the command-line help as one fixed string ending in a newline.
 */
#include "usage.h"

std::string burnlet::usage()
{
    return "Usage: burnlet [-h] [-l] [-g] [-v] [-p] [-d bus:port-path] [-u uart] [-b rate]\n"
           "               [-i image] [-e command] <write|writel|read|readl|exec|hexdump|shcmd|image> ...\n";
}
