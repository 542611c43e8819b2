/*
 * Finds the account behind a request's bearer token and wraps route handlers so that thrown errors
 * become JSON answers. RequireAccount builds on OptionalAccount, and both report a failed login by
 * throwing ApiError, so they belong inside a handler that went through Handle, which catches it.
 */
#include "devserver/ServerContext.h"

#include "devserver/ApiError.h"
#include "devserver/HttpHelpers.h"

namespace Quillora::DevServer {

std::optional<StoredAccount> ServerContext::OptionalAccount(const httplib::Request& req) const
{
    if (!req.has_header("Authorization"))
        return std::nullopt;
    const std::string header = req.get_header_value("Authorization");
    const std::string prefix = "Bearer ";
    // A header shorter than the 7-character prefix simply compares unequal. The size test rejects
    // a prefix with no token after it.
    if (header.compare(0, prefix.size(), prefix) != 0 || header.size() == prefix.size())
        throw ApiError(401, "Unauthenticated.");
    auto account = store.AccountByToken(header.substr(prefix.size()));
    if (!account)
        throw ApiError(401, "Unauthenticated.");
    return account;
}

StoredAccount ServerContext::RequireAccount(const httplib::Request& req) const
{
    auto account = OptionalAccount(req);
    if (!account)
        throw ApiError(401, "Unauthenticated.");
    return *account;
}

CatalogueJson ServerContext::Json(bool withCounts) const
{
    if (!withCounts)
        return CatalogueJson(catalogue, baseUrl);
    // Each count map is a separate database query, which callers avoid with withCounts = false.
    return CatalogueJson(catalogue, baseUrl, store.MarkCounts("like"), store.MarkCounts("favorite"));
}

httplib::Server::Handler ServerContext::Handle(std::function<void(const httplib::Request&, httplib::Response&)> handler)
{
    return [handler = std::move(handler)](const httplib::Request& req, httplib::Response& res) {
        try {
            handler(req, res);
        } catch (const ApiError& e) {
            HttpHelpers::SendError(res, e.Status(), e.what());
        } catch (const std::exception& e) {
            HttpHelpers::SendError(res, 500, std::string("Server error: ") + e.what());
        }
        // Placed after the try block so that error answers are cut and encoded like normal ones.
        HttpHelpers::CutIfAsked(res);
        HttpHelpers::EncodeBody(req, res);
    };
}

} // namespace Quillora::DevServer
