// Reading, showing and extracting AIC.FW image files.
#include "image/imagefile.h"

#include "common/plainfile.h"
#include "log/aicupglog.h"

#include <aiccrc32.h>
#include <aiclittleendian.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace burnlet {

namespace {

std::string field_text(const uint8_t *raw, int offset, int size)
{
    const char *begin = reinterpret_cast<const char *>(raw + offset);
    return std::string(begin, strnlen(begin, static_cast<size_t>(size)));
}

uint32_t field_u32(const uint8_t *raw, int offset)
{
    return AicLittleEndian::read32(raw + offset);
}

} // namespace

std::string image_header::magic() const { return field_text(raw, 0, 8); }
std::string image_header::platform() const { return field_text(raw, 8, 64); }
std::string image_header::product() const { return field_text(raw, 72, 64); }
std::string image_header::version() const { return field_text(raw, 136, 64); }
std::string image_header::media_type() const { return field_text(raw, 200, 64); }
std::string image_header::media_id() const { return field_text(raw, 268, 64); }
uint32_t image_header::meta_offset() const { return field_u32(raw, 332); }
uint32_t image_header::meta_size() const { return field_u32(raw, 336); }
uint32_t image_header::file_offset() const { return field_u32(raw, 340); }
uint32_t image_header::file_size() const { return field_u32(raw, 344); }
uint32_t image_header::ex_flag() const { return field_u32(raw, 348); }
uint32_t image_header::ex_offset() const { return field_u32(raw, 352); }
uint32_t image_header::ex_size() const { return field_u32(raw, 356); }

bool image_header::magic_ok() const
{
    return std::memcmp(raw, "AIC.FW\0", 7) == 0;
}

uint64_t image_header::expected_length() const
{
    return uint64_t(IMAGE_HEADER_SIZE) + meta_size() + file_size() + ex_size();
}

std::string fwc_meta::magic() const { return field_text(raw, 0, 8); }
std::string fwc_meta::name() const { return field_text(raw, 8, 64); }
std::string fwc_meta::partition() const { return field_text(raw, 72, 64); }
uint32_t fwc_meta::offset() const { return field_u32(raw, 136); }
uint32_t fwc_meta::size() const { return field_u32(raw, 140); }
uint32_t fwc_meta::crc() const { return field_u32(raw, 144); }
uint32_t fwc_meta::ram() const { return field_u32(raw, 148); }
std::string fwc_meta::attributes() const { return field_text(raw, 152, 360); }

bool check_is_executable_fwc(const fwc_meta &meta)
{
    const std::string attr = meta.attributes();
    return attr.find("run") != std::string::npos || attr.find("Run") != std::string::npos
        || attr.find("RUN") != std::string::npos;
}

ImageFile::~ImageFile()
{
    if (m_file)
        std::fclose(m_file);
}

bool ImageFile::open(const char *path, bool check_length, const char *place)
{
    return open_file(path, place) && read_metas(path, check_length, place);
}

bool ImageFile::open_file(const char *path, const char *place)
{
    m_file = open_plain_file(path, place, "an image file", &m_length);
    return m_file != nullptr;
}

bool ImageFile::read_metas(const char *path, bool check_length, const char *place)
{
    if (std::fread(m_header.raw, 1, IMAGE_HEADER_SIZE, m_file) != IMAGE_HEADER_SIZE) {
        pr_err_at(place, "Error, %s is not an image file: it is shorter than an image header (%d bytes).", path,
                  IMAGE_HEADER_SIZE);
        return false;
    }
    if (!m_header.magic_ok()) {
        pr_err_at(place, "Error, not supported image file.");
        return false;
    }
    if (check_length && m_header.expected_length() != m_length) {
        pr_err_at(place, "Error, file size is illegal.");
        return false;
    }
    // The meta area starts right after the header, whatever the meta offset field says.
    const uint32_t count = m_header.component_count();
    if (uint64_t(IMAGE_HEADER_SIZE) + uint64_t(count) * IMAGE_META_SIZE > m_length) {
        pr_err_at(place, "Error, read meta data failed.");
        return false;
    }
    try {
        m_metas.resize(count);
    } catch (const std::bad_alloc &) {
        pr_err_at(place, "Error, malloc for meta failed.");
        return false;
    }
    for (fwc_meta &meta : m_metas) {
        if (std::fread(meta.raw, 1, IMAGE_META_SIZE, m_file) != IMAGE_META_SIZE) {
            pr_err_at(place, "Error, read meta data failed.");
            return false;
        }
    }
    return true;
}

bool ImageFile::components_inside(const char *place) const
{
    for (const fwc_meta &meta : m_metas) {
        if (uint64_t(meta.offset()) + meta.size() > m_length) {
            pr_err_at(place, "Error, component %s (offset 0x%X, size 0x%X) lies outside the image file.",
                      meta.name().c_str(), meta.offset(), meta.size());
            return false;
        }
    }
    return true;
}

bool ImageFile::verify_components(const char *place, const char *refusal)
{
    // Every record first: the device refuses a record without its magic only when it gets
    // there, after the components before it were burnt.
    for (size_t i = 0; i < m_metas.size(); ++i) {
        const fwc_meta &meta = m_metas[i];
        if (std::memcmp(meta.raw, "META", 4) != 0) {
            pr_err_at(place, "Error, meta record %d has no META magic: %s.", int(i + 1), refusal);
            return false;
        }
        if (meta.name().empty() || meta.size() == 0) {
            pr_err_at(place, "Error, meta record %d names no component or an empty one: %s.", int(i + 1), refusal);
            return false;
        }
    }
    return components_inside(place) && components_match_crc(place);
}

bool ImageFile::components_match_crc(const char *place)
{
    std::vector<uint8_t> buffer(1024 * 1024);
    for (const fwc_meta &meta : m_metas) {
        if (std::fseek(m_file, static_cast<long>(meta.offset()), SEEK_SET) != 0) {
            pr_err_at(place, "Error, read fwc data failed.");
            return false;
        }
        uint32_t crc = 0;
        uint32_t left = meta.size();
        while (left > 0) {
            const size_t want = std::min<size_t>(left, buffer.size());
            if (std::fread(buffer.data(), 1, want, m_file) != want) {
                pr_err_at(place, "Error, read fwc data failed.");
                return false;
            }
            crc = AicCrc32::update(crc, buffer.data(), want);
            left -= static_cast<uint32_t>(want);
        }
        if (crc != meta.crc()) {
            pr_err_at(place, "Error, component %s is damaged: CRC 0x%X, expected 0x%X.", meta.name().c_str(), crc,
                      meta.crc());
            return false;
        }
    }
    return true;
}

bool ImageFile::component_names_unique(const char *place) const
{
    for (size_t i = 0; i < m_metas.size(); ++i)
        for (size_t j = i + 1; j < m_metas.size(); ++j)
            if (m_metas[i].name() == m_metas[j].name()) {
                pr_err_at(place, "Error, components %d and %d are both named %s: the second would be written "
                                 "over the first, so nothing is extracted.",
                          int(i + 1), int(j + 1), m_metas[i].name().c_str());
                return false;
            }
    return true;
}

int image_display_info(const char *path)
{
    ImageFile image;
    if (!image.open(path, true, __func__))
        return -1;
    const image_header &h = image.header();
    std::printf("Image header:\n");
    std::printf("\tmagic      : %s\n", h.magic().c_str());
    std::printf("\tplatform   : %s\n", h.platform().c_str());
    std::printf("\tproduct    : %s\n", h.product().c_str());
    std::printf("\tversion    : %s\n", h.version().c_str());
    std::printf("\tmedia type : %s\n", h.media_type().c_str());
    std::printf("\tmedia id   : %s\n", h.media_id().c_str());
    std::printf("\tmeta offset: 0x%X\n", h.meta_offset());
    std::printf("\tmeta size  : 0x%X\n", h.meta_size());
    std::printf("\tfile offset: 0x%X\n", h.file_offset());
    std::printf("\tfile size  : 0x%X\n", h.file_size());
    std::printf("\tex flag    : 0x%X\n", h.ex_flag());
    std::printf("\tex offset  : 0x%X\n", h.ex_offset());
    std::printf("\tex size    : 0x%X\n", h.ex_size());
    int k = 0;
    for (const fwc_meta &m : image.metas()) {
        std::printf("FWC Info %d:\n", k++);
        std::printf("\tmagic      : %s\n", m.magic().c_str());
        std::printf("\tname       : %s\n", m.name().c_str());
        std::printf("\tpartition  : %s\n", m.partition().c_str());
        std::printf("\toffset     : 0x%X\n", m.offset());
        std::printf("\tsize       : 0x%X\n", m.size());
        std::printf("\tCRC        : 0x%X\n", m.crc());
        std::printf("\tRAM        : 0x%X\n", m.ram());
        std::printf("\tAttributes : %s\n", m.attributes().c_str());
    }
    std::fflush(stdout);
    // The header and metas are shown whatever the data holds; what makes image refuse the
    // file is named after them, and the run fails.
    return image.verify_components(__func__, "the image is damaged, it cannot be burnt") ? 0 : -1;
}

bool image_component_name_is_safe(const std::string &name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

namespace {

int image_dump(FILE *image, const fwc_meta &meta)
{
    const std::string name = meta.name();
    // Only a new file of the extraction's own is written: one that appeared since the check
    // is not written over, and a symbolic link is never followed.
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == ELOOP)
            pr_err("Error, %s is a symbolic link: not written through it.", name.c_str());
        else
            pr_err("Error, failed to create file %s: %s", name.c_str(), std::strerror(errno));
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        pr_err("Error, %s is not a plain file: not written.", name.c_str());
        ::close(fd);
        return -1;
    }
    FILE *out = ::ftruncate(fd, 0) == 0 ? ::fdopen(fd, "wb") : nullptr;
    if (!out) {
        pr_err("Error, failed to create file %s: %s", name.c_str(), std::strerror(errno));
        ::close(fd);
        return -1;
    }
    // The component lies inside the image (checked before the first file is written): a read
    // or write that stops short is a failure of the disk.
    bool whole = std::fseek(image, static_cast<long>(meta.offset()), SEEK_SET) == 0;
    int error = whole ? 0 : errno;
    uint8_t piece[2048];
    uint32_t left = meta.size();
    while (whole && left > 0) {
        const size_t want = std::min<size_t>(left, sizeof piece);
        whole = std::fread(piece, 1, want, image) == want && std::fwrite(piece, 1, want, out) == want;
        if (!whole)
            error = errno;
        left -= static_cast<uint32_t>(want);
    }
    if (std::fclose(out) != 0 && whole) {
        whole = false;
        error = errno;
    }
    if (!whole) {
        // The file is this extraction's own (made new above): a part of the component under
        // its name would pass for the component, so it goes.
        ::unlink(name.c_str());
        pr_err("Error, %s could not be written whole: %s; the part written is removed.", name.c_str(),
               std::strerror(error ? error : EIO));
        return -1;
    }
    return 0;
}

} // namespace

namespace {

// Every component written goes into a new file of its own name in the current directory: a
// name that is taken already (a file of the user's, a folder, a symbolic link) refuses the
// extraction before anything is written.
bool component_files_free(const std::vector<fwc_meta> &metas, const char *place)
{
    for (const fwc_meta &m : metas) {
        const std::string name = m.name();
        if (!image_component_name_is_safe(name))
            continue; // never written
        struct stat st {};
        if (::lstat(name.c_str(), &st) == 0) {
            if (S_ISLNK(st.st_mode))
                pr_err_at(place, "Error, %s is a symbolic link: not written through it, so nothing is extracted.",
                          name.c_str());
            else
                pr_err_at(place, "Error, %s already exists: extracting would write over it, so nothing is extracted.",
                          name.c_str());
            return false;
        }
    }
    return true;
}

} // namespace

int image_extract(const char *path)
{
    // The files -i and image refuse write nothing either: one whose length is not the
    // header's, a damaged record or component. Two components of one name would leave only
    // the second on disk, and a file already there would be lost.
    ImageFile image;
    if (!image.open(path, true, __func__)
        || !image.verify_components(__func__, "the image is damaged, nothing is extracted")
        || !image.component_names_unique(__func__) || !component_files_free(image.metas(), __func__))
        return -1;
    int result = 0;
    for (const fwc_meta &m : image.metas()) {
        std::printf("  %-30s from 0x%x \tsize %u\n", m.name().c_str(), m.offset(), m.size());
        std::fflush(stdout);
        // Names come from the file: only a plain name in the current directory is written.
        if (!image_component_name_is_safe(m.name())) {
            pr_err("Error, component name \"%s\" is not a plain file name, not extracted.", m.name().c_str());
            result = -1;
            continue;
        }
        if (image_dump(image.file(), m) < 0)
            return -1;
    }
    return result;
}

} // namespace burnlet
