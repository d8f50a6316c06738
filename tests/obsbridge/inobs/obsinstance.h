#pragma once

// Debian's OBS Studio started headless with the freshly built module and a scene collection
// written beforehand: scenes, a colour source with a filter, a group and a looping media clip.
#include <nlohmann/json.hpp>

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

class obs_instance {
public:
    // Why OBS cannot be started here, or nothing when it can.
    static std::optional<std::string> unavailable_reason();

    obs_instance();
    ~obs_instance();

    // Starts OBS with the module serving on module_port; true once OBS itself is up (its own
    // WebSocket port answers) within the deadline.
    bool start(uint16_t module_port, std::chrono::seconds deadline = std::chrono::seconds(60));
    // The same with the module's settings file as given ("port" and all).
    bool start_with_settings(const nlohmann::json &module_settings,
                             std::chrono::seconds deadline = std::chrono::seconds(60));
    // The same with whatever the test left at settings_path() (a FIFO, a folder, a link).
    bool launch(std::chrono::seconds deadline = std::chrono::seconds(60));
    // Where the module reads its settings in this home.
    std::string settings_path() const;
    // Quits OBS through its own File > Exit shortcut; true when it ended within the deadline.
    bool quit_cleanly(std::chrono::seconds deadline = std::chrono::seconds(30));
    void kill_all();

    // Opens Tools > Trevix (the last item of the Tools menu) with the keyboard; true once the
    // dialog's window is shown within the deadline.
    bool open_about_dialog(std::chrono::seconds deadline = std::chrono::seconds(10));
    bool close_about_dialog(std::chrono::seconds deadline = std::chrono::seconds(10));
    // Tools > Auto-Configuration Wizard (the menu's first item, chosen as it opens), which
    // holds OBS's outputs back while it is open; true once it shows, or once it is gone again.
    bool open_auto_configuration_wizard(std::chrono::seconds deadline = std::chrono::seconds(10));
    bool close_auto_configuration_wizard(std::chrono::seconds deadline = std::chrono::seconds(10));
    // The whole X screen as a PNG (needs ffmpeg).
    bool screenshot(const std::string &path) const;

    // Whether windows can be driven (xdotool and the X server are known): OBS's first-start
    // wizard holds the outputs back until it is dismissed.
    bool can_drive_windows() const;
    std::string log() const;
    // Whether a visible window's name matches the pattern (false when windows cannot be driven).
    bool window_shown(const std::string &name) const;
    const std::string &home() const { return home_; }
    // The port of OBS's own WebSocket server, which answers while OBS runs.
    uint16_t obs_port() const { return obs_port_; }
    // Every TCP port the OBS process listens on.
    std::vector<uint16_t> listening_ports() const;
    // Waits until OBS's log holds the text; true when it does within the deadline.
    bool log_shows(const std::string &text, std::chrono::seconds deadline = std::chrono::seconds(30)) const;

private:
    void write_profile_and_collections();
    bool run_xdotool(const std::string &arguments) const;
    // Opens the Tools menu, sends the keys and waits for the window they open.
    bool open_tools_menu_item(const std::string &keys, const std::string &window, std::chrono::seconds deadline);
    // Dismisses every visible window but the main one; returns the main window's id.
    std::string dismiss_dialogs() const;
    bool dismiss_first_start_wizard(std::chrono::seconds deadline) const;
    bool wait_for_window(const std::string &name, bool shown, std::chrono::seconds deadline) const;

    std::string home_;
    std::string module_dir_;
    uint16_t obs_port_ = 0;
    pid_t launcher_ = 0;
    std::string display_;
    std::string xauthority_;
};

uint16_t free_loopback_port();
// Whether something listens on the loopback port.
bool port_listens(uint16_t port);
