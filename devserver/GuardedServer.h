#pragma once

#include <atomic>

#include <httplib.h>

#include "devserver/ConnectionLimits.h"

namespace Quillora::DevServer {

class ConnectionPool;

// httplib's server with connections held to ConnectionLimits. httplib gives every connection a
// worker for as long as it is open and times out each read on its own, so idle or trickling
// clients could hold every worker; here a connection waits for its first byte without a
// worker, its whole request must arrive by one deadline, and its body is cut off as soon as
// it passes the limit. One request per connection.
class GuardedServer final : public httplib::Server {
public:
    explicit GuardedServer(ConnectionLimits limits);

    // After binding: a burst of connections waits in the kernel instead of being refused.
    void WidenBacklog();

    // For the pre-routing handler, on the thread serving the request: true with the answer
    // set when the body is refused at once (413 when its length is past the limit, 415 when
    // it is encoded); otherwise reading will stop as soon as the body passes the limit.
    bool RefuseBody(const httplib::Request& req, httplib::Response& res) const;
    // For the error handler: 413 when reading stopped because the body passed the limit, 408
    // when the request did not arrive in time, else 0.
    static int ReadFailureStatus();

private:
    bool process_and_close_socket(socket_t sock) override;
    void Serve(socket_t sock);

    ConnectionLimits _limits;
    std::atomic<ConnectionPool*> _pool{nullptr};
};

} // namespace Quillora::DevServer
