// quillora-devserver [--port P] [--community-port P] [--db FILE] [--seed N]
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>

#include "devserver/CommandLine.h"
#include "devserver/DevServer.h"

namespace {
// Written by the signal handler and polled by main; volatile sig_atomic_t is a type a handler may
// portably write.
volatile std::sig_atomic_t stopRequested = 0;
void OnSignal(int)
{
    stopRequested = 1;
}
} // namespace

int main(int argc, char** argv)
{
    Quillora::DevServer::CommandLine commandLine;
    // Set before parsing, so that a --db option can replace it.
    commandLine.options.db = "devserver.sqlite";
    std::string error;
    if (!Quillora::DevServer::ParseCommandLine(argc, argv, commandLine, error)) {
        std::cerr << "quillora-devserver: " << error << "\n" << Quillora::DevServer::Usage();
        // 2 stands for a bad command line, 1 for a server that failed.
        return 2;
    }
    if (commandLine.help) {
        std::cout << Quillora::DevServer::Usage();
        return 0;
    }
    const Quillora::DevServer::DevServerOptions& options = commandLine.options;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    try {
        Quillora::DevServer::DevServer server(options);
        const int port = server.Start();
        std::printf("listening on 127.0.0.1 port %d\n", port);
        std::printf("community on 127.0.0.1 port %d\n", server.CommunityPort());
        // Output to a pipe is buffered, so without the flush a program waiting for the ports would
        // not see them.
        std::fflush(stdout);
        // The handler only sets the flag, so Stop runs on the main thread, normally within about
        // 50 ms of the signal.
        while (!stopRequested)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        server.Stop();
    } catch (const std::exception& e) {
        std::cerr << "quillora-devserver: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
