#pragma once

// "AIC.FW" image files: a 2048-byte header, one 512-byte meta record per component right
// after it, then the component data (and an optional extra area).

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace burnlet {

constexpr int IMAGE_HEADER_SIZE = 2048;
constexpr int IMAGE_META_SIZE = 512;

struct image_header {
    uint8_t raw[IMAGE_HEADER_SIZE];

    std::string magic() const;
    std::string platform() const;
    std::string product() const;
    std::string version() const;
    std::string media_type() const;
    std::string media_id() const;
    uint32_t meta_offset() const;
    uint32_t meta_size() const;
    uint32_t file_offset() const;
    uint32_t file_size() const;
    uint32_t ex_flag() const;
    uint32_t ex_offset() const;
    uint32_t ex_size() const;

    bool magic_ok() const;                       // the first 7 bytes are "AIC.FW\0"
    uint64_t expected_length() const;            // 2048 + meta + file + ex sizes
    uint32_t component_count() const { return meta_size() / IMAGE_META_SIZE; }
};

struct fwc_meta {
    uint8_t raw[IMAGE_META_SIZE];

    std::string magic() const;
    std::string name() const;
    std::string partition() const;
    uint32_t offset() const;
    uint32_t size() const;
    uint32_t crc() const;
    uint32_t ram() const;
    std::string attributes() const;
};

bool check_is_executable_fwc(const fwc_meta &meta);

// An opened image file: its header and meta area, read and checked as the callers need.
class ImageFile
{
public:
    ImageFile() = default;
    ImageFile(const ImageFile &) = delete;
    ImageFile &operator=(const ImageFile &) = delete;
    ~ImageFile();

    // Opens the file and reads the header and the meta area; false after logging the reason
    // under the caller's place name. check_length adds the exact-length rule.
    bool open(const char *path, bool check_length, const char *place);
    // The two steps of open: the file (a plain file only; a pipe or device is refused without
    // waiting for it), then its header and meta area.
    bool open_file(const char *path, const char *place);
    bool read_metas(const char *path, bool check_length, const char *place);
    uint64_t length() const { return m_length; }

    const image_header &header() const { return m_header; }
    const std::vector<fwc_meta> &metas() const { return m_metas; }
    FILE *file() const { return m_file; }

    // Every component lies inside the file; false after logging the first that does not.
    bool components_inside(const char *place) const;
    // The image is sound: every meta record has its magic and names a component of non-zero
    // size, every component lies inside the file and its data matches the meta's CRC-32.
    // False after logging the first fault, followed by what the caller does about it.
    bool verify_components(const char *place, const char *refusal);
    // Every component's data matches its meta's CRC-32 (the components lie inside the file);
    // false after logging the first that does not.
    bool components_match_crc(const char *place);
    // No two components share a name; false after logging the first pair that does.
    bool component_names_unique(const char *place) const;

private:
    FILE *m_file = nullptr;
    uint64_t m_length = 0;
    image_header m_header{};
    std::vector<fwc_meta> m_metas;
};

int image_display_info(const char *path);
int image_extract(const char *path);

// Whether a component name may be used as a file name in the current directory.
bool image_component_name_is_safe(const std::string &name);

} // namespace burnlet
