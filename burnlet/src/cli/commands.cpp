// The eight commands of the command line.
#include "cli/frontend.h"

#include "common/plainfile.h"
#include "common/wholefile.h"
#include "image/imageupgrade.h"
#include "log/aicupglog.h"
#include "protocol/upgcommands.h"
#include "usb/upgdevice.h"

#include <aiclittleendian.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace burnlet {

namespace {

constexpr uint32_t kChunk = 1024 * 1024;

bool name_fits(const char *name)
{
    return std::strlen(name) <= BURNLET_NAME_MAX;
}

// Reads length bytes at address in chunks, handing each chunk on; 0 or the failing result.
template <typename Sink>
int read_area(upg_device *dev, uint32_t address, uint32_t length, const char *place, Sink sink)
{
    std::vector<uint8_t> buffer(kChunk);
    while (length > 0) {
        const uint32_t size = std::min(length, kChunk);
        const int rc = aicupg_cmd_read(dev, address, buffer.data(), size);
        if (rc <= 0) {
            pr_err_at(place, "Read data from usbupg device failed.\n");
            return rc < 0 ? rc : -1;
        }
        if (!sink(buffer.data(), static_cast<uint32_t>(rc)))
            return -1;
        address += static_cast<uint32_t>(rc);
        length -= static_cast<uint32_t>(rc);
    }
    return 0;
}

} // namespace

bool parse_command_number(const char *word, uint32_t *value)
{
    const bool hex = word[0] == '0' && (word[1] == 'x' || word[1] == 'X');
    const char *digits = hex ? word + 2 : word;
    const char *allowed = hex ? "0123456789abcdefABCDEF" : "0123456789";
    // Whole digits only: no sign, no blanks, nothing after them, and no more than 32 bits.
    if (*digits == '\0' || std::strspn(digits, allowed) != std::strlen(digits))
        return false;
    uint64_t number = 0;
    for (const char *d = digits; *d; ++d) {
        const unsigned digit = static_cast<unsigned>(std::isdigit(static_cast<unsigned char>(*d))
                                                         ? *d - '0'
                                                         : std::tolower(static_cast<unsigned char>(*d)) - 'a' + 10);
        number = number * (hex ? 16 : 10) + digit;
        if (number > UINT32_MAX)
            return false;
    }
    *value = static_cast<uint32_t>(number);
    return true;
}

uint32_t command_number(const char *word)
{
    uint32_t value = 0;
    parse_command_number(word, &value);
    return value;
}

bool command_numbers_valid(const burnlet_cmd &cmd, int argc, char **argv)
{
    for (int i = 1; i < argc && i < BURNLET_NUMBER_WORDS; ++i) {
        const char *what = cmd.number_words[i];
        uint32_t value = 0;
        if (what && !parse_command_number(argv[i], &value)) {
            pr_err_at(cmd.place, "Error, the %s %s is not a whole number from 0 to 0xFFFFFFFF (decimal, or hexadecimal "
                                 "after 0x).\n",
                      what, argv[i]);
            return false;
        }
    }
    return true;
}

namespace {

// A device area must end inside the 32-bit address space: past its end the address would
// wrap round to 0.
bool area_fits(uint32_t address, uint64_t length, const char *place)
{
    if (uint64_t(address) + length <= uint64_t(UINT32_MAX) + 1)
        return true;
    pr_err_at(place, "Error, %llu bytes from 0x%08X run past the end of the 32-bit address space.\n",
              static_cast<unsigned long long>(length), address);
    return false;
}

} // namespace

const burnlet_cmd __cmds[8] = {
    {"write", __cmd_write, "__cmd_write", {nullptr, "address", nullptr, "skip", "length"}},
    {"writel", __cmd_writel, "__cmd_writel", {nullptr, "address", "value"}},
    {"read", __cmd_read, "__cmd_read", {nullptr, "address", "length"}},
    {"readl", __cmd_readl, "__cmd_readl", {nullptr, "address"}},
    {"exec", __cmd_exec, "__cmd_exec", {nullptr, "address"}},
    {"hexdump", __cmd_hexdump, "__cmd_hexdump", {nullptr, "address", "length"}},
    {"shcmd", __cmd_run_shell_cmd, "__cmd_run_shell_cmd", {}},
    {"image", __cmd_upgrade_image, "__cmd_upgrade_image", {}},
};

int __cmd_write(upg_device *dev, int argc, char **argv)
{
    if (argc < 3 || !name_fits(argv[2])) {
        pr_err("Invalid arguments.\n");
        return 1;
    }
    uint32_t address = command_number(argv[1]);
    const char *name = argv[2];
    // Only a plain file is sent: a folder reads as nothing and a pipe or device has no end.
    uint64_t file_size = 0;
    FILE *file = open_plain_file(name, __func__, "a file to write", &file_size);
    if (!file)
        return -1;
    if (file_size == 0) {
        pr_err("Error, %s is empty: nothing to write.\n", name);
        std::fclose(file);
        return -1;
    }
    const uint32_t skip = argc > 3 ? command_number(argv[3]) : 0;
    if (skip >= file_size) {
        pr_err("Skip too much.\n");
        std::fclose(file);
        return -1;
    }
    if (argc > 4 && command_number(argv[4]) == 0) {
        pr_err("Error, the length is 0: nothing to write.\n");
        std::fclose(file);
        return -1;
    }
    uint64_t length = std::min<uint64_t>(argc > 4 ? command_number(argv[4]) : file_size - skip, file_size - skip);
    if (!area_fits(address, length, __func__)) {
        std::fclose(file);
        return -1;
    }
    std::fseek(file, static_cast<long>(skip), SEEK_SET);

    std::vector<uint8_t> buffer;
    try {
        buffer.resize(kChunk);
    } catch (const std::bad_alloc &) {
        pr_err("malloc chunk buffer failed.\n");
        std::fclose(file);
        return -1;
    }
    int result = 0;
    while (length > 0) {
        const size_t want = static_cast<size_t>(std::min<uint64_t>(length, kChunk));
        const size_t got = std::fread(buffer.data(), 1, want, file);
        if (got == 0)
            break;
        const int rc = aicupg_cmd_write(dev, address, buffer.data(), static_cast<uint32_t>(got));
        if (rc < 0 || static_cast<size_t>(rc) != got) {
            // The memory is not what the file holds: say so in the status too.
            pr_err("cmd write failed, return %d\n", rc);
            result = -1;
            break;
        }
        address += static_cast<uint32_t>(got);
        length -= got;
    }
    std::fclose(file);
    return result;
}

int __cmd_writel(upg_device *dev, int argc, char **argv)
{
    if (argc != 3) {
        pr_err("Invalid arguments.\n");
        return 1;
    }
    const uint32_t address = command_number(argv[1]);
    if (!area_fits(address, 4, __func__))
        return -1;
    uint8_t bytes[4];
    AicLittleEndian::write32(bytes, command_number(argv[2]));
    const int rc = aicupg_cmd_write(dev, address, bytes, 4);
    if (rc != 4) {
        pr_err("cmd write failed, return %d\n", rc);
        return -1;
    }
    return 0;
}

int __cmd_read(upg_device *dev, int argc, char **argv)
{
    if (argc != 4 || !name_fits(argv[3])) {
        pr_err("Invalid arguments.\n");
        return 1;
    }
    const uint32_t address = command_number(argv[1]);
    const uint32_t length = command_number(argv[2]);
    const char *name = argv[3];
    if (length == 0) {
        pr_err("Error, the length is 0: nothing to read.\n");
        return -1;
    }
    if (!area_fits(address, length, __func__))
        return -1;
    // The bytes go to a new file beside the user's, which takes its place only once the
    // whole area has come: a failed read leaves the user's file as it was.
    WholeFile file;
    if (!file.open(name, __func__, "a file to read into"))
        return -1;
    // The device's bytes came; a file that does not take them is the file's failure.
    const auto write_failed = [name]() {
        pr_err("Error, writing %s failed: %s\n", name, std::strerror(errno));
        return -1;
    };
    int rc = read_area(dev, address, length, __func__, [&file, &write_failed](const uint8_t *data, uint32_t size) {
        if (file.write(data, size))
            return true;
        write_failed();
        return false;
    });
    if (rc == 0 && !file.commit())
        rc = write_failed();
    return rc;
}

int __cmd_readl(upg_device *dev, int argc, char **argv)
{
    if (argc != 2) {
        pr_err("Invalid arguments.\n");
        return 1;
    }
    const uint32_t address = command_number(argv[1]);
    if (!area_fits(address, 4, __func__))
        return -1;
    uint8_t bytes[4];
    if (aicupg_cmd_read(dev, address, bytes, 4) != 4) {
        pr_err("Read from usbupg device failed\n");
        return -1;
    }
    std::printf("%08x:  %08x\n", address, AicLittleEndian::read32(bytes));
    std::fflush(stdout);
    return 0;
}

int __cmd_exec(upg_device *dev, int argc, char **argv)
{
    if (argc < 2) {
        pr_err("Invalid arguments.\n");
        return 1;
    }
    const uint32_t address = command_number(argv[1]);
    const int rc = aicupg_cmd_exec(dev, address);
    if (rc < 0)
        pr_err("Error, exec at 0x%08X failed: the device refused it or did not answer.\n", address);
    return rc;
}

int __cmd_hexdump(upg_device *dev, int argc, char **argv)
{
    if (argc != 3) {
        pr_err("Invalid arguments.\n");
        return 1;
    }
    const uint32_t address = command_number(argv[1]);
    const uint32_t length = command_number(argv[2]);
    if (!area_fits(address, length, __func__))
        return -1;
    uint32_t index = 0;
    std::string out;
    const int rc = read_area(dev, address, length, __func__, [&](const uint8_t *data, uint32_t size) {
        char text[32];
        for (uint32_t k = 0; k < size; ++k, ++index) {
            if (index % 16 == 0) {
                if (index)
                    out += '\n';
                std::snprintf(text, sizeof text, "%08x:  ", address + index);
                out += text;
            } else if (index % 4 == 0) {
                out += ' ';
            }
            std::snprintf(text, sizeof text, "%02x ", data[k]);
            out += text;
        }
        std::fputs(out.c_str(), stdout);
        out.clear();
        return true;
    });
    if (rc != 0)
        return rc;
    std::printf("\n");
    if (length % 16 == 0)
        std::printf("%08x:  \n", address + length);
    std::fflush(stdout);
    return 0;
}

int __cmd_run_shell_cmd(upg_device *dev, int argc, char **argv)
{
    if (argc < 2) {
        pr_err("Invalid arguments.\n");
        return 1;
    }
    std::string text;
    for (int i = 1; i < argc; ++i) {
        text += argv[i];
        text += ' ';
    }
    if (text.size() > BURNLET_SHCMD_MAX) {
        pr_err("Invalid arguments.\n");
        return 1;
    }
    char buffer[BURNLET_SHCMD_MAX] = {};
    std::memcpy(buffer, text.data(), text.size());
    return aicupg_cmd_run_shell_str(dev, buffer, static_cast<uint32_t>(text.size()));
}

int __cmd_upgrade_image(upg_device *dev, int argc, char **argv)
{
    if (argc < 2 || !name_fits(argv[1]) || (argc > 2 && !image_component_list_fits(argv[2]))) {
        pr_err("Invalid arguments.\n");
        return 1;
    }
    return image_do_upgrade(dev, argv[1], argc > 2 ? argv[2] : nullptr, __portnum);
}

} // namespace burnlet
