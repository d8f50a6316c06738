#pragma once

// The reference MCP client from the npm registry (@modelcontextprotocol/sdk, installed by
// ctest's mcp_sdk_install step into TREVIX_MCP_SDK_DIR), run by Node.js as a real process:
// support/mcp-sdk/client.mjs lists the tools, calls one and prints what it saw as one line of
// JSON.
#include "testenvironment.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <nlohmann/json.hpp>

namespace McpSdkClient {

// Why the client cannot run here; empty when it can.
inline QString unavailableReason()
{
    const QString sdk = qEnvironmentVariable("TREVIX_MCP_SDK_DIR");
    if (sdk.isEmpty())
        return QStringLiteral("npm was not found when the build was configured: the MCP client from the npm registry "
                              "(@modelcontextprotocol/sdk) is not installed");
    QFile failure(sdk + QStringLiteral("/install-failed.txt"));
    if (failure.open(QIODevice::ReadOnly))
        return QStringLiteral("the MCP client from the npm registry could not be installed: ")
               + QString::fromUtf8(failure.readAll().left(600));
    if (!QFileInfo::exists(sdk + QStringLiteral("/node_modules/@modelcontextprotocol/sdk/package.json")))
        return QStringLiteral("the MCP client from the npm registry is not installed in %1 (ctest's mcp_sdk_install "
                              "step installs it)")
            .arg(sdk);
    if (QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty())
        return QStringLiteral("Node.js is missing");
    return QString();
}

// What the client saw (a null json when it printed nothing readable; errors holds its error
// output). The test's event loop runs meanwhile, so a server answering on this thread answers.
inline nlohmann::json run(const QString &transport, const QString &address, const QString &tool = QString(),
                          const nlohmann::json &arguments = nlohmann::json::object(), QString *errors = nullptr)
{
    const QString sdk = qEnvironmentVariable("TREVIX_MCP_SDK_DIR");
    QStringList parameters{sdk + QStringLiteral("/client.mjs"), transport, address};
    if (!tool.isEmpty())
        parameters << tool << QString::fromStdString(arguments.dump());
    QProcess node;
    node.setWorkingDirectory(sdk);
    node.start(QStandardPaths::findExecutable(QStringLiteral("node")), parameters);
    TestEnvironment::processEventsUntil([&] { return node.state() == QProcess::NotRunning; }, 60000);
    if (node.state() != QProcess::NotRunning) {
        node.kill();
        node.waitForFinished(5000);
    }
    if (errors)
        *errors = QString::fromUtf8(node.readAllStandardError());
    return nlohmann::json::parse(node.readAllStandardOutput().toStdString(), nullptr, false);
}

} // namespace McpSdkClient
