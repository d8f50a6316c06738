#pragma once

// AIC.FW image files for Burnlet's tests, in the shapes the tests use (byte vectors), built by
// the shared image builder of the simulated devices (KXAicImageBuilder) plus the RAM address.

#include <cstdint>
#include <string>
#include <vector>

struct AicImageComponent
{
    AicImageComponent(std::string name, std::vector<std::uint8_t> data, std::string attributes = {},
                     std::string partition = {}, std::uint32_t ram = 0)
        : name(std::move(name)), data(std::move(data)), attributes(std::move(attributes)),
          partition(std::move(partition)), ram(ram)
    {
    }

    std::string name;
    std::vector<std::uint8_t> data;
    std::string attributes;
    std::string partition;
    std::uint32_t ram = 0;
};

class AicImageBuilder
{
public:
    static std::vector<std::uint8_t> build(const std::vector<AicImageComponent> &components);
    // Bytes of a repeatable pattern, different for each seed.
    static std::vector<std::uint8_t> pattern(std::size_t size, std::uint32_t seed);
    static bool write(const std::string &path, const std::vector<std::uint8_t> &bytes);
    // Offset of component k's meta record in an image.
    static std::size_t metaOffset(std::size_t k) { return 2048 + 512 * k; }
};
