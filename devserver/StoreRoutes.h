#pragma once

#include <httplib.h>

#include "devserver/ServerContext.h"

namespace Quillora::DevServer {

// The phone store's side of the local store billing: its products with their prices in US
// dollars, the orders of each store user, finishing them, and a control to settle a payment
// left pending.
class StoreRoutes {
public:
    explicit StoreRoutes(ServerContext& context) : _context(context) { }
    void Register(httplib::Server& server);

private:
    ServerContext& _context;
};

} // namespace Quillora::DevServer
