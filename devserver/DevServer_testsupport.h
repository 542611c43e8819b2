#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include "devserver/DevServer.h"

namespace Quillora::DevServer {

// Starts a server on a free port with an in-memory database, and talks to it over HTTP.
class DevServerFixture : public ::testing::Test {
protected:
    void SetUp() override { StartServer(":memory:"); }
    void TearDown() override { _server.reset(); }

    void StartServer(const std::string& db, uint32_t seed = 1);
    void StopServer() { _server.reset(); }

    httplib::Client Client() const;
    // Creates a ghost account and returns its bearer token.
    std::string CreateGhost(const std::string& deviceId = "device-1");
    httplib::Headers Auth(const std::string& token) const { return {{"Authorization", "Bearer " + token}}; }

    httplib::Result Get(const std::string& path, const httplib::Headers& headers = {});
    httplib::Result Post(const std::string& path, const httplib::Headers& headers = {}, const std::string& body = "");
    nlohmann::json GetJson(const std::string& path, const httplib::Headers& headers = {}, int expectedStatus = 200);
    // The "data" member, by value (safe to loop over).
    nlohmann::json GetData(const std::string& path, const httplib::Headers& headers = {})
    {
        return GetJson(path, headers)["data"];
    }
    nlohmann::json PostJson(const std::string& path, const httplib::Headers& headers = {}, int expectedStatus = 200,
                            const std::string& body = "");

    std::unique_ptr<DevServer> _server;
    int _port = 0;
};

} // namespace Quillora::DevServer
