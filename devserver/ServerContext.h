#pragma once

#include <functional>
#include <optional>
#include <string>

#include <httplib.h>

#include "devserver/Catalogue.h"
#include "devserver/CatalogueJson.h"
#include "devserver/ControlState.h"
#include "devserver/ImageGenerator.h"
#include "devserver/Store.h"

namespace Quillora::DevServer {

// What the route classes share: the catalogue, the state and the server's own address.
struct ServerContext {
    Catalogue& catalogue;
    Store& store;
    ImageGenerator& images;
    std::string baseUrl; // "http://127.0.0.1:<port>", set once the port is bound
    ControlState* control = nullptr; // the test controls that shape answers

    // The account of the request's bearer token; none without an "Authorization" header.
    // A token that names no (or a deleted) account is answered 401 "Unauthenticated.".
    std::optional<StoredAccount> OptionalAccount(const httplib::Request& req) const;
    StoredAccount RequireAccount(const httplib::Request& req) const;

    CatalogueJson Json(bool withCounts = true) const;

    // Runs a handler, turning ApiError and any other failure into a JSON error answer, and
    // encodes the answer for the client (HttpHelpers::EncodeBody).
    static httplib::Server::Handler Handle(std::function<void(const httplib::Request&, httplib::Response&)> handler);
};

} // namespace Quillora::DevServer
