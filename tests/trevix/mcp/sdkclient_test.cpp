// Both transports against the reference MCP client from the npm registry
// (@modelcontextprotocol/sdk), run by Node.js as a real process.
#include "mcpserverfixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

using nlohmann::json;

namespace {

class McpSdkClientTest : public McpServerFixture
{
protected:
    void SetUp() override
    {
        m_sdk = qEnvironmentVariable("TREVIX_MCP_SDK_DIR");
        if (m_sdk.isEmpty())
            GTEST_SKIP() << "npm was not found when the build was configured: the MCP client from the npm "
                            "registry (@modelcontextprotocol/sdk) is not installed";
        QFile failure(m_sdk + "/install-failed.txt");
        if (failure.open(QIODevice::ReadOnly))
            GTEST_SKIP() << "the MCP client from the npm registry could not be installed: "
                         << failure.readAll().left(600).toStdString();
        if (!QFileInfo::exists(m_sdk + "/node_modules/@modelcontextprotocol/sdk/package.json"))
            GTEST_SKIP() << "the MCP client from the npm registry is not installed in " << m_sdk.toStdString()
                         << " (ctest's mcp_sdk_install step installs it)";
        ASSERT_FALSE(QStandardPaths::findExecutable("node").isEmpty()) << "Node.js is missing";
        McpServerFixture::SetUp();
    }

    // What the client saw, as its one line of JSON.
    json runClient(const QString &transport, const QString &path)
    {
        QProcess node;
        node.setWorkingDirectory(m_sdk);
        node.start(QStandardPaths::findExecutable("node"),
                   {m_sdk + "/client.mjs", transport, QString("http://127.0.0.1:%1%2").arg(server->port()).arg(path)});
        EXPECT_TRUE(node.waitForFinished(60000));
        const QByteArray output = node.readAllStandardOutput();
        EXPECT_EQ(node.exitCode(), 0) << node.readAllStandardError().toStdString();
        return json::parse(output.toStdString(), nullptr, false);
    }

    QString m_sdk;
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
        EXPECT_EQ(seen.at("echo").at(0).get<std::string>().rfind("sdk@", 0), 0u) << transport.toStdString();
        EXPECT_EQ(seen.at("isError"), false) << transport.toStdString();
    }
    EXPECT_EQ(calls.load(), 2);
}
