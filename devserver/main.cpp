// quillora-devserver --port P --db FILE --seed N
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>

#include "devserver/DevServer.h"

namespace {
volatile std::sig_atomic_t stopRequested = 0;
void OnSignal(int)
{
    stopRequested = 1;
}
} // namespace

int main(int argc, char** argv)
{
    Quillora::DevServer::DevServerOptions options;
    options.db = "devserver.sqlite";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc || (arg != "--port" && arg != "--db" && arg != "--seed")) {
            std::cerr << "usage: quillora-devserver --port P --db FILE --seed N\n";
            return 2;
        }
        const std::string value = argv[++i];
        try {
            if (arg == "--port")
                options.port = std::stoi(value);
            else if (arg == "--seed")
                options.seed = static_cast<uint32_t>(std::stoul(value));
            else
                options.db = value;
        } catch (const std::exception&) {
            std::cerr << "quillora-devserver: " << arg << " needs a number, got '" << value << "'\n";
            return 2;
        }
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    try {
        Quillora::DevServer::DevServer server(options);
        const int port = server.Start();
        std::printf("listening on 127.0.0.1 port %d\n", port);
        std::fflush(stdout);
        while (!stopRequested)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        server.Stop();
    } catch (const std::exception& e) {
        std::cerr << "quillora-devserver: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
