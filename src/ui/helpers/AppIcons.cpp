/*
 * Turns icon names into sprites drawn from the icon font and puts them on images. A name is looked
 * up in the table for its codepoint, the font draws the glyph, and the result is renamed after the
 * icon and cached, so later requests skip both lookup and drawing. White glyphs are cached by
 * name, coloured pictures by name and both colours. The setters fetch a sprite, set the image's
 * colour and aspect, and record the name in an IconImage on the same node. The caches are function
 * statics used without a lock, so calls must not overlap between threads.
 */
#include "src/ui/helpers/AppIcons.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/text/IconFont.h"
#include "platform/ui/Image.h"
#include "src/core/logging/Vessik.h"

namespace Orvane::UI {

namespace {

// The named sprites share the font's pictures; each keeps its own name.
std::shared_ptr<Platform::Sprite> Named(const std::shared_ptr<Platform::Sprite>& picture, std::string_view name)
{
    // A null picture stays null, so a glyph the font did not deliver reaches the caller as a null
    // sprite.
    if (!picture)
        return nullptr;
    // A new sprite over the same texture and rectangle: renaming the picture itself would change
    // the name for whoever else holds it.
    auto sprite =
        Platform::Sprite::Create(picture->GetTexture(), picture->GetRect(), picture->Pivot(), picture->PixelsPerUnit());
    sprite->SetName(std::string(name));
    return sprite;
}

// Gives the four bytes as a tuple, whose built-in ordering lets a colour be part of a map key.
std::tuple<std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t> Channels(Platform::Color32 c)
{
    return {c.r, c.g, c.b, c.a};
}

// Null, logged, when the name is no icon or the font is missing.
Platform::IconFont* FontFor(std::string_view name, char32_t& codepoint)
{
    codepoint = AppIcons::Codepoint(name);
    if (codepoint == 0) {
        Logging::Vessik::LogError("Icon with name " + std::string(name) + " isn't found", AppIcons::LogChannel);
        return nullptr;
    }
    Platform::IconFont* font = Platform::IconFont::Default().get();
    if (font == nullptr) {
        // Failed requests are not cached and come here again, so this flag keeps a missing font to
        // one message; an unknown name is logged on each request.
        static bool logged = false;
        if (!logged)
            Logging::Vessik::LogError("Unable to draw icons: the icon font " +
                                          std::string(Platform::IconFont::MaterialIconsFile) + " is not installed",
                                      AppIcons::LogChannel);
        logged = true;
    }
    return font;
}

void Mark(Platform::Image& image, std::string_view name)
{
    Platform::Node& node = image.GetNode();
    // Reuses a marker already on the node, so giving the same image another icon renames the
    // marker instead of adding a second one.
    auto* mark = node.GetComponent<IconImage>();
    if (mark == nullptr)
        mark = &node.AddComponent<IconImage>();
    mark->SetIconName(std::string(name));
}

} // namespace

// Built on the first call. The keys view the header's string constants, which live as long as the
// program, so the returned reference and its entries stay valid.
const std::vector<std::pair<std::string_view, char32_t>>& AppIcons::Names()
{
    // The glyphs' names in the icon font are in the comments.
    static const std::vector<std::pair<std::string_view, char32_t>> names{
        {Close, 0xE5CD}, // close
        {Back, 0xE5C4}, // arrow_back
        {Settings, 0xE8B8}, // settings
        {PreviousEpisode, 0xE5CB}, // chevron_left
        {NextEpisode, 0xE5CC}, // chevron_right
        {AllEpisodes, 0xE241}, // format_list_bulleted
        {ScrollToTop, 0xE25A}, // vertical_align_top
        {ScrollToBottom, 0xE258}, // vertical_align_bottom
        {Unfold, 0xE5CF}, // expand_more
        {Add, 0xE145}, // add
        {Subtract, 0xE15B}, // remove
        {Info, 0xE88F}, // info_outline
        {SwitchOff, 0xE9F5}, // toggle_off
        {SwitchOn, 0xE9F6}, // toggle_on
        {Warning, 0xE645}, // priority_high
        {Logo, 0xE666}, // auto_stories
        {Like, 0xE87E}, // favorite_border
        {LikeOn, 0xE87D}, // favorite
        {Favorite, 0xE867}, // bookmark_border
        {FavoriteOn, 0xE866}, // bookmark
        {Reload, 0xE5D5}, // refresh
        {Lock, 0xE897}, // lock
        {Done, 0xE876}, // done
        {Comic, 0xE413}, // photo_library
        {Novel, 0xE865}, // book
        {Show, 0xE02C}, // movie
        {Audio, 0xE310}, // headset
        {Share, 0xE80D}, // share
        {Profile, 0xE853}, // account_circle
        {Person, 0xE7FD}, // person
        {Play, 0xE037}, // play_arrow
        {Pause, 0xE034}, // pause
    };
    return names;
}

char32_t AppIcons::Codepoint(std::string_view name)
{
    const auto& names = Names();
    // A linear scan of a short table: "icon_close" gives 0xE5CD, an unlisted name reaches the end
    // and gives 0.
    const auto it = std::find_if(names.begin(), names.end(), [name](const auto& entry) { return entry.first == name; });
    return it == names.end() ? 0 : it->second;
}

std::shared_ptr<Platform::Sprite> AppIcons::Sprite(std::string_view name)
{
    // The transparent std::less<> lets find take the string_view directly; a std::string is built
    // only when an entry is added.
    static std::map<std::string, std::shared_ptr<Platform::Sprite>, std::less<>> sprites;
    if (auto it = sprites.find(name); it != sprites.end())
        return it->second;
    char32_t codepoint = 0;
    Platform::IconFont* font = FontFor(name, codepoint);
    if (font == nullptr)
        return nullptr;
    auto sprite = Named(font->Glyph(codepoint, SpriteSize), name);
    sprites.emplace(std::string(name), sprite);
    return sprite;
}

std::shared_ptr<Platform::Sprite> AppIcons::Picture(std::string_view name, Platform::Color ink,
                                                    Platform::Color backdrop)
{
    // Reduced to bytes before the lookup, so the key holds exactly the colours that are drawn, and
    // colours that round to the same bytes share one picture.
    const Platform::Color32 ink32 = ink.ToColor32();
    const Platform::Color32 backdrop32 = backdrop.ToColor32();
    using Key = std::tuple<std::string, std::tuple<std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t>,
                           std::tuple<std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t>>;
    static std::map<Key, std::shared_ptr<Platform::Sprite>> pictures;
    const Key key{std::string(name), Channels(ink32), Channels(backdrop32)};
    if (auto it = pictures.find(key); it != pictures.end())
        return it->second;
    char32_t codepoint = 0;
    Platform::IconFont* font = FontFor(name, codepoint);
    if (font == nullptr)
        return nullptr;
    auto sprite = Named(font->Badge(codepoint, PictureSize, ink32, backdrop32), name);
    pictures.emplace(key, sprite);
    return sprite;
}

// Runs to the end even when Sprite gives null: the image then has no sprite but still carries the
// requested name in its marker.
Platform::Image& AppIcons::SetIcon(Platform::Image& image, std::string_view name, Platform::Color color)
{
    image.SetSprite(Sprite(name));
    image.SetPreserveAspect(true);
    image.SetColor(color);
    Mark(image, name);
    return image;
}

Platform::Image& AppIcons::SetPicture(Platform::Image& image, std::string_view name, Platform::Color ink,
                                      Platform::Color backdrop)
{
    image.SetSprite(Picture(name, ink, backdrop));
    image.SetPreserveAspect(true);
    // White leaves the ink and backdrop, already drawn into the picture, untinted.
    image.SetColor(Platform::Color::White());
    Mark(image, name);
    return image;
}

Platform::Image& AppIcons::AddIcon(Platform::Node& parent, std::string_view name, Platform::Color color, float size,
                                   Platform::Vector2 anchor, Platform::Vector2 position)
{
    Platform::Node& node = parent.CreateChild("Icon");
    Platform::RectTransform& rect = node.Transform();
    // Both anchors sit on one point, so the size delta is the icon's full size and does not
    // stretch with the parent.
    rect.SetAnchorMin(anchor);
    rect.SetAnchorMax(anchor);
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta({size, size});
    rect.SetAnchoredPosition(position);
    auto& image = node.AddComponent<Platform::Image>();
    image.SetRaycastTarget(false);
    return SetIcon(image, name, color);
}

} // namespace Orvane::UI
