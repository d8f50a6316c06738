#include "lifecycle.h"

#include "events/eventmanager.h"
#include "events/eventshandler.h"
#include "handlers/obsfrontend.h"
#include "handlers/obsscene.h"
#include "handlers/scenelistcache.h"
#include "handlers/obssource.h"
#include "handlers/system.h"
#include "module/plugin.h"
#include "server/websocketserver.h"
#include "ui/aboutdialog.h"

#include <obs-frontend-api.h>
#include <util/base.h>
#include <util/text-lookup.h>

#include <QWidget>

#include <memory>

namespace trevix::plugin {

namespace {

struct module_state {
    std::unique_ptr<WebSocketServer> server;
    std::shared_ptr<events::EventManager> event_manager;
    std::shared_ptr<handlers::system> system;
    std::shared_ptr<handlers::obs_frontend> frontend;
    std::shared_ptr<handlers::obs_source> source;
    std::shared_ptr<handlers::obs_scene> scene;
    std::shared_ptr<events::handlers::events> events;

    ~module_state()
    {
        // The image is unloaded without unload having run: the server still must stop first.
        set_server(nullptr);
        server.reset();
        event_manager.reset();
    }
};

module_state state;

void open_about_dialog(void *)
{
    AboutDialog dialog(static_cast<QWidget *>(obs_frontend_get_main_window()));
    dialog.exec();
}

}

bool translate(const char *key, const char **out)
{
    text_lookup *lookup = locale_lookup();
    return lookup && text_lookup_getstr(lookup, key, out);
}

void add_menu_item()
{
    obs_frontend_push_ui_translation(translate);
    obs_frontend_add_tools_menu_item(module_text("Belmora.Trevix").c_str(), open_about_dialog, nullptr);
    obs_frontend_pop_ui_translation();
}

void load(const std::string &settings_path)
{
    server::server_settings settings = server::load_server_settings(settings_path);
    set_server(nullptr);
    state.server.reset();
    state.server = std::make_unique<WebSocketServer>(settings);
    set_server(state.server.get());
    WebSocketServer *server = state.server.get();
    if (!server->start_on_settings_port())
        plugin_log(LOG_ERROR, "Failed to start WebSocket server");

    state.event_manager = events::EventManager::instance();
    state.event_manager->start(server);
    server->set_event_manager(state.event_manager);

    state.system = handlers::system::instance();
    state.system->register_methods(server);
    handlers::scene_list_cache::instance().attach();
    state.frontend = handlers::obs_frontend::instance();
    state.frontend->register_methods(server);
    state.source = handlers::obs_source::instance();
    state.source->register_methods(server);
    state.scene = handlers::obs_scene::instance();
    state.scene->register_methods(server);
    state.events = events::handlers::events::instance();
    state.events->set_event_manager(state.event_manager);
    state.events->register_methods(server);
}

void unload()
{
    handlers::scene_list_cache::instance().detach();
    if (state.event_manager) {
        state.event_manager->stop();
        state.event_manager.reset();
    }
    if (state.server) {
        set_server(nullptr);
        state.server->stop();
        state.server.reset();
    }
    state.system.reset();
    state.frontend.reset();
    state.source.reset();
    state.scene.reset();
    if (state.events)
        state.events->set_event_manager(nullptr);
    state.events.reset();
}

}
