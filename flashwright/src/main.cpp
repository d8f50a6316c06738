#include "startup/flashwrightstartup.h"

int main(int argc, char **argv)
{
    return FlashwrightStartup::run(argc, argv);
}
