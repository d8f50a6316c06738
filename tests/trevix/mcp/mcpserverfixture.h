#pragma once

// A started MCP server on a free loopback port with two tools of the tests' own: "echo"
// answers its text and the caller's session id (or throws for "throw"), "plain" answers
// nothing.
#include "mcp/mcphttpserver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <unistd.h>

class McpServerFixture : public ::testing::Test
{
protected:
    void SetUp() override { startServer(McpServerLimits()); }

    // A new server on a free port with these limits, serving the given user's programs.
    void startServer(const McpServerLimits &limits, long long admittedUid = (long long)::getuid())
    {
        if (server)
            server->stop();
        server = std::make_unique<McpHttpServer>("127.0.0.1", 0, "/sse", "/message");
        server->setLimits(limits);
        server->setAdmittedUser(admittedUid);
        server->setLogger([this](const std::string &line) {
            std::lock_guard<std::mutex> lock(logMutex);
            log.push_back(line);
        });
        server->set_server_info("ExampleServer", "1.0.0");
        server->set_capabilities({{"tools", nlohmann::json::object()}});
        server->register_tool(McpToolBuilder("echo").with_description("echo").with_string_param("text", "what", true).build(),
                              [this](const nlohmann::json &arguments, const std::string &session) {
                                  ++calls;
                                  if (arguments.value("text", std::string()) == "throw")
                                      throw std::runtime_error("it broke");
                                  return nlohmann::json::array(
                                      {{{"type", "text"}, {"text", arguments.value("text", std::string()) + "@" + session}}});
                              });
        server->register_tool(McpToolBuilder("plain").with_description("plain").build(),
                              [](const nlohmann::json &, const std::string &) { return nlohmann::json::array(); });
        ASSERT_TRUE(server->start(false));
        ASSERT_GT(server->port(), 0);
    }

    std::vector<std::string> logLines()
    {
        std::lock_guard<std::mutex> lock(logMutex);
        return log;
    }

    std::unique_ptr<McpHttpServer> server;
    std::atomic<int> calls{0};
    std::mutex logMutex;
    std::vector<std::string> log;
};

