/*
 * Builds the coloured badges of the cards and registers each under its template name. Badges with
 * fixed text come from Badge, which adds a localizer with a key; the time badges come from
 * BuildCountdown, which hands the text to a TimeLeftLabel instead. Both start from BadgeBody and
 * so share height, font size and ink. Asset then maps label names to these template names.
 */
#include "src/series/labels/CardLabelTemplates.h"

#include <string>

#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Text.h"
#include "src/core/localization/TextLocalizer.h"
#include "src/series/labels/LabelTemplates.h"
#include "src/series/labels/TimeLeftLabel.h"
#include "src/series/labels/ToonLabels.h"
#include "src/ui/helpers/TemplateNodes.h"

namespace Orvane::Series {

namespace {

const Platform::Color BadgeInk{1, 1, 1, 1};

// Puts the fill on the root and the text on a child, and returns the still empty text so that the
// caller can decide what fills it.
Platform::Text& BadgeBody(Platform::Node& root, const char* name, Platform::Color fill, float width)
{
    root.SetName(name);
    root.Transform().SetSizeDelta({width, CardLabelTemplates::Height});
    root.AddComponent<Platform::Image>().SetColor(fill);
    auto& layout = root.AddComponent<Platform::LayoutElement>();
    // The width is given twice: the rect size counts under a layout group that doesn't control its
    // children, such as StripNode's, and the preferred size under one that does.
    layout.SetPreferredWidth(width);
    layout.SetPreferredHeight(CardLabelTemplates::Height);
    Platform::Node& textNode = root.CreateChild("Text");
    textNode.Transform().FillParent();
    auto& text = textNode.AddComponent<Platform::Text>();
    text.SetFontSize(28);
    text.SetColor(BadgeInk);
    text.SetAlignment(Platform::HorizontalTextAlignment::Center, Platform::VerticalTextAlignment::Middle);
    // Keeps the text out of hit testing, so it doesn't catch taps itself.
    text.SetRaycastTarget(false);
    return text;
}

Platform::TemplateRegistry::Builder Badge(const char* name, Platform::Color fill, float width, const char* key)
{
    // The builder runs after Badge has returned, hence the captures by value. For name and key
    // only the pointers are copied, so callers must pass strings that outlive the registration, as
    // literals do.
    return [name, fill, width, key](Platform::Node& root) {
        Platform::Text& text = BadgeBody(root, name, fill, width);
        auto& localizer = text.GetNode().AddComponent<Localization::TextLocalizer>();
        localizer.SetTextComponent(&text);
        localizer.SetLocalizationKey(key);
    };
}

} // namespace

Platform::Node& CardLabelTemplates::StripNode(Platform::Node& parent, float left, float top)
{
    Platform::Node& strip = UI::TopLeftNode(parent, "Labels", left, top, 400, Height);
    auto& layout = strip.AddComponent<Platform::HorizontalLayoutGroup>();
    layout.SetSpacing(8);
    // Badges keep their own widths and are only lined up: a premium and a new badge take 170 + 8 +
    // 110 = 288 of the strip's 400 units.
    layout.SetChildControlWidth(false);
    layout.SetChildControlHeight(false);
    layout.SetChildForceExpandWidth(false);
    layout.SetChildForceExpandHeight(false);
    return strip;
}

TimeLeftLabel& CardLabelTemplates::BuildCountdown(Platform::Node& root, float width)
{
    Platform::Text& text = BadgeBody(root, "Limited", Platform::Color(0.93f, 0.45f, 0.16f, 1), width);
    // No localizer here, because the label is given the text field to work with.
    auto& label = root.AddComponent<TimeLeftLabel>();
    label.SetTextField(&text);
    return label;
}

void CardLabelTemplates::Register(Platform::TemplateRegistry& templates)
{
    templates.Register(std::string(Premium),
                       Badge("Premium", Platform::Color(0.85f, 0.62f, 0.1f, 1), 170, "label_premium"));
    templates.Register(std::string(New), Badge("New", Platform::Color(0.18f, 0.65f, 0.35f, 1), 110, "label_new"));
    templates.Register(std::string(Up), Badge("Up", Platform::Color(0.2f, 0.45f, 0.9f, 1), 170, "label_up"));
    templates.Register(std::string(DailyPass),
                       Badge("DailyPass", Platform::Color(0.5f, 0.3f, 0.85f, 1), 210, "tag_daily_pass"));
    templates.Register(std::string(AdPass), Badge("AdPass", Platform::Color(0.1f, 0.6f, 0.65f, 1), 170, "tag_ad_pass"));
    // The two time badges differ only in width; the node is named "Limited" in both.
    templates.Register(std::string(Limited), [](Platform::Node& root) { BuildCountdown(root, 130); });
    templates.Register(std::string(TimeLeft), [](Platform::Node& root) { BuildCountdown(root, 150); });
}

std::shared_ptr<const LabelTemplates> CardLabelTemplates::Asset()
{
    using Entry = LabelTemplates::Entry;
    // Built on the first call and shared by all later ones; initialization of a local static is
    // thread-safe. The fixed-text labels go in the first list, the countdown label in the second.
    static const auto asset = std::make_shared<const LabelTemplates>(
        std::vector<Entry>{{std::string(ToonLabels::Premium), std::string(Premium)},
                           {std::string(ToonLabels::New), std::string(New)},
                           {std::string(ToonLabels::Up), std::string(Up)},
                           {std::string(ToonLabels::DailyPass), std::string(DailyPass)},
                           {std::string(ToonLabels::AdPass), std::string(AdPass)}},
        std::vector<Entry>{{std::string(ToonLabels::Limited), std::string(Limited)}});
    return asset;
}

} // namespace Orvane::Series
