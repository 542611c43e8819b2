#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/render/Color.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Component.h"
#include "platform/scene/Vector2.h"

namespace Platform {
class Image;
class Node;
} // namespace Platform

namespace Orvane::UI {

// The app's icon sprites by name, each a glyph of the system's icon font drawn once and shared.
class AppIcons final {
public:
    AppIcons() = delete;

    static constexpr std::string_view LogChannel = "AppIcons";

    static constexpr std::string_view Close = "icon_close";
    static constexpr std::string_view Back = "icon_back";
    static constexpr std::string_view Settings = "icon_settings";
    static constexpr std::string_view PreviousEpisode = "icon_previous_episode";
    static constexpr std::string_view NextEpisode = "icon_next_episode";
    static constexpr std::string_view AllEpisodes = "icon_all_episodes";
    static constexpr std::string_view ScrollToTop = "icon_scroll_to_top";
    static constexpr std::string_view ScrollToBottom = "icon_scroll_to_bottom";
    static constexpr std::string_view Unfold = "icon_unfold";
    static constexpr std::string_view Add = "icon_add";
    static constexpr std::string_view Subtract = "icon_subtract";
    static constexpr std::string_view Info = "icon_info";
    static constexpr std::string_view SwitchOff = "icon_switch_off";
    static constexpr std::string_view SwitchOn = "icon_switch_on";
    static constexpr std::string_view Warning = "icon_warning";
    static constexpr std::string_view Logo = "icon_logo";
    static constexpr std::string_view Like = "icon_like";
    static constexpr std::string_view LikeOn = "icon_like_on";
    static constexpr std::string_view Favorite = "icon_favorite";
    static constexpr std::string_view FavoriteOn = "icon_favorite_on";
    static constexpr std::string_view Reload = "icon_reload";
    static constexpr std::string_view Lock = "icon_lock";
    static constexpr std::string_view Done = "icon_done";
    static constexpr std::string_view Comic = "icon_comic";
    static constexpr std::string_view Novel = "icon_novel";
    static constexpr std::string_view Show = "icon_show";
    static constexpr std::string_view Audio = "icon_audio";
    static constexpr std::string_view Share = "icon_share";
    static constexpr std::string_view Profile = "icon_profile";
    static constexpr std::string_view Person = "icon_person";
    static constexpr std::string_view Play = "icon_play";
    static constexpr std::string_view Pause = "icon_pause";

    // Pixels a glyph sprite is drawn at; images scale it to their rectangles.
    static constexpr int SpriteSize = 96;
    static constexpr int PictureSize = 168;

    // Every icon name with its glyph of the icon font, in order.
    static const std::vector<std::pair<std::string_view, char32_t>>& Names();
    // The glyph of a name; 0 for a name that is no icon.
    static char32_t Codepoint(std::string_view name);

    // The glyph in white, so the image's colour tints it, named after the icon. Null (logged)
    // for an unknown name or when the icon font is missing.
    static std::shared_ptr<Platform::Sprite> Sprite(std::string_view name);
    // A popup picture: the glyph in `ink` on a disc of `backdrop`, named after the icon.
    static std::shared_ptr<Platform::Sprite> Picture(std::string_view name, Platform::Color ink,
                                                     Platform::Color backdrop);

    // Gives the image the icon (tinted by `color`) and marks it as an icon image.
    static Platform::Image& SetIcon(Platform::Image& image, std::string_view name, Platform::Color color);
    // Gives the image the picture and marks it as an icon image.
    static Platform::Image& SetPicture(Platform::Image& image, std::string_view name, Platform::Color ink,
                                       Platform::Color backdrop);
    // A child "Icon" of `parent`, a square of `size` units centred at `position` from the
    // parent's anchor point `anchor`, that takes no taps.
    static Platform::Image& AddIcon(Platform::Node& parent, std::string_view name, Platform::Color color, float size,
                                    Platform::Vector2 anchor, Platform::Vector2 position);
};

// Marks an image meant as an icon: it must show the sprite of the icon name.
class IconImage : public Platform::Component {
public:
    const std::string& IconName() const { return _iconName; }
    void SetIconName(std::string name) { _iconName = std::move(name); }

private:
    std::string _iconName;
};

} // namespace Orvane::UI
