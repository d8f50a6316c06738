// The help text.
#include "cli/frontend.h"

#include <cstdio>

namespace burnlet {

void usage()
{
    const char *name = BURNLET_NAME;
    std::printf("\nArtInChip Upgrade Command Line Tool\n\n");
    std::printf("%s, built on %s %s\n\n", BURNLET_VERSION, __DATE__, __TIME__);
    std::printf("Usage: %s options command arguments...\n", name);
    std::printf("  -h, --help                             Show this help.\n");
    std::printf("  -i, --imagefile <image file>           Parse a image file\n");
    std::printf("  -e, --extract <image file>             Extract firmware components from image file\n");
    std::printf("  -l, --list                             List all connected devices.\n");
    std::printf("  -d, --dev bus:portnum                  Use specific usb upgrade device\n");
    std::printf("  -p, --progress                         Print burn progress\n");
    std::printf("  -u, --uart COM<ID>                     Use specific uart upgrade com port\n");
    std::printf("  -b, --baudrate <baud rate>             Set the maximum transmission baud rate\n");
    std::printf("  -v, --verbose                          Show the verbose log\n");
    std::printf("  -g, --log                              Show the device log\n");
    std::printf("                                         Default use the first device in the list.\n");
    std::printf("  write <address> <file> [skip] [len]    Download file's content to device memory.\n");
    std::printf("  read <address> <length> <file>         Read device memory to file in byte.\n");
    std::printf("  writel <address> <value>               Write long(32-bit) value to address.\n");
    std::printf("  readl <address>                        Read long(32-bit) value at address.\n");
    std::printf("  exec <address>                         Execute firmware at address.\n");
    std::printf("  hexdump <address> <length>             Hex dump memory area.\n");
    std::printf("  shcmd \"u-boot shell string\"          Run U-Boot shell command.\n");
    std::printf("  image <file> [fwc list]                Upgrade AIC image file to device.\n");
    std::printf("                                         e.g.: %s image xx.img\n", name);
    std::printf("                                         e.g.: %s image xx.img kernel,rootfs\n", name);
    std::printf("  log                                    Show the device log.\n");
    std::printf("                                         Component name get by command: %s -i <img file>\n", name);
    std::printf("\nExample:\n");
    std::printf("  %s -l\n", name);
    std::printf("  %s write 0x40000000 fw.bin\n", name);
    std::printf("  %s -d 1:1-2-3 write 0x40000000 fw.bin\n", name);
    std::printf("\n");
    std::fflush(stdout);
}

} // namespace burnlet
