/*
 * Drives a running dev server over HTTP and checks the account routes by status code, JSON field
 * names and balances. A typical test makes a ghost account with CreateGhost, passes its token
 * through Auth, calls a route, and then reads the state back through Info or a second route, so
 * that what the server stored is checked and not just the answer. Many expected numbers start from
 * the balances of a new ghost, 50 coins and 3 ad pass tokens. Tests that need several accounts
 * give each its own device name, because the same ghost id leads back to the same account. The
 * restart test swaps the fixture's server for one on a database file, so it has to stop and start
 * servers in a strict order.
 */
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "devserver/DevServer_testsupport.h"

namespace Quillora::DevServer {
namespace {

using nlohmann::json;

// Adds the request helpers that several tests share to the common server fixture. GoogleTest
// builds a new fixture object for each test, so the helpers keep no state between tests.
class AccountRoutesTest : public DevServerFixture {
protected:
    // Asks the server on each call, so a test that wants the balances from before an action has to
    // store them first. The data object is copied out of the temporary answer.
    json Info(const std::string& token) { return GetJson("/api/v2/account/info", Auth(token))["data"]; }

    // The ad network's server reports a granted reward, as its callback does.
    void ReportReward(const std::string& userId, const std::string& guid, int expectedStatus)
    {
        // The custom data travels as a string that itself holds JSON. It is therefore dumped once
        // here and escaped again when the whole body is dumped.
        const json customData{{"guid", guid}, {"appsflyer_id", "af-1"}, {"advertising_id", ""}};
        // The account is named by user_id in the body, as a decimal string. A JSON number in that
        // place is refused with 422, as the bad callbacks further down show.
        const json body{{"user_id", userId},
                        {"ad_unit_id", "unit-1"},
                        {"placement", "AdPass1"},
                        {"custom_data", customData.dump()}};
        // No bearer token goes along, because the caller plays the ad network and not the reader's
        // app.
        PostJson("/ad-network/rewards", {}, expectedStatus, body.dump());
    }

    // The first locked episode of a title: (episode id, price).
    std::pair<int, int> FirstLocked(const std::string& token, int toonId)
    {
        // The answer is kept in a named variable so that the episode list stays alive while the
        // loop walks it.
        json access = GetJson("/api/v1/toons/" + std::to_string(toonId) + "/access", Auth(token));
        // Takes the first episode without access in the order the server lists them. The price
        // belongs to the title and not to the episode, so it is read from the outer object.
        for (const auto& e : access["episodes"])
            if (!e["access"].get<bool>())
                return {e["episode_id"].get<int>(), access["episode_price"].get<int>()};
        // ASSERT macros return without a value and would not compile in a function that returns a
        // pair, so the failure is only recorded here.
        ADD_FAILURE() << "no locked episode";
        // The caller goes on with episode 0 and price 0. Its later checks then fail too, and the
        // failure recorded above is the one to read first.
        return {0, 0};
    }
    std::string UnlockPath(int toon, int episode, const std::string& type)
    {
        // The query repeats the title, episode and type that the path already names. The server
        // compares them: a path whose query names another episode is answered with 400 in the test
        // of impossible unlocks.
        const std::string t = std::to_string(toon), e = std::to_string(episode);
        return "/api/v1/toons/" + t + "/episodes/" + e + "/unlock/" + type + "?episode=" + e + "&toon=" + t +
               "&type=" + type;
    }
};

// Covers the shape of the creation answer and the balances of a new account, on which the coin
// sums in other tests rest.
TEST_F(AccountRoutesTest, GhostCreationGivesTokenAndAccountWithBalances)
{
    json ghost = PostJson("/api/v2/account/mobile/create-ghost?ghost_id=abc");
    // Fatal if it fails, because the rest of the test signs in with this token.
    ASSERT_TRUE(ghost["token"].is_string());
    EXPECT_TRUE(ghost["user_id"].is_string());
    EXPECT_FALSE(ghost.contains("account_info")); // the ghost answer names it "accountInfo"
    EXPECT_TRUE(ghost["accountInfo"]["is_ghost"].get<bool>());
    EXPECT_EQ(ghost["accountInfo"]["ghost_id"], "abc");

    json info = Info(ghost["token"]);
    // The two answers carry the same id in different JSON types, a number in the account info and
    // a string in user_id, so one side is converted.
    EXPECT_EQ(std::to_string(info["id"].get<int>()), ghost["user_id"].get<std::string>());
    EXPECT_EQ(info["balances"]["coins"], 50);
    EXPECT_EQ(info["balances"]["ad_pass_tokens"], 3);
    // Subscriptions are left out unless the include parameter asks for them, so their absence here
    // is part of the contract.
    EXPECT_FALSE(info.contains("subscriptions"));
    EXPECT_TRUE(GetJson("/api/v2/account/info?include=subscriptions", Auth(ghost["token"]))["data"]["subscriptions"]
                    .is_array());

    // Without a ghost_id there is no device to tie the account to, and the call is refused with
    // 422.
    PostJson("/api/v2/account/mobile/create-ghost", {}, 422);
}

TEST_F(AccountRoutesTest, CallsNeedingAnAccountAreGatedByTheBearerToken)
{
    const std::string token = CreateGhost();
    // One path from each group of routes that needs an account: account info, library, marks,
    // access and progress.
    const std::vector<std::string> gated{"/api/v2/account/info", "/api/v2/library", "/api/v1/toons/likes",
                                         "/api/v1/toons/1/access", "/api/v2/toons/1/progress"};
    for (const auto& path : gated) {
        // Three ways to fail: no header, a bearer token that names no account, and a header with
        // another scheme. With five paths that makes 15 refused calls, and each must give the same
        // 401 message.
        for (const httplib::Headers& headers :
             {httplib::Headers{}, Auth("not-a-token"), httplib::Headers{{"Authorization", "Basic x"}}}) {
            auto res = Get(path, headers);
            ASSERT_TRUE(res) << path;
            EXPECT_EQ(res->status, 401) << path;
            EXPECT_EQ(json::parse(res->body)["message"], "Unauthenticated.") << path;
        }
        // The counter-check with a good token. It shows that the path exists and that the 401
        // answers above came from the credentials.
        EXPECT_EQ(Get(path, Auth(token))->status, 200) << path;
    }
    // A content call without a token is open, but a bad token is still refused.
    EXPECT_EQ(Get("/api/v2/toons/toons")->status, 200);
    // A token that is sent must be valid even where none is required. The app thus learns that its
    // token is dead instead of being served as a visitor.
    EXPECT_EQ(Get("/api/v2/toons/toons", Auth("stale"))->status, 401);
}

// Deleting an account must also end its token, on gated routes and on open ones.
TEST_F(AccountRoutesTest, DeletedAccountIsUnauthenticatedEverywhere)
{
    const std::string token = CreateGhost("device-x");
    PostJson("/api/v1/account/self-destroy", Auth(token));
    // The second path answers 200 without a token, so its 401 here can only come from the token of
    // the deleted account.
    for (const char* path : {"/api/v2/account/info", "/api/v2/toons/toons"}) {
        auto res = Get(path, Auth(token));
        EXPECT_EQ(res->status, 401);
        EXPECT_NE(res->body.find("Unauthenticated."), std::string::npos);
    }
    // The same device then gets a fresh account.
    const std::string again = CreateGhost("device-x");
    // The full 50 coins are the starting balance of a new account.
    EXPECT_EQ(Info(again)["balances"]["coins"], 50);
}

// Linking is done by a login call that carries the ghost's bearer token. The account keeps its id
// and merely stops being a ghost, so balances and progress tied to that id stay with the reader.
TEST_F(AccountRoutesTest, LinkingAStandInLoginKeepsTheAccountAndLaterLoginsFindIt)
{
    const std::string ghost = CreateGhost();
    const int id = Info(ghost)["id"];
    // The idToken value works as the identity at the provider. Sending the same text again later
    // means the same person.
    json linked = PostJson("/api/v2/account/mobile/login/google?idToken=google-user-7", Auth(ghost));
    EXPECT_EQ(linked["user_id"], std::to_string(id));
    EXPECT_FALSE(linked.contains("accountInfo")); // login answers name it "account_info"
    EXPECT_FALSE(linked["account_info"]["is_ghost"].get<bool>());
    // Fatal on a wrong size, because the next line reads element 0.
    ASSERT_EQ(linked["account_info"]["social_accounts"].size(), 1u);
    EXPECT_EQ(linked["account_info"]["social_accounts"][0]["provider"], "google");

    // From another device, the same login leads to the same account.
    json again = PostJson("/api/v2/account/mobile/login/google?idToken=google-user-7", Auth(CreateGhost("device-2")));
    EXPECT_EQ(again["user_id"], std::to_string(id));
    // No bearer token at all: a login with an identity not seen before still gets an account with
    // that provider linked.
    json facebook = PostJson("/api/v2/account/mobile/login/oauth2/facebook?access_token=fb-1");
    EXPECT_EQ(facebook["account_info"]["social_accounts"][0]["provider"], "facebook");
    // The provider is part of the path, so an unknown one is a missing route target (404), while a
    // missing token parameter is invalid input (422).
    PostJson("/api/v2/account/mobile/login/oauth2/myspace?access_token=x", {}, 404);
    PostJson("/api/v2/account/mobile/login/google", {}, 422);
}

// Follows the picture address from the account answer to the image files, and checks that ghosts
// and accounts linked with facebook have null there.
TEST_F(AccountRoutesTest, AGoogleLinkedAccountHasAPictureInEverySizeVariantAFacebookOneNone)
{
    const std::string ghost = CreateGhost();
    EXPECT_TRUE(Info(ghost)["avatar_url"].is_null());
    const json linked = PostJson("/api/v2/account/mobile/login/google?idToken=google-user-8", Auth(ghost));
    const std::string avatar = linked["account_info"]["avatar_url"];
    const std::string id = linked["user_id"];
    // The address is absolute and holds the port of this server, so it must be built from the
    // fixture's port. The file name holds the account id, followed by the size variant.
    EXPECT_EQ(avatar, "http://127.0.0.1:" + std::to_string(_port) + "/content/avatars/reader" + id + "_x1f.webp");
    // The same picture is fetched under other variant names by changing only the suffix before the
    // extension.
    for (const char* variant : {"XXS", "L"}) {
        auto picture = Get("/content/avatars/reader" + id + "_" + variant + ".webp");
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->status, 200) << variant;
        EXPECT_EQ(picture->get_header_value("Content-Type"), "image/webp");
    }
    // A suffix outside the known variants must give 404 and not fall back to some other size.
    auto unknown = Get("/content/avatars/reader" + id + "_XL.webp");
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->status, 404);
    const json facebook =
        PostJson("/api/v2/account/mobile/login/oauth2/facebook?access_token=fb-8", Auth(CreateGhost("device-2")));
    EXPECT_TRUE(facebook["account_info"]["avatar_url"].is_null());
}

// The login routes differ in the name of the parameter that carries the token. Each case links a
// new ghost, logs in again without a bearer token, and then tries the parameter name that belongs
// to other routes.
TEST_F(AccountRoutesTest, EveryLoginRouteReadsItsOwnTokenPair)
{
    struct Case {
        std::string path;
        std::string pair;
        std::string provider;
    };
    // The same provider can take different names: the plain apple route reads idToken, while the
    // oauth2 one reads access_token. The last path names no provider and counts as google.
    const Case cases[] = {
        {"/api/v2/account/mobile/login/apple", "idToken", "apple"},
        {"/api/v2/account/mobile/login/facebook", "access_token", "facebook"},
        {"/api/v2/account/mobile/login/oauth2/apple", "access_token", "apple"},
        {"/api/v1/account/mobile/login", "access_token", "google"},
    };
    for (const Case& c : cases) {
        // The path is part of the device name, so each case starts from an account of its own.
        const std::string ghost = CreateGhost("login-" + c.path);
        const int id = Info(ghost)["id"];
        // The account id makes the identity unique. With a plain "apple-user" the second apple
        // case would find the account that the first one had linked, and the id check would fail.
        const std::string standIn = c.provider + "-user-" + std::to_string(id);
        const json linked = PostJson(c.path + "?" + c.pair + "=" + standIn, Auth(ghost));
        EXPECT_EQ(linked["user_id"], std::to_string(id)) << c.path;
        ASSERT_EQ(linked["account_info"]["social_accounts"].size(), 1u) << c.path;
        EXPECT_EQ(linked["account_info"]["social_accounts"][0]["provider"], c.provider) << c.path;
        // No bearer token this time, so only the identity can lead to the account.
        EXPECT_EQ(PostJson(c.path + "?" + c.pair + "=" + standIn)["user_id"], std::to_string(id)) << c.path;
        // Swaps to the name this route does not read. The value is one that was just accepted, so
        // the 400 is due to the name alone.
        const std::string otherPair = c.pair == "idToken" ? "access_token" : "idToken";
        EXPECT_EQ(Post(c.path + "?" + otherPair + "=" + standIn)->status, 400)
            << c.path; // a pair this route does not take
    }
}

// Follows one coin unlock from the locked strip to the open one, then repeats it. With a price of
// 5, for example, the balance goes from 50 to 45 and must still be 45 after the second call.
TEST_F(AccountRoutesTest, CoinUnlockSpendsOnceAndGrantsAccess)
{
    const std::string token = CreateGhost();
    auto [episode, price] = FirstLocked(token, 1);
    const std::string strip = "/api/v2/toons/1/episodes/" + std::to_string(episode) + "/strip";
    // Shows that the episode really is locked first; otherwise the 200 after the unlock would
    // prove nothing.
    EXPECT_EQ(Get(strip, Auth(token))->status, 403);

    json answer = PostJson(UnlockPath(1, episode, "coins"), Auth(token));
    EXPECT_EQ(answer["balances"]["coinsBalance"], 50 - price);
    bool granted = false;
    // A coin unlock is permanent, so access must come with a null expiry. The flag starts as
    // false, so an episode missing from the list fails as well.
    for (const auto& e : answer["toonAccessData"]["episodes"])
        if (e["episode_id"] == episode)
            granted = e["access"].get<bool>() && e["access_expires_at"].is_null();
    EXPECT_TRUE(granted);
    EXPECT_EQ(Info(token)["balances"]["coins"], 50 - price);
    EXPECT_EQ(Get(strip, Auth(token))->status, 200);

    // The repeat must succeed and not fail: the app may send the call again after a lost answer,
    // and must get the same balance back.
    json repeated = PostJson(UnlockPath(1, episode, "coins"), Auth(token));
    EXPECT_EQ(repeated["balances"]["coinsBalance"], 50 - price);
    EXPECT_EQ(Info(token)["balances"]["coins"], 50 - price);
}

TEST_F(AccountRoutesTest, ImpossibleUnlocksAre422AndSpendNothing)
{
    const std::string token = CreateGhost();
    // Title 1 has no daily pass (every third title has), title 2 an ad pass (every second).
    auto [episode1, price1] = FirstLocked(token, 1);
    (void)price1;
    // The episode is valid and locked, so the refusal is about the method: this title offers no
    // daily pass.
    json bad = PostJson(UnlockPath(1, episode1, "daily_pass"), Auth(token), 422);
    EXPECT_TRUE(bad["message"].is_string());
    // An unknown method is answered like one that is not available (422), while an unknown episode
    // in the next call is a 404.
    PostJson(UnlockPath(1, episode1, "gems"), Auth(token), 422);
    PostJson(UnlockPath(1, 999999, "coins"), Auth(token), 404);
    // The path names a real episode but the query says episode 1. The two disagree, and the call
    // is refused with 400 before anything is spent.
    PostJson("/api/v1/toons/1/episodes/" + std::to_string(episode1) + "/unlock/coins?episode=1&toon=1&type=coins",
             Auth(token), 400);

    // Drain the coins with unlock-all of a long title until one is short.
    int coins = Info(token)["balances"]["coins"];
    // Walks the titles of the catalogue, whose ids run from 1 to 32, until one costs more than the
    // account holds. Nothing is bought on the way, so coins stays the right number to compare
    // with.
    for (int toon = 1; toon <= 32; ++toon) {
        json access = GetJson("/api/v1/toons/" + std::to_string(toon) + "/access", Auth(token));
        // Only a title dearer than the whole balance is tried. A cheaper one would be bought and
        // would change the balance under test.
        if (access["bulk_price"].get<int>() > coins) {
            PostJson("/api/v1/toons/" + std::to_string(toon) + "/unlock?toon=" + std::to_string(toon), Auth(token),
                     422);
            EXPECT_EQ(Info(token)["balances"]["coins"], coins);
            return;
        }
    }
    // Reached only if no title was dear enough. Failing here keeps the test from passing without
    // having tried an unlock.
    FAIL() << "every title is cheaper than the starting coins";
}

// Runs the same check for coins, the ad pass and the whole title: work out the price, unlock
// twice, and compare both balances with one expected value.
TEST_F(AccountRoutesTest, EveryUnlockMethodSpendsItsCurrencyOnceAndOpensWhatItUnlocks)
{
    struct Case {
        std::string method; // an access type text, or "all" for the whole title
        int toon;
    };
    // Title 2 has an ad pass (every second title has).
    const Case cases[] = {{"coins", 1}, {"ad_pass", 2}, {"all", 4}};
    for (const Case& c : cases) {
        // A separate account per method, so that what one case spends cannot show up in the
        // balances of the next.
        const std::string token = CreateGhost("unlock-" + c.method);
        const int accountId = Info(token)["id"];
        // A new ghost's 50 coins may not cover a whole title, so the balances are raised first.
        // The control route names the account by id and takes no bearer token.
        auto topUp = Post("/_control/accounts/" + std::to_string(accountId) + "/balances", {},
                          json{{"coins", 5000}, {"ad_pass_tokens", 10}}.dump());
        // The result converts to false when no answer arrived at all, so it has to be tested
        // before the status is read.
        ASSERT_TRUE(topUp && topUp->status == 200) << c.method;
        // Read back after the top-up, so the sums below hold whether the route sets the balances
        // or adds to them.
        const json before = Info(token)["balances"];
        const std::string toon = std::to_string(c.toon);
        const json access = GetJson("/api/v1/toons/" + toon + "/access", Auth(token));

        int episode = 0;
        // For the ad pass it is not enough that an episode is locked; it must also be marked as
        // open to that pass.
        for (const auto& e : access["episodes"])
            if (!e["access"].get<bool>() && (c.method != "ad_pass" || e["ad_pass"].get<bool>())) {
                episode = e["episode_id"];
                break;
            }
        ASSERT_NE(episode, 0) << c.method;
        // The whole title has a route of its own that names no episode. The episode found above
        // then only proves that there was something left to unlock.
        const std::string path = c.method == "all" ? "/api/v1/toons/" + toon + "/unlock?toon=" + toon
                                                   : UnlockPath(c.toon, episode, c.method);
        // Each method has a price in one currency and 0 in the other. Both balances can then be
        // checked in the same way, which also shows that the other currency is not touched.
        const int coinPrice = c.method == "coins" ? access["episode_price"].get<int>()
                              : c.method == "all" ? access["bulk_price"].get<int>()
                                                  : 0;
        const int tokenPrice = c.method == "ad_pass" ? access["ad_pass_price"].get<int>() : 0;
        // A price of 0 would make the check for a single charge meaningless, because two charges
        // would look like one.
        ASSERT_GT(coinPrice + tokenPrice, 0) << c.method;
        // Worked out once, before the loop. Both rounds are held to the same numbers, so a second
        // charge shows up in round 1.
        const int coins = before["coins"].get<int>() - coinPrice;
        const int tokens = before["ad_pass_tokens"].get<int>() - tokenPrice;

        for (int round = 0; round < 2; ++round) { // the second unlock finds access and spends nothing
            const json answer = PostJson(path, Auth(token));
            EXPECT_EQ(answer["balances"]["coinsBalance"], coins) << c.method << " round " << round;
            EXPECT_EQ(answer["balances"]["adPassBalance"], tokens) << c.method << " round " << round;
            for (const auto& e : answer["toonAccessData"]["episodes"]) {
                // Unlocking the whole title must open each listed episode; the other methods
                // answer for the chosen one alone.
                if (e["episode_id"] == episode || c.method == "all") {
                    EXPECT_TRUE(e["access"].get<bool>()) << c.method << " episode " << e["episode_id"];
                }
            }
            // Compares the stored balances as well, since an answer could show the right number
            // without it having been saved.
            const json balances = Info(token)["balances"];
            EXPECT_EQ(balances["coins"], coins) << c.method;
            EXPECT_EQ(balances["ad_pass_tokens"], tokens) << c.method;
        }
    }
}

// Checks the exact field names of several answers that the app parses. Whole key sets are
// compared, so a field that is added fails just like one that is missing or renamed.
TEST_F(AccountRoutesTest, CommerceLegalMailerAndCommunityAnswersUseTheWireNames)
{
    const std::string token = CreateGhost();
    // Collects the top-level keys only, so nested objects need a call of their own, as the cookie
    // below does.
    const auto keysOf = [](const json& object) {
        std::set<std::string> keys;
        for (const auto& [key, value] : object.items())
            keys.insert(key);
        return keys;
    };
    using Keys = std::set<std::string>;
    const Keys sku{"id",  "product_id",  "type",          "coins_amount",
                   "ttl", "daily_coins", "monthly_coins", "ad_pass_tokens_amount"};

    const json skus = GetData("/api/v1/billing/skus", Auth(token));
    ASSERT_FALSE(skus.empty());
    for (const auto& s : skus)
        EXPECT_EQ(keysOf(s), sku);
    // The product id filter must narrow the list to the one matching entry. The id comparison
    // shows that it is the right one.
    const json one =
        GetData("/api/v1/billing/skus?product_id=" + skus[0]["product_id"].get<std::string>(), Auth(token));
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0]["id"], skus[0]["id"]);
    EXPECT_TRUE(GetJson("/api/v2/account/subscriptions", Auth(token))["data"].is_array());

    for (const auto& d : GetData("/api/v2/legal-documents", Auth(token)))
        EXPECT_EQ(keysOf(d), (Keys{"id", "type", "version", "published_at", "url"}));
    const json consent = GetJson("/api/v2/legal-documents/consent", Auth(token));
    // With a token the answer holds a user_id. The test without a token further down expects that
    // key to be absent, not null.
    EXPECT_EQ(keysOf(consent),
              (Keys{"gdpr_applies", "should_show_consent_screen", "consents", "documents", "country_code", "user_id"}));
    EXPECT_TRUE(consent["should_show_consent_screen"].get<bool>());
    // The call has no body and no query; it accepts the current documents as a whole.
    PostJson("/api/v2/legal-documents/consent", Auth(token));
    const json given = GetJson("/api/v2/legal-documents/consent", Auth(token));
    EXPECT_FALSE(given["should_show_consent_screen"].get<bool>());
    // One consent is recorded per document. The sizes are compared fatally because the next line
    // reads the first consent.
    ASSERT_EQ(given["consents"].size(), given["documents"].size());
    EXPECT_EQ(keysOf(given["consents"][0]), (Keys{"id", "document_id", "created_at"}));

    const Keys mailer{"email",          "emailVerified",  "subscribedCategories",   "subscribedAt",
                      "unsubscribedAt", "canChangeEmail", "canChangeEmailInAccount"};
    const json before = GetJson("/api/v1/mailer/account/subscriptions", Auth(token));
    EXPECT_EQ(keysOf(before), mailer);
    // Before subscribing, the keys are present with null values, so the key set is the same before
    // and after.
    EXPECT_TRUE(before["subscribedAt"].is_null());
    EXPECT_TRUE(before["email"].is_null());
    EXPECT_EQ(keysOf(PostJson("/api/v1/mailer/account/subscribe?email=reader@example.com", Auth(token))),
              (Keys{"status", "code"}));
    const json subscribed = GetJson("/api/v1/mailer/account/subscriptions", Auth(token));
    EXPECT_EQ(keysOf(subscribed), mailer);
    EXPECT_EQ(subscribed["email"], "reader@example.com");
    EXPECT_TRUE(subscribed["subscribedAt"].is_number_integer()) << subscribed;
    // Subscribing stores the address but does not verify it.
    EXPECT_FALSE(subscribed["emailVerified"].get<bool>());
    PostJson("/api/v1/mailer/account/subscribe?email=not-an-address", Auth(token), 422);

    const json community = GetJson("/api/v2/ugmc/auth-token", Auth(token));
    EXPECT_EQ(keysOf(community), (Keys{"userId", "token", "ttl", "createdAt", "expiredAt", "cookie"}));
    EXPECT_EQ(community["userId"], Info(token)["id"]);
    EXPECT_EQ(keysOf(community["cookie"]), (Keys{"userId", "name", "value", "path", "secure", "httpOnly", "sameSite"}));

    // A rewarded ad the network reported is credited once, however often its reward is asked about.
    const int tokensBefore = Info(token)["balances"]["ad_pass_tokens"];
    // The id is a JSON number, and dump turns it into the bare decimal text that the callback
    // needs as user_id.
    ReportReward(Info(token)["id"].dump(), "reward-1", 201);
    // Asks twice and expects the same total both times. If asking added a token, round 1 would
    // show tokensBefore + 2.
    for (int round = 0; round < 2; ++round) {
        const json status = GetData("/api/v2/applovin/status?guid=reward-1", Auth(token));
        EXPECT_EQ(keysOf(status), (Keys{"event_id", "timestamp", "sku", "has_subscription", "balance",
                                        "ad_pass_balance", "balances", "subscriptions"}));
        EXPECT_EQ(status["event_id"], "reward-1");
        EXPECT_EQ(status["balances"]["ad_pass_tokens"], tokensBefore + 1) << "round " << round;
    }
    EXPECT_EQ(Info(token)["balances"]["ad_pass_tokens"], tokensBefore + 1);
    // Without a guid there is nothing to look up: invalid input (422), unlike an unknown guid,
    // which gives 404.
    GetJson("/api/v2/applovin/status", Auth(token), 422);
}

// A reward belongs to the account that the network names in its callback. Asking for the status
// does not create a reward, and another account's question finds none.
TEST_F(AccountRoutesTest, OnlyARewardTheAdNetworkReportedForTheAccountIsCredited)
{
    const std::string token = CreateGhost("device-1");
    const std::string other = CreateGhost("device-2");
    const std::string userId = Info(token)["id"].dump();
    const int tokensBefore = Info(token)["balances"]["ad_pass_tokens"];
    // Asked about before the network's callback: nothing yet, the app asks again later.
    GetJson("/api/v2/applovin/status?guid=g-1", Auth(token), 404);
    // The first report creates the reward (201). The same guid again is accepted as known (200),
    // so the network may repeat a callback without adding a second token.
    ReportReward(userId, "g-1", 201);
    ReportReward(userId, "g-1", 200);
    // Another account cannot claim it.
    GetJson("/api/v2/applovin/status?guid=g-1", Auth(other), 404);
    // Two reports and still one token: from the starting 3 the balance goes to 4, not 5.
    EXPECT_EQ(GetData("/api/v2/applovin/status?guid=g-1", Auth(token))["ad_pass_balance"], tokensBefore + 1);
    EXPECT_EQ(Info(token)["balances"]["ad_pass_tokens"], tokensBefore + 1);

    // Bad callbacks change nothing.
    const struct {
        const char* body;
        int status;
    } bad[] = {{"not json", 422},
               {R"({"user_id": 1, "custom_data": "{\"guid\":\"g-2\"}"})", 422},
               {R"({"user_id": "1", "custom_data": "{\"appsflyer_id\":\"x\"}"})", 422},
               {R"({"user_id": "1", "custom_data": "guid"})", 422},
               {R"({"user_id": "999999", "custom_data": "{\"guid\":\"g-2\"}"})", 404},
               {R"({"user_id": "", "custom_data": "{\"guid\":\"g-2\"}"})", 404}};
    for (const auto& c : bad)
        PostJson("/ad-network/rewards", {}, c.status, c.body);
    // Several of the refused bodies carried g-2, so the guid must still be unknown.
    GetJson("/api/v2/applovin/status?guid=g-2", Auth(token), 404);
}

TEST_F(AccountRoutesTest, ConsentStatusOfADeviceWithoutAccountAsksForTheDocuments)
{
    // A fresh install asks before it has a ghost account: no user id, nothing accepted.
    const json status = GetJson("/api/v2/legal-documents/consent");
    // With no account to look at, the answer falls back to asking: the consent screen is due and
    // the list of accepted documents is empty.
    EXPECT_TRUE(status["gdpr_applies"].get<bool>());
    EXPECT_TRUE(status["should_show_consent_screen"].get<bool>());
    EXPECT_FALSE(status.contains("user_id"));
    EXPECT_TRUE(status["consents"].empty());
    // Fatal on another size, because the next line reads the second document. The order of the
    // documents is part of the check.
    ASSERT_EQ(status["documents"].size(), 2u);
    EXPECT_EQ(status["documents"][1]["type"], "terms");
    // A token that names no account is still refused, and recording a consent needs one.
    GetJson("/api/v2/legal-documents/consent", Auth("stale"), 401);
    // Reading the status works without an account, but a consent has to be stored for someone, so
    // the POST needs a token.
    PostJson("/api/v2/legal-documents/consent", {}, 401);
}

TEST_F(AccountRoutesTest, ConsentStatusWithoutTokenIgnoresAnAccountKnownForTheDevice)
{
    // A reinstall: the device's ghost account exists and accepted everything, but the call
    // carries only the device id. The app then asks again, and ghost creation gives the
    // account back; the call is never refused.
    const json ghost = PostJson("/api/v2/account/mobile/create-ghost?ghost_id=dev-reinstalled");
    const std::string token = ghost["token"];
    PostJson("/api/v2/legal-documents/consent", Auth(token));
    // Makes sure the account really has accepted before the device asks again without its token.
    // Otherwise the check below could not tell the two apart.
    EXPECT_FALSE(GetJson("/api/v2/legal-documents/consent", Auth(token))["should_show_consent_screen"].get<bool>());

    // Only the device id is sent. It is the same one the ghost was made with, and it must not
    // bring back that account's consents or its user_id.
    const json status = GetJson("/api/v2/legal-documents/consent", {{"X-Device-ID", "dev-reinstalled"}});
    EXPECT_TRUE(status["should_show_consent_screen"].get<bool>());
    EXPECT_FALSE(status.contains("user_id"));
    EXPECT_TRUE(status["consents"].empty());
}

// The consent call is bare: a field the app might add (the accepted types, say) is refused
// loudly instead of ignored, and a refused call records nothing.
TEST_F(AccountRoutesTest, TheConsentCallRefusesAnyQueryOrBody)
{
    const std::string token = CreateGhost();
    struct Case {
        const char* name;
        std::string query;
        std::string body;
    };
    // Real type names, a wrong field name and an empty object are refused alike. Even "{}" counts
    // as a body, so the rule is about its presence and not its content.
    const Case refused[] = {
        {"types as a query", "?type[]=privacy&type[]=terms", ""},
        {"one type as a query", "?type=terms", ""},
        {"types in a body", "", R"({"type": ["privacy", "terms"]})"},
        {"a misnamed field", "", R"({"docType": ["privacy"]})"},
        {"an empty object", "", "{}"},
    };
    for (const Case& c : refused) {
        // Adds the name of the case to each failure message inside this scope, including failures
        // raised in the helpers.
        SCOPED_TRACE(c.name);
        const json error = PostJson("/api/v2/legal-documents/consent" + c.query, Auth(token), 400, c.body);
        // The status alone could come from another check. The message ties it to this rule, so
        // rewording it on the server means changing this text too.
        EXPECT_NE(error.value("message", std::string()).find("no query and no body"), std::string::npos) << error;
        // Checked after each case, so a refused call that still stored something is caught at
        // once.
        EXPECT_TRUE(GetJson("/api/v2/legal-documents/consent", Auth(token))["consents"].empty());
    }
    // The same account and token with a bare call now succeed, so the refusals were due to the
    // extra fields alone.
    PostJson("/api/v2/legal-documents/consent", Auth(token));
    EXPECT_FALSE(GetJson("/api/v2/legal-documents/consent", Auth(token))["should_show_consent_screen"].get<bool>());
}

// A daily pass costs no coins, opens one episode for a limited time and then makes the reader wait
// before the next one.
TEST_F(AccountRoutesTest, DailyPassGrantsTimedAccessThenCoolsDown)
{
    const std::string token = CreateGhost();
    const int toon = 3; // has a daily pass
    json access = GetJson("/api/v1/toons/3/access", Auth(token));
    ASSERT_TRUE(access["daily_pass"].get<bool>());
    std::vector<int> locked;
    for (const auto& e : access["episodes"])
        if (!e["access"].get<bool>())
            locked.push_back(e["episode_id"]);
    // Two locked episodes are needed: one to spend the pass on and another to try while the pass
    // is cooling down.
    ASSERT_GE(locked.size(), 2u);

    json answer = PostJson(UnlockPath(toon, locked[0], "daily_pass"), Auth(token));
    EXPECT_EQ(answer["balances"]["coinsBalance"], 50);
    const auto& data = answer["toonAccessData"];
    // The time arrives as a string of digits, so it is parsed before it is compared. A text that
    // is not a number would throw and fail the test.
    EXPECT_GT(std::stoll(data["daily_pass_available_at"].get<std::string>()), 0);
    for (const auto& e : data["episodes"]) {
        // An expiry must be set here, in contrast to a coin unlock, where the same field is null.
        if (e["episode_id"] == locked[0]) {
            EXPECT_TRUE(e["access_expires_at"].is_string());
        }
    }
    // Uses a different, still locked episode. Repeating the first one could succeed simply because
    // access already exists.
    PostJson(UnlockPath(toon, locked[1], "daily_pass"), Auth(token), 422);
}

// Takes one episode from untouched through partly read to finished, and watches next_episode move
// on only at the last step.
TEST_F(AccountRoutesTest, ProgressIsStoredPerEpisodeAndDrivesNextEpisode)
{
    const std::string token = CreateGhost();
    json episodes = GetJson("/api/v2/toons/1/episodes?per_page=3")["data"];
    const int first = episodes[0]["id"], second = episodes[1]["id"];
    json empty = GetJson("/api/v2/toons/1/progress", Auth(token));
    // With nothing read yet, the next episode is the first one.
    EXPECT_EQ(empty["next_episode"], first);
    // The list per episode is sent only when the include parameter asks for it.
    EXPECT_FALSE(empty.contains("episode_progress"));

    // Title 1 is a comic with at least 4 slices per episode, so position 2 always lies before the
    // end and leaves the episode unfinished.
    PostJson("/api/v2/toons/1/episodes/" + std::to_string(first) + "/progress?current_position=2", Auth(token));
    json partial = GetJson("/api/v2/toons/1/progress?include=episodeProgress", Auth(token));
    EXPECT_EQ(partial["next_episode"], first);
    ASSERT_EQ(partial["episode_progress"].size(), 1u);
    EXPECT_EQ(partial["episode_progress"][0]["current_position"], 2);
    EXPECT_FALSE(partial["episode_progress"][0]["is_finished"].get<bool>());

    // Positions count from 0, so the last one is one less than the maximum. An episode of 6 slices
    // is finished at position 5.
    const int last = partial["episode_progress"][0]["max_position"].get<int>() - 1;
    PostJson("/api/v2/toons/1/episodes/" + std::to_string(first) + "/progress?current_position=" + std::to_string(last),
             Auth(token));
    json finished = GetJson("/api/v2/toons/1/progress?include=episodeProgress", Auth(token));
    EXPECT_EQ(finished["next_episode"], second);
    EXPECT_EQ(finished["finished_episode_count"], 1);
    EXPECT_TRUE(finished["episode_progress"][0]["finished_at"].is_string());

    // The strip reports the saved position back.
    EXPECT_EQ(GetJson("/api/v2/toons/1/episodes/" + std::to_string(first) + "/strip",
                      Auth(token))["data"]["current_position"],
              last);

    // No position, not a number, below the range and far above it. Any status from 400 up is
    // accepted, as the test does not fix which one.
    for (const char* bad : {"", "?current_position=abc", "?current_position=-1", "?current_position=100000"})
        EXPECT_GE(Post("/api/v2/toons/1/episodes/" + std::to_string(first) + "/progress" + bad, Auth(token))->status,
                  400)
            << bad;
    // The episode exists but belongs to title 1. Under title 2 it must be treated as not found.
    PostJson("/api/v2/toons/2/episodes/" + std::to_string(first) + "/progress?current_position=1", Auth(token), 404);
}

// Likes and favourites are separate marks: title 5 is only liked and title 13 only favourited, so
// a mix-up of the two lists would show.
TEST_F(AccountRoutesTest, MarksAndLibraryFollowTheAccount)
{
    const std::string token = CreateGhost();
    // Titles start with a made-up number of likes, so the test compares the difference and not a
    // fixed count.
    const int likesBefore = GetJson("/api/v2/toons/toons/5")["data"]["likes_count"];
    PostJson("/api/v1/toons/5/like", Auth(token));
    PostJson("/api/v1/toons/5/like", Auth(token)); // idempotent
    PostJson("/api/v1/toons/13/favorite", Auth(token));
    // Read without a token: the public count includes this account's like, once, although it was
    // sent twice.
    EXPECT_EQ(GetJson("/api/v2/toons/toons/5")["data"]["likes_count"], likesBefore + 1);

    json likes = GetJson("/api/v1/toons/likes?include=toon,toon.media", Auth(token));
    ASSERT_EQ(likes["data"].size(), 1u);
    EXPECT_EQ(likes["data"][0]["toon_id"], 5);
    EXPECT_EQ(likes["data"][0]["toon"]["id"], 5);
    EXPECT_TRUE(likes["data"][0]["toon"].contains("media"));
    EXPECT_EQ(likes["meta"]["total"], 1);

    json favorites = GetJson("/api/v2/library?filter[type]=comic,novel,show,audio&filter[favorites]=1", Auth(token));
    ASSERT_EQ(favorites["data"].size(), 1u);
    EXPECT_EQ(favorites["data"][0]["id"], 13);
    EXPECT_TRUE(favorites["data"][0]["favorited_at"].is_number());
    // Title 13 is a novel, so asking for comics alone leaves the list empty.
    EXPECT_EQ(GetJson("/api/v2/library?filter[type]=comic&filter[favorites]=1", Auth(token))["meta"]["total"], 0);

    // Uses the HTTP client directly to send a DELETE to the path that set the like.
    auto res = Client().Delete("/api/v1/toons/5/like", Auth(token));
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(GetJson("/api/v1/toons/likes", Auth(token))["meta"]["total"], 0);
    PostJson("/api/v1/toons/9999/like", Auth(token), 404);
}

TEST_F(AccountRoutesTest, FavouriteAndLikeListsFilterByTitleAndTypeAndPage)
{
    const std::string token = CreateGhost();
    // The first title of each type.
    std::map<std::string, int> byType;
    // emplace keeps the entry that is already there, so the first title listed for a type wins.
    // The page size of 100 covers the 32 titles in one request.
    for (const auto& t : GetData("/api/v2/toons/toons?per_page=100&filter[type]=comic,novel,show,audio"))
        byType.emplace(t["type"].get<std::string>(), t["id"].get<int>());
    ASSERT_EQ(byType.size(), 4u);
    const std::string comic = std::to_string(byType["comic"]), show = std::to_string(byType["show"]);
    using Ids = std::set<int>;
    struct Case {
        std::string query;
        Ids expected;
    };
    // Values within one filter are alternatives, while two filters must both hold. A comic's id
    // together with the type novel therefore gives an empty list.
    const Case cases[] = {
        {"", {byType["comic"], byType["novel"], byType["show"], byType["audio"]}},
        {"filter[toon_type]=novel", {byType["novel"]}},
        {"filter[toon_type]=comic,audio", {byType["comic"], byType["audio"]}},
        {"filter[toon_id]=" + comic + "," + show, {byType["comic"], byType["show"]}},
        {"filter[toon_id]=" + comic + "&filter[toon_type]=novel", {}},
    };
    // Both marks share one set of cases. The word is used as it stands to set a mark and with an
    // added "s" for the list.
    for (const std::string kind : {"favorite", "like"}) {
        for (const auto& [type, id] : byType)
            PostJson("/api/v1/toons/" + std::to_string(id) + "/" + kind, Auth(token));
        const std::string list = "/api/v1/toons/" + kind + "s?";
        for (const Case& c : cases) {
            const json page = GetJson(list + c.query, Auth(token));
            Ids ids;
            for (const auto& item : page["data"])
                ids.insert(item["toon_id"].get<int>());
            EXPECT_EQ(ids, c.expected) << kind << " " << c.query;
            // The total counts the entries that match the filter, so it has to follow the filter
            // as the data does.
            EXPECT_EQ(page["meta"]["total"], c.expected.size()) << kind << " " << c.query;
        }
        // Four marks in pages of 3 leave one entry on page 2, while the total still reports 4.
        const json second = GetJson(list + "per_page=3&page=2", Auth(token));
        EXPECT_EQ(second["data"].size(), 1u) << kind;
        EXPECT_EQ(second["meta"]["total"], 4) << kind;
        // A type that does not exist is refused, not answered with an empty list.
        EXPECT_EQ(Get(list + "filter[toon_type]=poem", Auth(token))->status, 400) << kind;
    }
}

TEST_F(AccountRoutesTest, StateSurvivesARestartWithTheSameDatabase)
{
    // The process id in the name keeps test runs at the same time from sharing one database file.
    const std::string db = testing::TempDir() + "devserver_restart_" + std::to_string(::getpid()) + ".sqlite";
    // Removes what an earlier run may have left under the same name. Old accounts in it would
    // spoil the balances.
    std::filesystem::remove(db);
    // The fixture's own server has to stop before another is started on the file.
    StopServer();
    StartServer(db);
    const std::string token = CreateGhost();
    auto [episode, price] = FirstLocked(token, 1);
    PostJson(UnlockPath(1, episode, "coins"), Auth(token));
    PostJson("/api/v2/toons/1/episodes/" + std::to_string(episode) + "/progress?current_position=1", Auth(token));

    // The second start opens the same file. The token made before the stop must still work, and so
    // must the balance, the progress and the access it leads to.
    StopServer();
    StartServer(db);
    EXPECT_EQ(Info(token)["balances"]["coins"], 50 - price);
    EXPECT_EQ(GetJson("/api/v2/toons/1/progress?include=episodeProgress",
                      Auth(token))["episode_progress"][0]["current_position"],
              1);
    EXPECT_EQ(Get("/api/v2/toons/1/episodes/" + std::to_string(episode) + "/strip", Auth(token))->status, 200);
    // The server is stopped before its files are deleted, so that the database is closed by then.
    StopServer();
    // In write-ahead logging mode SQLite keeps two side files next to the database, so these names
    // are removed too.
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(db + suffix);
}

// Every subscription title is labelled premium, and only those; a few others are updated.
TEST_F(AccountRoutesTest, SubscriptionTitlesCarryThePremiumLabel)
{
    // The list is open to visitors, but the access route asked for each title needs an account.
    const std::string token = CreateGhost();
    int premium = 0;
    int up = 0;
    const json list = GetJson("/api/v2/toons/toons?per_page=100");
    for (const auto& toon : list["data"]) {
        const std::string id = std::to_string(toon["id"].get<int>());
        const json& labels = toon["labels"];
        // Compares JSON strings with plain text, and is used for both labels below.
        const auto has = [&labels](const char* label) {
            return std::find(labels.begin(), labels.end(), label) != labels.end();
        };
        const bool subscription = GetJson("/api/v1/toons/" + id + "/access", Auth(token))["subscription"].get<bool>();
        // An equality covers both directions: a subscription title without the label fails, and so
        // does a label on any other title.
        EXPECT_EQ(has("premium"), subscription) << id;
        premium += has("premium");
        up += has("up");
    }
    // If no title had the label or the subscription, the loop would pass without showing anything.
    // The two counts rule that out.
    EXPECT_GT(premium, 0);
    EXPECT_GT(up, 0);
}

} // namespace
} // namespace Quillora::DevServer
