#pragma once

#include "platform/render/Sprite.h"
#include "platform/text/SpriteAsset.h"

#include <memory>
#include <string_view>

namespace Orvane::Login {

// The providers' icon sprites, for images and for rich text's <sprite name="...">: the
// provider's letter on a disc of its colour.
class LoginIcons final {
public:
    LoginIcons() = delete;

    static constexpr std::string_view Google = "IconGoogle";
    static constexpr std::string_view Apple = "IconApple";
    static constexpr std::string_view Facebook = "IconFacebook";

    // Null (logged) for another name or without the font.
    static std::shared_ptr<Platform::Sprite> Sprite(std::string_view name);
    // The three sprites under their names.
    static std::shared_ptr<Platform::SpriteAsset> Asset();
};

} // namespace Orvane::Login
