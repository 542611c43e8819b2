#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "src/backend/records/ToonResource.h"

namespace Platform {
class Node;
class Text;
} // namespace Platform

namespace Orvane::Series {

// The title's genres as coloured chips and its other tags as "#" + name, one row each.
class ComicPageTagsView final : public Platform::Component {
public:
    struct Parts {
        // Templates whose root carries the chip's text.
        std::string genreTextTemplate;
        Platform::Node* genresRoot = nullptr;
        std::string tagTextTemplate;
        Platform::Node* tagsRoot = nullptr;
    };
    void SetParts(Parts parts) { _parts = std::move(parts); }

    void Inject(Platform::Container& container) override { _instantiator = &container; }

    // Null clears both rows.
    void Setup(const std::shared_ptr<Protocol::ToonResource>& toonResource);
    void InitGenres(const std::shared_ptr<Protocol::ToonResource>& toonResource);
    void InitTags(const std::shared_ptr<Protocol::ToonResource>& toonResource);

    const std::vector<Platform::Text*>& GenreTexts() const { return _genres; }
    const std::vector<Platform::Text*>& TagTexts() const { return _tags; }

private:
    void Fill(std::vector<Platform::Text*>& shown, Platform::Node* root, const std::string& textTemplate,
              const std::vector<std::string>& texts);

    Parts _parts;
    Platform::Container* _instantiator = nullptr;
    std::vector<Platform::Text*> _genres;
    std::vector<Platform::Text*> _tags;
};

} // namespace Orvane::Series
