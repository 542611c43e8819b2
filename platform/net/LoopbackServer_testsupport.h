#pragma once

#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>

namespace Platform::Testing {

// A cpp-httplib server on 127.0.0.1 and a free port, served on its own thread while it lives.
class LoopbackServer {
public:
    LoopbackServer()
    {
        _server.set_keep_alive_max_count(1000);
        // Idle keep-alive connections hold a worker each; a short wait lets Stop end quickly.
        _server.set_keep_alive_timeout(1);
        // Answers go out at once; otherwise small replies wait on delayed acknowledgements
        // (~40 ms each), which hides the client's own cost in round-trip figures.
        _server.set_tcp_nodelay(true);
        _server.new_task_queue = [] { return new httplib::ThreadPool(16); };
        _port = _server.bind_to_any_port("127.0.0.1");
    }
    ~LoopbackServer() { Stop(); }

    httplib::Server& Routes() { return _server; }

    // Call after adding the routes.
    void Start()
    {
        _thread = std::thread([this] { _server.listen_after_bind(); });
        while (!_server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void Stop()
    {
        _server.stop();
        if (_thread.joinable())
            _thread.join();
    }

    int Port() const { return _port; }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(_port) + path; }

private:
    httplib::Server _server;
    std::thread _thread;
    int _port = -1;
};

} // namespace Platform::Testing
