#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "devserver/ServerContext.h"

namespace Quillora::DevServer {

// The community: its API under "/api" (token exchange, bots of a story group, the user's
// profile), the sign-in of the web view through a one-time token redirect, and the pages
// showing who is signed in.
//
// Sign-in: "/api/v2/ugmc/auth-token" (content root) makes a redirect token, good for one use
// within 60 s; "/ugmc/redirect?token=&redirect_uri=" (content root) takes it and sends the
// browser to a hop on the community root, which sets the HttpOnly session cookie and
// redirects to the path.
class CommunityRoutes {
public:
    static constexpr std::string_view SessionCookieName = "ugmc_session";
    static constexpr std::chrono::seconds RedirectTokenLifetime{60};

    CommunityRoutes(ServerContext& context, std::function<std::string()> communityBaseUrl);

    void RegisterContent(httplib::Server& server);
    // The API and the sign-in hop; registered before the pages' catch-all.
    void RegisterCommunity(httplib::Server& server);
    // A page of the single-page site, naming the signed-in account.
    void SendPage(const httplib::Request& req, httplib::Response& res, std::string document) const;
    void Reset();

    // 0 to 4 bots for a story group, fixed by the seed; the first comic's group has three.
    nlohmann::json BotsOf(const std::string& storyGroupId) const;

private:
    using Clock = std::chrono::steady_clock;
    struct RedirectToken {
        int accountId = 0;
        Clock::time_point issuedAt;
    };

    int RequireCommunityAccount(const httplib::Request& req) const;
    std::optional<int> SessionAccount(const httplib::Request& req) const;
    std::string NewSecret(std::string_view prefix);

    ServerContext& _context;
    std::function<std::string()> _communityBaseUrl;
    mutable std::mutex _mutex;
    std::map<std::string, int> _communityTokens;
    std::map<std::string, RedirectToken> _redirectTokens;
    // One-time codes of the hop that sets the cookie, and the sessions they made.
    std::map<std::string, int> _hopCodes;
    std::map<std::string, int> _sessions;
    unsigned long long _counter = 0;
};

} // namespace Quillora::DevServer
