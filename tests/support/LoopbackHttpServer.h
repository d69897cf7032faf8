#pragma once
// A real HTTP server on 127.0.0.1 for network tests. Routes are added before Start(); a "stalled"
// route holds the connection open until the test ends, so clients must rely on their time-outs.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace testsupport {

class LoopbackHttpServer {
public:
    LoopbackHttpServer() = default;
    ~LoopbackHttpServer() { Stop(); }
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // Serves body with the status and content type.
    void Serve(const std::string& path, int status, std::string body, std::string type = "application/json") {
        server_.Get(path, [this, path, status, body = std::move(body), type](const httplib::Request&, httplib::Response& res) {
            Count(path);
            res.status = status;
            res.set_content(body, type.c_str());
        });
    }
    // Sends bytes chunk by chunk without a Content-Length, so only the client's running count can stop it.
    void ServeChunked(const std::string& path, std::size_t totalBytes) {
        server_.Get(path, [this, path, totalBytes](const httplib::Request&, httplib::Response& res) {
            Count(path);
            res.set_chunked_content_provider("application/octet-stream",
                [totalBytes, sent = std::size_t{0}](std::size_t, httplib::DataSink& sink) mutable {
                    if (sent >= totalBytes) {
                        sink.done();
                        return true;
                    }
                    std::string chunk(std::min<std::size_t>(64 * 1024, totalBytes - sent), 'x');
                    sent += chunk.size();
                    return sink.write(chunk.data(), chunk.size());
                });
        });
    }
    // Accepts the request and sends nothing until the server stops (at most 20 s).
    void ServeStalled(const std::string& path) {
        server_.Get(path, [this, path](const httplib::Request&, httplib::Response& res) {
            Count(path);
            std::unique_lock lock(stallMutex_);
            stallCv_.wait_for(lock, std::chrono::seconds(20), [this] { return released_; });
            res.status = 200;
            res.set_content("{}", "application/json");
        });
    }

    void Start() {
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void Stop() {
        {
            std::lock_guard lock(stallMutex_);
            released_ = true;
        }
        stallCv_.notify_all();
        if (thread_.joinable()) {
            server_.stop();
            thread_.join();
        }
    }

    int Port() const { return port_; }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int Hits(const std::string& path) {
        std::lock_guard lock(hitsMutex_);
        return hits_[path];
    }

private:
    void Count(const std::string& path) {
        std::lock_guard lock(hitsMutex_);
        ++hits_[path];
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex stallMutex_;
    std::condition_variable stallCv_;
    bool released_ = false;
    std::mutex hitsMutex_;
    std::map<std::string, int> hits_;
};

}  // namespace testsupport
