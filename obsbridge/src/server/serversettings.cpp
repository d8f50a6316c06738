#include "serversettings.h"

#include "module/plugin.h"

#include <nlohmann/json.hpp>
#include <util/base.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace trevix::server {

bool server_settings::origin_allowed(const std::string &origin) const
{
    if (origin.empty())
        return true;
    return std::any_of(allowed_origins.begin(), allowed_origins.end(),
                       [&](const std::string &allowed) { return allowed == "*" || allowed == origin; });
}

bool server_settings::listens_on_all_interfaces() const
{
    return address == "::" || address == "0.0.0.0";
}

namespace {
nlohmann::json to_json(const server_settings &settings)
{
    return nlohmann::json{{"address", settings.address},
                          {"port", settings.port},
                          {"allowed_origins", settings.allowed_origins},
                          {"access_log", settings.access_log}};
}

// Why a settings file's "port" is no port one can listen on, short enough for the two lines the
// About dialog has for it after the address.
std::string port_refusal(const nlohmann::json &port)
{
    if (!port.is_number())
        return std::string("the port must be a number, not ") +
               (port.is_string() ? "text" : port.type_name());
    if (!port.is_number_integer())
        return "the port must be a whole number";
    return "the port must be 1 to 65535";
}

void write_defaults(const std::string &path)
{
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::ofstream out(path);
    if (out)
        out << to_json(server_settings()).dump(2) << '\n';
}

// What a settings path that is no plain file is, for the log line that says it is ignored.
const char *kind_of(mode_t mode)
{
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "not a plain file";
}

// The settings file's text, read only from a plain file: OBS loads the module on its main
// thread, and a FIFO would hold it there until someone writes into it. Nothing when the path
// is no plain file (logged) or cannot be read.
std::optional<std::string> read_plain_file(const std::string &path, bool &missing)
{
    missing = false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        missing = errno == ENOENT;
        if (!missing)
            plugin_log(LOG_WARNING, "Ignoring the settings file %s: %s", path.c_str(), std::strerror(errno));
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        plugin_log(LOG_WARNING, "Ignoring the settings file %s: it is %s, not a plain file", path.c_str(),
                   kind_of(st.st_mode));
        ::close(fd);
        return std::nullopt;
    }
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            plugin_log(LOG_WARNING, "Ignoring the settings file %s: %s", path.c_str(), std::strerror(errno));
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0)
            break;
        text.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    return text;
}
}

server_settings load_server_settings(const std::string &path)
{
    server_settings settings;
    if (path.empty())
        return settings;
    bool missing = false;
    const std::optional<std::string> text = read_plain_file(path, missing);
    if (!text) {
        if (missing)
            write_defaults(path);
        return settings;
    }
    try {
        auto value = nlohmann::json::parse(*text);
        if (!value.is_object())
            throw std::runtime_error("not a JSON object");
        if (value.contains("address"))
            settings.address = value.at("address").get<std::string>();
        if (value.contains("port")) {
            // Cut to 16 bits, 70000 would listen on 4464, and 0 on any free port.
            const auto &port = value.at("port");
            if (port.is_number_unsigned() && port.get<uint64_t>() >= 1 && port.get<uint64_t>() <= 65535) {
                settings.port = port.get<unsigned short>();
            } else {
                settings.refused_port = port.dump();
                settings.refused_port_reason = port_refusal(port);
            }
        }
        if (value.contains("allowed_origins"))
            settings.allowed_origins = value.at("allowed_origins").get<std::vector<std::string>>();
        if (value.contains("access_log"))
            settings.access_log = value.at("access_log").get<bool>();
    } catch (const std::exception &e) {
        plugin_log(LOG_WARNING, "Ignoring the settings file %s: %s", path.c_str(), e.what());
        return server_settings();
    }
    if (!settings.refused_port.empty())
        plugin_log(LOG_ERROR, "The port %s in the settings file %s is refused: %s", settings.refused_port.c_str(),
                   path.c_str(), settings.refused_port_reason.c_str());
    return settings;
}

}
