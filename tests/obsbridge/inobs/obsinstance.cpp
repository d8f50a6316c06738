/*
 * Runs a real OBS Studio in a throwaway home folder on a virtual X server, so tests can drive and
 * inspect it. The constructor fills the home folder with the module, profiles and scene
 * collections; start or start_with_settings then saves the module's settings, and launch runs the
 * headless script, whose printed process id becomes launcher_. OBS and Xvfb are later found as
 * children of that id, and display_ and xauthority_, read from Xvfb's command line, go into the
 * xdotool and ffmpeg commands. Opening menus, taking screenshots and quitting OBS give up at once
 * while display_ is empty. kill_all, which the destructor also calls, ends the processes before
 * the folder goes.
 */
#include "obsinstance.h"
#include "tcptable.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The configured path wins over the one built from the source folder. With neither variable set
// the path is relative to the working directory: ./scripts/obs-headless.sh.
std::string headless_script()
{
    if (const char *configured = std::getenv("TREVIX_OBS_HEADLESS_SCRIPT"))
        return configured;
    const char *source = std::getenv("TREVIX_TEST_SOURCE_DIR");
    return std::string(source ? source : ".") + "/scripts/obs-headless.sh";
}

bool on_path(const std::string &program)
{
    // The name goes into the shell unquoted, so pass plain program names only. The exit status of
    // command -v is the answer.
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// Collects standard output only and drops the exit status, so a command that could not run and one
// that printed nothing both give an empty string.
std::string run_and_capture(const std::string &command)
{
    std::string output;
    if (FILE *pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe))
            output += buffer;
        pclose(pipe);
    }
    return output;
}

// The kernel ends each argument with a zero byte, so splitting there keeps arguments with spaces
// whole. A process that is gone gives an empty list.
std::vector<std::string> cmdline_of(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline");
    std::vector<std::string> parts;
    std::string part;
    while (std::getline(in, part, '\0'))
        parts.push_back(part);
    return parts;
}

// Children of parent whose command is name.
std::vector<pid_t> children_named(pid_t parent, const std::string &name)
{
    std::vector<pid_t> found;
    for (const auto &entry : fs::directory_iterator("/proc")) {
        std::string dir = entry.path().filename();
        // Process folders are named by their number alone; the other entries of /proc are skipped.
        if (dir.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        std::getline(stat, line);
        // The command name sits in parentheses and may itself hold spaces and parentheses, so the
        // last ')' closes it: "41 (a) b) S 7" gives the name "a) b", state S and parent 7. A
        // process that ended since the listing leaves the line empty and is skipped.
        auto close = line.rfind(')');
        auto open = line.find('(');
        if (close == std::string::npos || open == std::string::npos)
            continue;
        // The kernel cuts this name to 15 characters, so a longer name passed in would never
        // match.
        std::string comm = line.substr(open + 1, close - open - 1);
        std::istringstream rest(line.substr(close + 2));
        char state;
        pid_t ppid;
        rest >> state >> ppid;
        if (ppid == parent && comm == name)
            found.push_back(static_cast<pid_t>(std::stoi(dir)));
    }
    return found;
}

bool alive(pid_t pid)
{
    // Signal 0 only asks whether the process exists. Zero and negative numbers are turned away
    // first, because kill would take them as process groups.
    if (pid <= 0 || kill(pid, 0) != 0)
        return false;
    // An ended process its parent has not collected yet is no longer running.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const auto close = line.rfind(')');
    // The state letter follows the last ')', as in "(obs) Z". If the stat file could not be read
    // the process counts as alive, and a polling caller asks again.
    return close == std::string::npos || line.compare(close + 1, 2, " Z") != 0;
}

void write_file(const fs::path &path, const std::string &text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// One second of silence, so the media source has something real to play.
std::string silent_wav()
{
    // 16-bit mono: 8000 samples of two bytes make 16000 data bytes.
    const uint32_t rate = 8000, samples = 8000, data_bytes = samples * 2;
    std::string wav;
    // Bytes go out lowest first whatever the host's own order, as WAV requires: 8000 is 0x1F40 and
    // becomes 40 1f 00 00.
    auto put32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) wav += static_cast<char>((v >> (8 * i)) & 0xff); };
    auto put16 = [&](uint16_t v) { for (int i = 0; i < 2; ++i) wav += static_cast<char>((v >> (8 * i)) & 0xff); };
    wav += "RIFF";
    // The RIFF size counts what follows this field: 4 bytes for "WAVE", 24 for the format chunk
    // and 8 for the data header make 36, plus the samples, so 16036.
    put32(36 + data_bytes);
    wav += "WAVEfmt ";
    // The format chunk in its fixed order: its length, PCM, one channel, sample rate, bytes per
    // second, bytes per sample frame, bits per sample. The rate-derived fields must agree with the
    // data written below.
    put32(16);
    put16(1);
    put16(1);
    put32(rate);
    put32(rate * 2);
    put16(2);
    put16(16);
    wav += "data";
    put32(data_bytes);
    wav += std::string(data_bytes, '\0');
    return wav;
}

// An item points to its source by name, so the name must match a source or group of the same
// collection.
json item(const std::string &name, int id)
{
    return {{"name", name},          {"id", id},           {"visible", true},     {"locked", false},
            {"rot", 0.0},            {"align", 5},         {"bounds_type", 0},    {"bounds_align", 0},
            {"pos", {{"x", 0.0}, {"y", 0.0}}},             {"scale", {{"x", 1.0}, {"y", 1.0}}},
            {"bounds", {{"x", 0.0}, {"y", 0.0}}},          {"crop_left", 0},      {"crop_top", 0},
            {"crop_right", 0},       {"crop_bottom", 0},   {"scale_filter", "disable"}, {"blend_type", "normal"}};
}

json colour(const std::string &name, json filters = json::array())
{
    return {{"id", "color_source_v3"},
            {"versioned_id", "color_source_v3"},
            {"name", name},
            {"settings", {{"color", 4278190335u}, {"width", 64}, {"height", 48}}},
            {"filters", std::move(filters)}};
}

// A group is stored in the same shape as a scene; only kind differs.
json scene(const std::string &name, json items, const char *kind = "scene")
{
    // id_counter stays above the item ids that collection hands out, 1 to 4, so keep it ahead when
    // adding items.
    return {{"id", kind},
            {"versioned_id", kind},
            {"name", name},
            {"settings", {{"items", std::move(items)}, {"id_counter", 10}, {"custom_size", false}}}};
}

// The scenes cover different cases: Colour carries a filter and is shared by both scenes, Clip
// plays the file at clip, and Inner is reached only through Group, which Scene A shows. Groups are
// listed apart from the other sources.
json collection(const std::string &name, const std::string &clip)
{
    json sources = json::array();
    sources.push_back(colour("Colour", json::array({{{"id", "color_filter_v2"},
                                                      {"versioned_id", "color_filter_v2"},
                                                      {"name", "Tint"},
                                                      {"enabled", true},
                                                      {"settings", json::object()}}})));
    sources.push_back(colour("Inner"));
    sources.push_back({{"id", "ffmpeg_source"},
                       {"versioned_id", "ffmpeg_source"},
                       {"name", "Clip"},
                       {"mixers", 255},
                       {"settings", {{"local_file", clip}, {"looping", true}, {"is_local_file", true}}}});
    sources.push_back(scene("Scene A", json::array({item("Colour", 1), item("Clip", 2), item("Group", 3)})));
    sources.push_back(scene("Scene B", json::array({item("Colour", 1)})));
    return {{"name", name},
            {"current_scene", "Scene A"},
            {"current_program_scene", "Scene A"},
            {"scene_order", json::array({{{"name", "Scene A"}}, {{"name", "Scene B"}}})},
            {"sources", sources},
            {"groups", json::array({scene("Group", json::array({item("Inner", 4)}), "group")})},
            {"transitions", json::array()},
            {"current_transition", "Fade"},
            {"transition_duration", 300}};
}

enum class output_mode { simple, advanced };

// A profile recording into folder with the stream's encoder; the lines of more go first into
// the Simple output mode's section, and OBS takes the first of two equal keys.
std::string profile_ini(const std::string &name, const std::string &folder, const std::string &more = "",
                        output_mode mode = output_mode::simple)
{
    // folder is written for both output modes, so mode alone decides which entry applies. With
    // more set to "RecQuality=Small\n", that line stands ahead of RecQuality=Stream and wins.
    return "[General]\nName=" + name +
           "\n\n[Video]\nBaseCX=320\nBaseCY=240\nOutputCX=320\nOutputCY=240\nFPSType=0\nFPSCommon=30\n\n"
           "[Output]\nMode=" + (mode == output_mode::advanced ? "Advanced" : "Simple") +
           "\n\n[AdvOut]\nRecType=Standard\nRecFilePath=" + folder +
           "\n\n[SimpleOutput]\n" + more + "FilePath=" + folder +
           "\nRecFormat=mkv\nRecQuality=Stream\nStreamEncoder=x264\nRecEncoder=x264\nVBitrate=300\n";
}

}

uint16_t free_loopback_port()
{
    // The port in address is left at zero, so bind makes the kernel pick a free one and
    // getsockname reads it back. Nothing holds the port after close, so it should be used soon.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

bool port_listens(uint16_t port)
{
    // Read from the kernel's socket table: looking leaves no connection behind, so it can
    // look often.
    return !TcpTable::listening(port).empty();
}

// An empty result means OBS can be run. Ask before building an obs_instance, since the constructor
// copies the module without looking for it first. xdotool and ffmpeg are not required here; the
// methods that need them check for themselves.
std::optional<std::string> obs_instance::unavailable_reason()
{
    if (!fs::exists(headless_script()))
        return "the OBS start script " + headless_script() + " is not there";
    if (!on_path("obs") || !on_path("xvfb-run"))
        return std::string("OBS Studio or xvfb-run is not installed");
    const char *binary = std::getenv("TREVIX_TEST_BINARY_DIR");
    if (!binary || !fs::exists(fs::path(binary) / "obsbridge" / "obsbridge.so"))
        return std::string("the built module obsbridge.so is not there");
    return std::nullopt;
}

obs_instance::obs_instance()
{
    // Below the program's own temporary folder (TMPDIR), which goes when the program ends.
    std::string pattern = (fs::temp_directory_path() / "obsbridge-inobs-XXXXXX").string();
    // mkdtemp replaces the six X's in place, which is why pattern is a writable string.
    home_ = mkdtemp(pattern.data());
    module_dir_ = home_ + "/module/obsbridge";
    fs::path binary = std::getenv("TREVIX_TEST_BINARY_DIR");
    fs::path source = std::getenv("TREVIX_TEST_SOURCE_DIR");
    // bin/64bit beside data is the folder layout OBS expects of a plugin; launch hands module_dir_
    // to the start script.
    fs::create_directories(module_dir_ + "/bin/64bit");
    fs::copy_file(binary / "obsbridge" / "obsbridge.so", module_dir_ + "/bin/64bit/obsbridge.so");
    fs::copy(source / "obsbridge" / "data", module_dir_ + "/data", fs::copy_options::recursive);
    write_profile_and_collections();
}

obs_instance::~obs_instance()
{
    // The processes go first, as they may still be writing below home_. The error code keeps a
    // failed removal from throwing out of the destructor.
    kill_all();
    std::error_code ec;
    fs::remove_all(home_, ec);
}

void obs_instance::write_profile_and_collections()
{
    fs::path config = fs::path(home_) / ".config" / "obs-studio";
    std::string clip = home_ + "/clip.wav";
    // Both collections name this file by its full path, and the NotAFolder profile uses it as a
    // path that exists but is no folder.
    write_file(clip, silent_wav());
    write_file(config / "basic" / "scenes" / "Untitled.json", collection("Untitled", clip).dump(2));
    write_file(config / "basic" / "scenes" / "Other.json", collection("Other", clip).dump(2));
    write_file(config / "basic" / "profiles" / "Untitled" / "basic.ini", profile_ini("Untitled", home_));
    write_file(config / "basic" / "profiles" / "Second" / "basic.ini", profile_ini("Second", home_));
    // Its own encoder lets OBS pause the recording; it keeps a replay buffer too.
    write_file(config / "basic" / "profiles" / "Separate" / "basic.ini",
               profile_ini("Separate", home_, "RecQuality=Small\nRecRB=true\nRecRBTime=5\n"));
    // Profiles OBS cannot start a recording on: it would show a box of its own for each.
    const auto refused = [&](const std::string &name, const std::string &folder, const std::string &more = "",
                             output_mode mode = output_mode::simple) {
        write_file(config / "basic" / "profiles" / name / "basic.ini", profile_ini(name, folder, more, mode));
    };
    refused("Unwritable", home_ + "/no-such-folder", "RecRB=true\n");
    refused("NoFolder", "");
    refused("AdvancedNoFolder", "", "", output_mode::advanced);
    refused("NotAFolder", home_ + "/clip.wav");
    // There, but takes no file, whoever runs OBS.
    refused("ReadOnly", "/proc");
    // The test mounts a small file system there first.
    refused("NearlyFull", home_ + "/nearly-full");
}

bool obs_instance::start(uint16_t module_port, std::chrono::seconds deadline)
{
    // module_port is the module's own port, on loopback only; the port passed to the start script
    // is a separate one that launch picks.
    return start_with_settings(json{{"address", "127.0.0.1"}, {"port", module_port}, {"access_log", false}}, deadline);
}

std::string obs_instance::settings_path() const
{
    return (fs::path(home_) / ".config" / "obs-studio" / "plugin_config" / "obsbridge" / "obsbridge.json").string();
}

bool obs_instance::start_with_settings(const json &module_settings, std::chrono::seconds deadline)
{
    // The settings must be on disk before OBS loads the module. launch never touches this file, so
    // calling launch alone starts OBS on whatever was saved last.
    write_file(settings_path(), module_settings.dump());
    return launch(deadline);
}

// Succeeds once the port given to the script listens. It fails when the script prints no number,
// when the launcher process ends early or when the deadline passes.
bool obs_instance::launch(std::chrono::seconds deadline)
{
    obs_port_ = free_loopback_port();
    // OBS must draw on the X server xvfb-run starts, not on the platform the tests use.
    std::string command = "env -u QT_QPA_PLATFORM bash '" + headless_script() + "' '" + home_ + "' " + std::to_string(obs_port_) +
                          " inobs-test-password '" + module_dir_ + "'";
    std::string printed = run_and_capture(command);
    try {
        // stoi ignores the trailing newline, so "4312\n" gives 4312. Empty or non-numeric output
        // throws, and launcher_ keeps its old value.
        launcher_ = static_cast<pid_t>(std::stoi(printed));
    } catch (...) {
        return false;
    }
    auto until = std::chrono::steady_clock::now() + deadline;
    while (std::chrono::steady_clock::now() < until) {
        if (port_listens(obs_port_)) {
            // Xvfb's command line holds what other X clients need: for "Xvfb :99 -auth /tmp/x"
            // display_ becomes ":99" and xauthority_ "/tmp/x". The loop stops one short of the
            // end, so a last argument "-auth" is not read past.
            for (pid_t xvfb : children_named(launcher_, "Xvfb")) {
                auto args = cmdline_of(xvfb);
                for (size_t i = 0; i + 1 < args.size(); ++i) {
                    if (args[i] == "-auth")
                        xauthority_ = args[i + 1];
                }
                if (args.size() > 1)
                    display_ = args[1];
            }
            // This wait comes on top of deadline, up to 20 seconds if no wizard shows. Its result
            // is not used, so a start without xdotool or without a wizard still succeeds.
            dismiss_first_start_wizard(std::chrono::seconds(20));
            return true;
        }
        if (!alive(launcher_))
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// arguments is shell text, so callers quote it themselves and may chain xdotool commands in one
// run. A search that matches no window exits with an error, which window_shown relies on.
bool obs_instance::run_xdotool(const std::string &arguments) const
{
    std::string command = "DISPLAY='" + display_ + "' XAUTHORITY='" + xauthority_ + "' xdotool " + arguments +
                          " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// Returns the id of the main window, known by "Profile:" in its title, or an empty string if none
// is visible. Other visible windows with a name get Escape, including dialogs a test opened on
// purpose.
std::string obs_instance::dismiss_dialogs() const
{
    // Dialogs OBS opens on its own (the first-start wizard, error boxes) hold back the outputs
    // and swallow shortcuts, so each is dismissed.
    std::string windows = run_and_capture("DISPLAY='" + display_ + "' XAUTHORITY='" + xauthority_ +
                                          "' xdotool search --onlyvisible --name . 2>/dev/null");
    std::istringstream ids(windows);
    std::string id, main_window;
    while (ids >> id) {
        std::string name = run_and_capture("DISPLAY='" + display_ + "' XAUTHORITY='" + xauthority_ +
                                           "' xdotool getwindowname " + id + " 2>/dev/null");
        if (name.find("Profile:") != std::string::npos)
            main_window = id;
        else
            run_xdotool("windowfocus --sync " + id + " key Escape");
    }
    return main_window;
}

// True means the wizard was seen and sent Escape, not that it has already closed.
bool obs_instance::dismiss_first_start_wizard(std::chrono::seconds deadline) const
{
    if (display_.empty() || !on_path("xdotool"))
        return false;
    auto until = std::chrono::steady_clock::now() + deadline;
    while (std::chrono::steady_clock::now() < until) {
        if (run_xdotool("search --onlyvisible --name Auto-Configuration")) {
            dismiss_dialogs();
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// name is a regular expression placed in single quotes, so it must not contain one. "About Trevix"
// matches anywhere in a title, while "^obs$" matches that title alone.
bool obs_instance::window_shown(const std::string &name) const
{
    return run_xdotool("search --onlyvisible --name '" + name + "'");
}

// Waits for the window to appear or, with shown false, to go away. A deadline of zero returns
// false without looking.
bool obs_instance::wait_for_window(const std::string &name, bool shown, std::chrono::seconds deadline) const
{
    auto until = std::chrono::steady_clock::now() + deadline;
    while (std::chrono::steady_clock::now() < until) {
        if (window_shown(name) == shown)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// Dialogs are dismissed first because they would swallow alt+t, and that pass also yields the main
// window to focus. The result is whether window showed up, so a wrong menu choice ends in false
// after deadline.
bool obs_instance::open_tools_menu_item(const std::string &keys, const std::string &window,
                                        std::chrono::seconds deadline)
{
    if (display_.empty() || !on_path("xdotool"))
        return false;
    std::string main_window = dismiss_dialogs();
    if (main_window.empty())
        return false;
    run_xdotool("windowfocus --sync " + main_window + " key alt+t");
    // The Tools menu is a popup window named "obs": the keys are sent once it shows.
    wait_for_window("^obs$", true, std::chrono::seconds(10));
    run_xdotool("key " + keys);
    return wait_for_window(window, true, deadline);
}

bool obs_instance::open_about_dialog(std::chrono::seconds deadline)
{
    // The entry is picked by position, not by label: Up moves off the entry highlighted when the
    // menu opens. A changed order of the Tools menu needs other keys here.
    return open_tools_menu_item("Up Return", "About Trevix", deadline);
}

bool obs_instance::open_auto_configuration_wizard(std::chrono::seconds deadline)
{
    // Return takes the entry that is highlighted when the menu opens.
    return open_tools_menu_item("Return", "Auto-Configuration", deadline);
}

bool obs_instance::close_auto_configuration_wizard(std::chrono::seconds deadline)
{
    // This sends Escape to every named visible window but the main one, so other open dialogs get
    // it as well.
    dismiss_dialogs();
    return wait_for_window("Auto-Configuration", false, deadline);
}

bool obs_instance::close_about_dialog(std::chrono::seconds deadline)
{
    std::string dialog = run_and_capture("DISPLAY='" + display_ + "' XAUTHORITY='" + xauthority_ +
                                         "' xdotool search --onlyvisible --name 'About Trevix' 2>/dev/null");
    if (dialog.empty())
        return false;
    // The search prints one id per line. Only the first is used, and cutting at the newline keeps
    // the rest of the command on the same shell line.
    run_xdotool("windowfocus --sync " + dialog.substr(0, dialog.find('\n')) + " key Escape");
    return wait_for_window("About Trevix", false, deadline);
}

bool obs_instance::screenshot(const std::string &path) const
{
    if (display_.empty() || !on_path("ffmpeg"))
        return false;
    // Grabs a single frame of the whole display; -y replaces a file already at path.
    std::string command = "DISPLAY='" + display_ + "' XAUTHORITY='" + xauthority_ +
                          "' ffmpeg -loglevel error -y -f x11grab -i '" + display_ + "' -frames:v 1 '" + path +
                          "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

bool obs_instance::quit_cleanly(std::chrono::seconds deadline)
{
    if (display_.empty() || !on_path("xdotool"))
        return false;
    // The process id is noted before ctrl+q, since OBS can no longer be looked up once it has
    // gone.
    auto obs = children_named(launcher_, "obs");
    if (obs.empty())
        return false;
    std::string main_window = dismiss_dialogs();
    if (main_window.empty())
        return false;
    run_xdotool("windowfocus --sync " + main_window + " key ctrl+q");
    auto until = std::chrono::steady_clock::now() + deadline;
    while (std::chrono::steady_clock::now() < until) {
        // alive counts an ended but uncollected process as gone, so this does not depend on how
        // soon the launcher collects it. launcher_ stays set, leaving the X server and launcher to
        // kill_all.
        if (!alive(obs.front()))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// The launcher goes last: OBS and Xvfb are found by their parent's id, and once it died they would
// get another parent and be missed.
void obs_instance::kill_all()
{
    if (launcher_ <= 0)
        return;
    for (pid_t child : children_named(launcher_, "obs"))
        kill(child, SIGKILL);
    // The X server is asked to end: killed, it would leave its lock file and socket in /tmp.
    const std::vector<pid_t> servers = children_named(launcher_, "Xvfb");
    // All servers are asked before any is waited for, so they shut down side by side. One still
    // alive after its 10 seconds is killed.
    for (pid_t server : servers)
        kill(server, SIGTERM);
    for (pid_t server : servers) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (alive(server) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (alive(server))
            kill(server, SIGKILL);
    }
    if (alive(launcher_))
        kill(launcher_, SIGKILL);
    // Makes a second call do nothing, as when the destructor runs after a test has already called
    // kill_all.
    launcher_ = 0;
}

std::vector<uint16_t> obs_instance::listening_ports() const
{
    // The sockets the process holds open, matched by inode against the kernel's table.
    std::set<std::string> inodes;
    for (pid_t obs : children_named(launcher_, "obs")) {
        std::error_code ec;
        // With the error code, a process that has just ended gives an empty listing instead of an
        // exception.
        for (const auto &fd : fs::directory_iterator("/proc/" + std::to_string(obs) + "/fd", ec)) {
            const std::string target = fs::read_symlink(fd.path(), ec).string();
            if (target.rfind("socket:[", 0) == 0)
                inodes.insert(target.substr(8, target.size() - 9));
        }
    }
    std::vector<uint16_t> ports;
    for (const TcpTable::Entry &entry : TcpTable::entries())
        if (entry.state == TcpTable::Listen && inodes.count(entry.inode))
            ports.push_back(entry.localPort);
    return ports;
}

// Reads the whole log anew on each pass and looks before checking the time, so a zero deadline
// still searches once. Text logged before the call matches too.
bool obs_instance::log_shows(const std::string &text, std::chrono::seconds deadline) const
{
    auto until = std::chrono::steady_clock::now() + deadline;
    while (log().find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// The display is known only after launch has found Xvfb, so this is false before a start.
bool obs_instance::can_drive_windows() const
{
    return !display_.empty() && on_path("xdotool");
}

// A log that does not exist yet reads as an empty string.
std::string obs_instance::log() const
{
    std::ifstream in(home_ + "/obs.log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
