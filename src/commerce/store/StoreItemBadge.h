/*
 * Declares a badge component that is wired once and dressed afterwards: the template builder
 * passes the parts to SetElements, and Init then sets text and colours on them.
 */
#pragma once

#include "platform/scene/Component.h"
#include "src/core/localization/LocPair.h"

#include <string>
#include <string_view>
#include <vector>

namespace Platform {
class Image;
class TemplateRegistry;
class Text;
} // namespace Platform
namespace Orvane::Localization {
class TextLocalizer;
}

namespace Orvane::Commerce {

// A small labelled tag on a store item.
class StoreItemBadge : public Platform::Component {
public:
    // These paths are both the keys the templates are registered under and the values in the
    // default badge settings, so the two stay in step when one changes.
    static constexpr std::string_view CommonTemplatePath = "Store/Badges/CommonBadge";
    static constexpr std::string_view SaleTemplatePath = "Store/Badges/SaleBadge";
    static constexpr std::string_view DiscountTemplatePath = "Store/Badges/DiscountBadge";

    // Colours are HTML colour strings such as "#FFD23F"; `locPairs` holds the values offered to
    // the localized text.
    void Init(const std::string& localizationKey, const std::string& labelColor, const std::string& backgroundColor,
              const std::vector<Localization::LocPair>& locPairs);

    void SetElements(Platform::Image* badgeImage, Localization::TextLocalizer* label, Platform::Text* labelText)
    {
        _badgeImage = badgeImage;
        _label = label;
        _labelText = labelText;
    }
    Platform::Image* BadgeImage() const { return _badgeImage; }
    Platform::Text* LabelText() const { return _labelText; }

    static void RegisterTemplates(Platform::TemplateRegistry& templates);

private:
    // Not owned, and null until SetElements is called; Init passes over a null part.
    Platform::Image* _badgeImage = nullptr;
    Localization::TextLocalizer* _label = nullptr;
    Platform::Text* _labelText = nullptr;
};

} // namespace Orvane::Commerce
