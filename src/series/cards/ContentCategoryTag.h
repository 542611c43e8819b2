#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "platform/scene/Component.h"
#include "src/backend/records/ToonTypeSingle.h"
#include "src/series/cards/ContentCategoryTagSettings.h"

namespace Platform {
class Image;
}
namespace Orvane::Localization {
class TextLocalizer;
}

namespace Orvane::Series {

class ContentCategoryTagShowView;

// The small tag saying whether a title is a comic, a novel, a show or an audio story.
class ContentCategoryTag final : public Platform::Component {
public:
    static constexpr std::string_view LogChannel = "ContentCategoryTag";

    // Template settings. The tag's own look lives on `tagRoot` (its node by default), so a
    // show view beside it can stand in for it.
    void SetParts(Platform::Image* icon, Localization::TextLocalizer* label, ContentCategoryTagShowView* showView,
                  Platform::Node* tagRoot = nullptr)
    {
        _icon = icon;
        _label = label;
        _showView = showView;
        _tagRoot = tagRoot;
    }
    void SetSettings(std::shared_ptr<const ContentCategoryTagSettings> settings) { _settings = std::move(settings); }

    void Awake() override;

    void SetCategory(std::optional<Protocol::ToonTypeSingle> category);
    std::optional<Protocol::ToonTypeSingle> Category() const { return _category; }

private:
    Platform::Node& TagRoot() { return _tagRoot ? *_tagRoot : GetNode(); }
    void ShowView(bool shown);

    Platform::Image* _icon = nullptr;
    Localization::TextLocalizer* _label = nullptr;
    ContentCategoryTagShowView* _showView = nullptr;
    Platform::Node* _tagRoot = nullptr;
    std::shared_ptr<const ContentCategoryTagSettings> _settings;
    std::optional<Protocol::ToonTypeSingle> _category;
};

} // namespace Orvane::Series
