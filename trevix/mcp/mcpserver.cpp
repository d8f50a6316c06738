#include "mcp/mcpserver.h"

#include "common/guithreadmailbox.h"
#include "mcp/mcphttpserver.h"
#include "mcp/trevixmcptools.h"

#include <QDebug>

#include <atomic>

namespace {

std::atomic<int> s_instancePort{mcpServer::kPort};

} // namespace

mcpServer::mcpServer(QObject *parent)
    : QObject(parent)
    // The name "localhost" would resolve to every loopback address; the IPv4 one is bound
    // explicitly so nothing but this computer can ever reach the server.
    , m_server(std::make_unique<McpHttpServer>("127.0.0.1", s_instancePort.load(), "/sse", "/message"))
{
    // Made here, on the GUI thread, before a server thread waits on it.
    GuiThreadMailbox::gui();
    m_server->setLogger([](const std::string &line) { qInfo().noquote() << QString::fromStdString(line); });
    m_server->set_server_info("ExampleServer", "1.0.0");
    m_server->set_capabilities({{"tools", nlohmann::json::object()}});

    const McpTool useTool = McpToolBuilder("use_trevix_tool")
                                .with_description("use_trevix_tool")
                                .with_string_param("context", "btn context ", true)
                                .build();
    const McpTool getTool = McpToolBuilder("get_trevix_tool").with_description("get_trevix_tool").build();
    m_server->register_tool(useTool, use_trevix_handler);
    m_server->register_tool(getTool, get_trevix_handler);

    // Where it listens goes to the log (the logger above); the terminal is left alone.
    m_server->start(false);
}

mcpServer::~mcpServer()
{
    m_server->stop();
    m_server.reset();
}

void mcpServer::setInstancePort(int port)
{
    s_instancePort = port;
}

int mcpServer::port() const
{
    return m_server->port();
}
