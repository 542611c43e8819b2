/*
 * Starts a dev server for each test and sends it requests, each through a new client, so no
 * connection state carries over from one call to the next. The JSON helpers sit on the plain ones:
 * they record a failed expectation and still return, so the test goes on with whatever came back.
 * StartServer must have run first, since the clients use the port it stores.
 */
#include "devserver/DevServer_testsupport.h"

namespace Quillora::DevServer {

void DevServerFixture::StartServer(const std::string& db, uint32_t seed)
{
    _server = std::make_unique<DevServer>(DevServerOptions{0, db, seed});
    _port = _server->Start();
}

httplib::Client DevServerFixture::Client() const
{
    httplib::Client client("127.0.0.1", _port);
    client.set_connection_timeout(5, 0);
    client.set_read_timeout(10, 0);
    return client;
}

httplib::Result DevServerFixture::Get(const std::string& path, const httplib::Headers& headers)
{
    return Client().Get(path, headers);
}

httplib::Result DevServerFixture::Post(const std::string& path, const httplib::Headers& headers,
                                       const std::string& body)
{
    return Client().Post(path, headers, body, "application/json");
}

nlohmann::json DevServerFixture::GetJson(const std::string& path, const httplib::Headers& headers, int expectedStatus)
{
    auto res = Get(path, headers);
    if (!res) {
        ADD_FAILURE() << "no response for GET " << path;
        return {};
    }
    // A wrong status doesn't end the test, and a body that isn't JSON gives a discarded value
    // instead of an exception.
    EXPECT_EQ(res->status, expectedStatus) << "GET " << path << ": " << res->body;
    return nlohmann::json::parse(res->body, nullptr, false);
}

nlohmann::json DevServerFixture::PostJson(const std::string& path, const httplib::Headers& headers, int expectedStatus,
                                          const std::string& body)
{
    auto res = Post(path, headers, body);
    if (!res) {
        ADD_FAILURE() << "no response for POST " << path;
        return {};
    }
    EXPECT_EQ(res->status, expectedStatus) << "POST " << path << ": " << res->body;
    return nlohmann::json::parse(res->body, nullptr, false);
}

std::string DevServerFixture::CreateGhost(const std::string& deviceId)
{
    auto body = PostJson("/api/v2/account/mobile/create-ghost?ghost_id=" + deviceId);
    // An object without a token gives an empty string.
    return body.value("token", std::string());
}

} // namespace Quillora::DevServer
