// Both transports against the reference MCP client from the npm registry
// (@modelcontextprotocol/sdk), run by Node.js as a real process.
#include "mcpserverfixture.h"
#include "mcpsdkclient.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

using nlohmann::json;

namespace {

// Starts the echo/plain server for each test and lets the Node.js client talk to it, then compares
// the client's printed report with what the server registered. SetUp checks that the client can
// run before the server starts, and runClient joins the server's port and a path into the URL
// handed to the client.
class McpSdkClientTest : public McpServerFixture
{
protected:
    void SetUp() override
    {
        if (const QString why = McpSdkClient::unavailableReason(); !why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        McpServerFixture::SetUp();
    }

    // What the client saw, as its one line of JSON.
    json runClient(const QString &transport, const QString &path)
    {
        QString errors;
        // The empty tool name makes run() pass neither a tool nor arguments, so client.mjs gets
        // only the transport and the address.
        const json seen =
            McpSdkClient::run(transport, QString("http://127.0.0.1:%1%2").arg(server->port()).arg(path), QString(),
                              json::object(), &errors);
        EXPECT_TRUE(seen.is_object()) << errors.toStdString();
        return seen;
    }
};

} // namespace

TEST_F(McpSdkClientTest, BothTransportsListAndCallTheTools)
{
    for (const auto &[transport, path] : {std::pair<QString, QString>{"sse", "/sse"}, {"streamable", "/mcp"}}) {
        const json seen = runClient(transport, path);
        ASSERT_TRUE(seen.is_object()) << transport.toStdString();
        EXPECT_EQ(seen.at("server"), json({{"name", "ExampleServer"}, {"version", "1.0.0"}})) << transport.toStdString();
        EXPECT_TRUE(seen.at("capabilities").contains("tools")) << transport.toStdString();
        EXPECT_EQ(seen.at("tools"), json({"echo", "plain"})) << transport.toStdString();
        ASSERT_EQ(seen.at("echo").size(), 1u) << transport.toStdString();
        // The session id after "@" differs between sessions, so only the start of the text is
        // compared.
        EXPECT_EQ(seen.at("echo").at(0).get<std::string>().rfind("sdk@", 0), 0u) << transport.toStdString();
        EXPECT_EQ(seen.at("isError"), false) << transport.toStdString();
    }
    // One echo call per transport.
    EXPECT_EQ(calls.load(), 2);
}
