#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "devserver/ConnectionLimits.h"

// The development back end lives in namespace Quillora::DevServer; it includes no app header.
namespace Quillora::DevServer {

class Catalogue;
class Store;
class ImageGenerator;
class ControlState;
class ContentRoutes;
class AccountRoutes;
class StoreRoutes;
class ValidationRoutes;
class CommunityRoutes;
struct ServerContext;
class GuardedServer;

struct DevServerOptions {
    int port = 0; // 0: any free port
    std::string db = ":memory:"; // SQLite file, or ":memory:"
    uint32_t seed = 1; // catalogue seed
    int communityPort = 0; // the community root's port; 0: any free port
};

// The content API on 127.0.0.1 and, on a port of its own, the community root with its pages;
// started in-process (tests, benchmarks) or by quillora-devserver.
class DevServer {
public:
    explicit DevServer(DevServerOptions options, ConnectionLimits limits = {});
    ~DevServer();
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    // Binds both roots and starts serving on background threads; returns the content root's
    // port. Throws on failure.
    int Start();
    // Stops serving; returns once every connection is closed. Safe to call twice.
    void Stop();

    int Port() const { return _port; }
    std::string BaseUrl() const;
    int CommunityPort() const { return _communityPort; }
    std::string CommunityBaseUrl() const;

private:
    struct Root {
        std::unique_ptr<GuardedServer> server;
        std::thread thread;
    };

    // Binds the root's server to `port` (0: any free one) and serves it on its own thread.
    int Listen(Root& root, int port);
    // Fault rules, the request log and error bodies, the same for both roots.
    void Guard(GuardedServer& server, const char* root);
    void Setup();
    void SetupCommunity();
    void RegisterControl();
    void RegisterFiles();

    DevServerOptions _options;
    ConnectionLimits _limits;
    std::unique_ptr<Catalogue> _catalogue;
    std::unique_ptr<Store> _store;
    std::unique_ptr<ImageGenerator> _images;
    std::unique_ptr<ControlState> _control;
    std::unique_ptr<ServerContext> _context;
    std::unique_ptr<ContentRoutes> _content;
    std::unique_ptr<AccountRoutes> _accounts;
    std::unique_ptr<StoreRoutes> _storeRoutes;
    std::unique_ptr<ValidationRoutes> _validationRoutes;
    std::unique_ptr<CommunityRoutes> _community;
    Root _contentRoot;
    Root _communityRoot;
    std::string _session;
    std::atomic<uint64_t> _rayCounter{0};
    std::atomic<bool> _stopping{false};
    int _port = 0;
    int _communityPort = 0;
};

} // namespace Quillora::DevServer
