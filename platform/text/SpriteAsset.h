#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/Sprite.h"

namespace Platform {

// Named sprites that rich text places inline with <sprite name=...>, with fallback assets
// searched in order for names this one lacks. An asset may also make sprites on first
// request (the emoji sheets do), through its source.
class SpriteAsset {
public:
    // Makes the sprite of a name, or null when the source has none of that name.
    using Source = std::function<std::shared_ptr<Sprite>(std::string_view name)>;

    explicit SpriteAsset(std::string name) : _name(std::move(name)) { }

    const std::string& Name() const { return _name; }
    void Add(std::shared_ptr<Sprite> sprite);
    void SetSource(Source source, std::vector<std::string> names);
    const std::vector<std::shared_ptr<SpriteAsset>>& Fallbacks() const { return _fallbacks; }
    void AddFallback(std::shared_ptr<SpriteAsset> fallback);

    // Every name this asset can give (not its fallbacks'), in order.
    const std::vector<std::string>& SpriteNames() const { return _names; }

    // The sprite of that name here, else in the fallbacks (depth first); null when none has it.
    std::shared_ptr<Sprite> Find(std::string_view name, bool searchFallbacks = true);

private:
    std::shared_ptr<Sprite> Find(std::string_view name, bool searchFallbacks, int depth);

    std::string _name;
    std::vector<std::string> _names;
    std::unordered_map<std::string, std::shared_ptr<Sprite>> _sprites;
    Source _source;
    std::vector<std::shared_ptr<SpriteAsset>> _fallbacks;
};

} // namespace Platform
