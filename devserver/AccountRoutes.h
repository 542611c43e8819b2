#pragma once

#include <httplib.h>

#include "devserver/ServerContext.h"

namespace Quillora::DevServer {

// Everything kept per account: ghost creation, logins, account info and deletion, legal
// consents, the newsletter, the library, likes and favourites, reading
// progress, access and unlocks, products, subscriptions and reward confirmations.
class AccountRoutes {
public:
    static constexpr int StartingCoins = 50;
    static constexpr int StartingAdPassTokens = 3;

    explicit AccountRoutes(ServerContext& context) : _context(context) { }
    void Register(httplib::Server& server);

private:
    void CreateGhost(const httplib::Request& req, httplib::Response& res);
    void Login(const httplib::Request& req, httplib::Response& res, const std::string& provider,
               const char* tokenParam);
    void Library(const httplib::Request& req, httplib::Response& res);
    void ListMarks(const httplib::Request& req, httplib::Response& res, const std::string& kind);
    void ChangeMark(const httplib::Request& req, httplib::Response& res, const std::string& kind, bool on);
    void SaveProgress(const httplib::Request& req, httplib::Response& res);
    void GetProgress(const httplib::Request& req, httplib::Response& res);

    nlohmann::json AccountInfo(const StoredAccount& account, bool withSubscriptions) const;
    const CatalogueToon& ToonFromPath(const httplib::Request& req) const;

    ServerContext& _context;
};

} // namespace Quillora::DevServer
