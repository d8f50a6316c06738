#pragma once

#include <QObject>

#include <memory>

class McpHttpServer;

// The local MCP server of the main window: "ExampleServer" 1.0.0 on the loopback address,
// port 28619, events on "/sse" and messages on "/message", with the two tools
// "use_trevix_tool" and "get_trevix_tool". It serves on threads of its own from the
// constructor on; when the port is taken that is logged and Trevix runs without the tools.
class mcpServer : public QObject
{
    Q_OBJECT

public:
    static constexpr int kPort = 28619;

    explicit mcpServer(QObject *parent = nullptr);
    ~mcpServer() override;

    // The port the next server listens on (0: any free one); tests use 0.
    static void setInstancePort(int port);

    // The bound port, 0 when it could not listen.
    int port() const;

private:
    std::unique_ptr<McpHttpServer> m_server;
};
