/*
 * Drives the community routes over HTTP against the fixture's running server, taking accounts and
 * titles from its content root. A ghost account's content token is either exchanged for a
 * community token or followed through the redirect and the hop into a session cookie. The sign-in
 * test depends on its order: the refused path comes first because it must leave the token usable,
 * and the reuse checks come after the token and the hop have been spent.
 */
#include "devserver/CommunityRoutes.h"

#include <set>
#include <string>

#include "devserver/DevServer_testsupport.h"

namespace Quillora::DevServer {

using nlohmann::json;

namespace {

class CommunityRoutesTest : public DevServerFixture {
protected:
    // Makes a new client per call, so tokens and cookies reach a request through the headers a
    // test passes. Redirects aren't followed, since the tests read the 302 with its Location and
    // Set-Cookie themselves.
    httplib::Client Community() const
    {
        httplib::Client client("127.0.0.1", _server->CommunityPort());
        client.set_follow_location(false);
        return client;
    }
    std::string CommunityToken(const std::string& contentToken)
    {
        auto res = Community().Get("/api/ql-token/generateToken", {{"accessToken", contentToken}});
        EXPECT_TRUE(res);
        EXPECT_EQ(res->status, 200);
        return res ? res->body : "";
    }
    // The expected three bots rest on title 1 being the first in the catalogue, the one case where
    // BotsOf fixes the count.
    std::string FirstComicStoryGroup() { return GetJson("/api/v2/toons/toons/1")["data"]["story_group_id"]; }
    int AccountId(const std::string& token) { return GetJson("/api/v2/account/info", Auth(token))["data"]["id"]; }
};

TEST_F(CommunityRoutesTest, TheApiWantsACommunityTokenIssuedForAContentToken)
{
    const std::string content = CreateGhost();
    const std::string group = FirstComicStoryGroup();
    const std::string bots = "/api/ql/bot/storyGroupBots?storyGroupId=" + group;
    // The queries carry their parameters, so the 401 comes from the token and not from a missing
    // chatId or group.
    for (const char* path : {"/api/ql-token/generateToken", "/api/ql/userProfile", bots.c_str(),
                             "/api/ql/chat/exportChatToTxt?chatId=c1"}) {
        auto none = Community().Get(path);
        ASSERT_TRUE(none);
        EXPECT_EQ(none->status, 401) << path;
        auto wrong = Community().Get(path, {{"accessToken", "not-a-token"}});
        ASSERT_TRUE(wrong);
        EXPECT_EQ(wrong->status, 401) << path;
    }
    // The content token is no community token.
    auto contentAsCommunity = Community().Get(bots, {{"accessToken", content}});
    ASSERT_TRUE(contentAsCommunity);
    EXPECT_EQ(contentAsCommunity->status, 401);

    const std::string token = CommunityToken(content);
    ASSERT_FALSE(token.empty());
    EXPECT_EQ(token.find('"'), std::string::npos) << "plain text, not JSON";
    auto listed = Community().Get(bots, {{"accessToken", token}});
    ASSERT_TRUE(listed);
    ASSERT_EQ(listed->status, 200);
    const json list = json::parse(listed->body);
    ASSERT_EQ(list.size(), 3u);
    std::set<std::string> handles;
    for (const json& bot : list) {
        for (const char* key : {"id", "handle", "name", "description", "profileInfo", "avatarUrl", "gender", "tags",
                                "publishedAt", "socialStats", "semanticId"})
            EXPECT_TRUE(bot.contains(key)) << key;
        handles.insert(bot["handle"].get<std::string>());
    }
    EXPECT_EQ(handles.size(), 3u);
    // Position 0 sends the name "Male" and position 1 the number 1.
    EXPECT_TRUE(list[0]["gender"].is_string());
    EXPECT_TRUE(list[1]["gender"].is_number());
    // The same seed, the same bots.
    auto again = Community().Get(bots, {{"accessToken", token}});
    ASSERT_TRUE(again);
    // Comparing the whole bodies also covers the order of the bots and their derived names.
    EXPECT_EQ(again->body, listed->body);

    auto profile = Community().Get("/api/ql/userProfile", {{"accessToken", token}});
    ASSERT_TRUE(profile);
    ASSERT_EQ(profile->status, 200);
    EXPECT_EQ(json::parse(profile->body)["handle"], "reader-" + std::to_string(AccountId(content)));
}

TEST_F(CommunityRoutesTest, AChatExportIsATextFileNamedAfterTheChat)
{
    const std::string content = CreateGhost();
    const std::string token = CommunityToken(content);
    // %2F arrives as a slash, so the id is "chat-7/..". Its last three characters become
    // underscores in the file name, while the body keeps them.
    auto res = Community().Get("/api/ql/chat/exportChatToTxt?chatId=chat-7%2F..", {{"accessToken", token}});
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200);
    EXPECT_EQ(res->get_header_value("Content-Disposition"), "attachment; filename=\"chat-7___.txt\"");
    // rfind from position 0 can match only at the start, so this tests a prefix.
    EXPECT_EQ(res->body.rfind("Chat chat-7/.. of account " + std::to_string(AccountId(content)) + "\n", 0), 0u)
        << res->body;
    // The token is valid here, so the request gets past the account check and fails on the missing
    // chatId.
    auto none = Community().Get("/api/ql/chat/exportChatToTxt", {{"accessToken", token}});
    ASSERT_TRUE(none);
    EXPECT_EQ(none->status, 400);
}

TEST_F(CommunityRoutesTest, EveryStoryGroupHasAtMostFourBotsAndUnknownGroupsNone)
{
    const std::string token = CommunityToken(CreateGhost());
    const json toons = GetData("/api/v2/toons/toons");
    ASSERT_FALSE(toons.empty());
    for (const json& toon : toons) {
        auto res =
            Community().Get("/api/ql/bot/storyGroupBots?storyGroupId=" + toon["story_group_id"].get<std::string>(),
                            {{"accessToken", token}});
        ASSERT_TRUE(res);
        EXPECT_LE(json::parse(res->body).size(), 4u);
    }
    // No parameter, an empty one and an unknown group have to give an empty array, not null or an
    // error.
    for (const char* query : {"", "?storyGroupId=", "?storyGroupId=story-nobody"}) {
        auto res = Community().Get(std::string("/api/ql/bot/storyGroupBots") + query, {{"accessToken", token}});
        ASSERT_TRUE(res);
        EXPECT_EQ(res->body, "[]") << query;
    }
}

TEST_F(CommunityRoutesTest, ARedirectTokenSignsTheBrowserInOnceAndOnlyToAPath)
{
    const std::string content = CreateGhost();
    const std::string redirectToken = GetJson("/api/v2/ugmc/auth-token", Auth(content))["token"];

    // The path decodes to "//evil.example/x". It is refused before the token is looked up, which
    // the successful request below with the same token confirms.
    auto bad = Get("/ugmc/redirect?token=" + redirectToken + "&redirect_uri=%2F%2Fevil.example%2Fx");
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->status, 400);

    httplib::Client contentClient = Client();
    contentClient.set_follow_location(false);
    auto first = contentClient.Get("/ugmc/redirect?token=" + redirectToken + "&redirect_uri=%2Fbots%2Fabc");
    ASSERT_TRUE(first);
    ASSERT_EQ(first->status, 302);
    const std::string hop = first->get_header_value("Location");
    const std::string communityRoot = _server->CommunityBaseUrl();
    ASSERT_EQ(hop.rfind(communityRoot + "/_signin?", 0), 0u) << hop;

    // Location is a full address and the client already holds host and port, so the root is cut
    // off and path and query remain.
    auto signedIn = Community().Get(hop.substr(communityRoot.size()));
    ASSERT_TRUE(signedIn);
    ASSERT_EQ(signedIn->status, 302);
    EXPECT_EQ(signedIn->get_header_value("Location"), "/bots/abc");
    const std::string cookie = signedIn->get_header_value("Set-Cookie");
    EXPECT_NE(cookie.find("HttpOnly"), std::string::npos);
    // Up to the first semicolon stands name=value, the form in which a browser sends the cookie
    // back; the attributes after it stay out.
    const std::string session = cookie.substr(0, cookie.find(';'));

    auto page = Community().Get("/bots/abc", {{"Cookie", session}});
    ASSERT_TRUE(page);
    EXPECT_NE(page->body.find("Signed in as account " + std::to_string(AccountId(content))), std::string::npos);
    auto anonymous = Community().Get("/bots/abc");
    ASSERT_TRUE(anonymous);
    EXPECT_NE(anonymous->body.find("Not signed in"), std::string::npos);

    // One use: neither the token nor the hop works twice.
    auto reused = contentClient.Get("/ugmc/redirect?token=" + redirectToken + "&redirect_uri=%2F");
    ASSERT_TRUE(reused);
    EXPECT_EQ(reused->status, 400);
    auto hopAgain = Community().Get(hop.substr(communityRoot.size()));
    ASSERT_TRUE(hopAgain);
    EXPECT_EQ(hopAgain->status, 400);
    // The path decodes to "/" and is accepted, so the 400 comes from the token.
    auto unknown = contentClient.Get("/ugmc/redirect?token=nothing&redirect_uri=%2F");
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->status, 400);
}

} // namespace

} // namespace Quillora::DevServer
