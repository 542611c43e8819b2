/*
 * Holds sprites by name and makes missing ones on demand. A lookup tries the sprites already held,
 * then the source, then the fallback assets in order; what the source makes is kept, so later
 * lookups get the same sprite.
 */
#include "platform/text/SpriteAsset.h"

namespace Platform {

void SpriteAsset::Add(std::shared_ptr<Sprite> sprite)
{
    if (!sprite) {
        return;
    }
    std::string name = sprite->Name();
    if (_sprites.find(name) == _sprites.end()) {
        _names.push_back(name);
    }
    _sprites[std::move(name)] = std::move(sprite);
}

void SpriteAsset::SetSource(Source source, std::vector<std::string> names)
{
    _source = std::move(source);
    for (std::string& name : names) {
        if (_sprites.find(name) == _sprites.end()) {
            _names.push_back(std::move(name));
        }
    }
}

void SpriteAsset::AddFallback(std::shared_ptr<SpriteAsset> fallback)
{
    // A null or the asset itself is dropped, since a self-reference would only repeat the search.
    if (fallback && fallback.get() != this) {
        _fallbacks.push_back(std::move(fallback));
    }
}

std::shared_ptr<Sprite> SpriteAsset::Find(std::string_view name, bool searchFallbacks)
{
    return Find(name, searchFallbacks, 0);
}

std::shared_ptr<Sprite> SpriteAsset::Find(std::string_view name, bool searchFallbacks, int depth)
{
    const std::string key(name);
    if (auto it = _sprites.find(key); it != _sprites.end()) {
        return it->second;
    }
    if (_source) {
        if (auto made = _source(name)) {
            // The sprite takes the name it was asked for, matching its key.
            made->SetName(key);
            _sprites.emplace(key, made);
            return made;
        }
    }
    // The depth limit ends the search when assets are fallbacks of each other.
    if (searchFallbacks && depth < 8) {
        for (const auto& fallback : _fallbacks) {
            if (auto found = fallback->Find(name, true, depth + 1)) {
                return found;
            }
        }
    }
    return nullptr;
}

} // namespace Platform
