/*
 * Draws each provider's badge from one table row and hands it out as a named sprite, either singly
 * or gathered in a shared asset. The font and the asset are created once, on first use, while
 * every successful call for a single sprite creates a new one.
 */
#include "src/community/login/LoginIcons.h"

#include "platform/text/FontLibrary.h"
#include "platform/text/IconFont.h"
#include "src/core/logging/Vessik.h"

#include <string>

namespace Orvane::Login {

namespace {

constexpr std::string_view LogChannel = "LoginIcons";
constexpr int SpriteSize = 96;

struct ProviderMark {
    std::string_view name;
    char32_t letter;
    Platform::Color32 backdrop;
};

// Both the lookup by name and the asset walk this table, so a new row reaches both.
constexpr ProviderMark Marks[] = {
    {LoginIcons::Google, U'G', {66, 133, 244, 255}},
    {LoginIcons::Apple, U'A', {17, 17, 17, 255}},
    {LoginIcons::Facebook, U'f', {24, 119, 242, 255}},
};

Platform::IconFont* LetterFont()
{
    // The initializer runs once, so a missing font is logged once and the null is kept for the
    // rest of the process.
    static const std::shared_ptr<Platform::IconFont> font = []() -> std::shared_ptr<Platform::IconFont> {
        auto face = Platform::FontLibrary::Shared().Face("NotoSans-Bold.ttf");
        if (!face)
            Vessik::LogError("Unable to draw the sign-in icons: NotoSans-Bold.ttf is not installed", LogChannel);
        return face ? std::make_shared<Platform::IconFont>(face) : nullptr;
    }();
    return font.get();
}

} // namespace

std::shared_ptr<Platform::Sprite> LoginIcons::Sprite(std::string_view name)
{
    for (const ProviderMark& mark : Marks) {
        if (mark.name != name)
            continue;
        Platform::IconFont* font = LetterFont();
        std::shared_ptr<Platform::Sprite> badge =
            font ? font->Badge(mark.letter, SpriteSize, Platform::Color32{255, 255, 255, 255}, mark.backdrop, 0.66f)
                 : nullptr;
        if (!badge)
            return nullptr;
        // A second sprite over the same texture takes the name, which leaves the font's own badge
        // unrenamed.
        auto sprite =
            Platform::Sprite::Create(badge->GetTexture(), badge->GetRect(), badge->Pivot(), badge->PixelsPerUnit());
        sprite->SetName(std::string(name));
        return sprite;
    }
    // Reached only when no row matches the name exactly; a known name whose badge failed has
    // already returned null above.
    Vessik::LogError("No sign-in icon is named " + std::string(name), LogChannel);
    return nullptr;
}

std::shared_ptr<Platform::SpriteAsset> LoginIcons::Asset()
{
    // Icons that could not be drawn are left out. Without the font the asset is empty, and it
    // stays so because it is built only once.
    static const std::shared_ptr<Platform::SpriteAsset> asset = [] {
        auto made = std::make_shared<Platform::SpriteAsset>("LoginIcons");
        for (const ProviderMark& mark : Marks)
            if (auto sprite = Sprite(mark.name))
                made->Add(sprite);
        return made;
    }();
    return asset;
}

} // namespace Orvane::Login
