#pragma once

// A real MCP client of the HTTP transport with a server-sent-event stream: it opens "/sse"
// on a thread of its own, reads the events as they arrive, posts JSON-RPC requests to the
// endpoint it was given and waits for the answer with the same id on the stream.
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

class McpTestClient
{
public:
    struct Event
    {
        std::string name;
        std::string data;
    };

    explicit McpTestClient(int port, std::string host = "127.0.0.1")
        : m_port(port)
        , m_host(std::move(host))
    {
        m_reader = std::thread([this] {
            httplib::Client client(m_host, m_port);
            client.set_read_timeout(30, 0);
            auto result = client.Get("/sse", [this](const char *data, size_t length) {
                feed(std::string(data, length));
                return !m_closing.load();
            });
            std::lock_guard<std::mutex> lock(m_mutex);
            m_streamEnded = true;
            m_streamStatus = result ? result->status : -1;
            m_changed.notify_all();
        });
    }

    ~McpTestClient() { close(); }

    void close()
    {
        m_closing = true;
        if (m_reader.joinable()) {
            // The stream sends a comment now and then; an answer wakes it at once.
            bool ended;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                ended = m_streamEnded;
            }
            if (!ended && !endpoint().empty())
                post(nlohmann::json{{"jsonrpc", "2.0"}, {"id", "bye"}, {"method", "ping"}}.dump());
            m_reader.join();
        }
    }

    // The message address of the "endpoint" event, empty when none came within the wait.
    std::string endpoint(std::chrono::milliseconds wait = std::chrono::seconds(10))
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait_for(lock, wait, [this] { return !m_endpoint.empty() || m_streamEnded; });
        return m_endpoint;
    }

    int streamStatus()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait_for(lock, std::chrono::seconds(10), [this] { return m_streamEnded; });
        return m_streamStatus;
    }

    // Posts raw text to the endpoint; the HTTP status.
    int post(const std::string &body)
    {
        httplib::Client client(m_host, m_port);
        auto result = client.Post(endpoint().c_str(), body, "application/json");
        return result ? result->status : -1;
    }

    // A request and its answer (the whole JSON-RPC response), nullopt without one in 20 s.
    std::optional<nlohmann::json> request(const std::string &method, const nlohmann::json &params = nullptr)
    {
        const int id = ++m_nextId;
        nlohmann::json message{{"jsonrpc", "2.0"}, {"id", id}, {"method", method}};
        if (!params.is_null())
            message["params"] = params;
        if (post(message.dump()) != 202)
            return std::nullopt;
        return answer(id);
    }

    std::optional<nlohmann::json> answer(int id)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (true) {
            for (auto it = m_messages.begin(); it != m_messages.end(); ++it) {
                if (it->contains("id") && it->at("id") == id) {
                    nlohmann::json found = *it;
                    m_messages.erase(it);
                    return found;
                }
            }
            if (m_changed.wait_until(lock, deadline) == std::cv_status::timeout)
                return std::nullopt;
        }
    }

    // The text of the one content item of a tools/call answer.
    std::optional<std::string> callTool(const std::string &name, const nlohmann::json &arguments)
    {
        const auto reply = request("tools/call", {{"name", name}, {"arguments", arguments}});
        if (!reply || !reply->contains("result"))
            return std::nullopt;
        const nlohmann::json &result = reply->at("result");
        if (result.value("isError", true) || result.at("content").size() != 1)
            return std::nullopt;
        return result.at("content").at(0).at("text").get<std::string>();
    }

    std::deque<Event> events()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events;
    }

private:
    void feed(const std::string &chunk)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_buffer += chunk;
        size_t end;
        while ((end = m_buffer.find("\n\n")) != std::string::npos) {
            const std::string block = m_buffer.substr(0, end);
            m_buffer.erase(0, end + 2);
            Event event;
            size_t start = 0;
            while (start <= block.size()) {
                size_t lineEnd = block.find('\n', start);
                if (lineEnd == std::string::npos)
                    lineEnd = block.size();
                const std::string line = block.substr(start, lineEnd - start);
                if (line.rfind("event: ", 0) == 0)
                    event.name = line.substr(7);
                else if (line.rfind("data: ", 0) == 0)
                    event.data += line.substr(6);
                start = lineEnd + 1;
            }
            if (event.name.empty() && event.data.empty())
                continue; // a comment
            m_events.push_back(event);
            if (event.name == "endpoint")
                m_endpoint = event.data;
            else if (event.name == "message")
                m_messages.push_back(nlohmann::json::parse(event.data, nullptr, false));
        }
        m_changed.notify_all();
    }

    int m_port;
    std::string m_host;
    std::thread m_reader;
    std::atomic<bool> m_closing{false};
    std::atomic<int> m_nextId{0};
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::string m_buffer;
    std::string m_endpoint;
    std::deque<Event> m_events;
    std::deque<nlohmann::json> m_messages;
    bool m_streamEnded = false;
    int m_streamStatus = 0;
};
