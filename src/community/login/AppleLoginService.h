#pragma once

#include "src/community/ILoginService.h"

#include <string_view>

namespace Orvane::Login {

// Sign in with Apple, which this platform does not support: the selector gives no service for
// it, and a login asked for anyway fails at once.
class AppleLoginService final : public ILoginService {
public:
    static constexpr std::string_view UnsupportedMessage = "Unsupported platform";

    Platform::Task<std::optional<std::string>> LoginAsync() override;
    void LogOut() override { }
    std::unique_ptr<Protocol::ClientRequest<Protocol::LoginResponse>> GetLinkRequest(const std::string& token) override;
};

} // namespace Orvane::Login
