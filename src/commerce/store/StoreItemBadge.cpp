/*
 * Builds the badge templates and gives a finished badge its text and colours. RegisterTemplates
 * ties each template path to a BuildBadge call, and the default settings point each badge type at
 * the same paths. Templates must be registered before a badge is made from them, and Init then
 * dresses the new instance.
 */
#include "src/commerce/store/StoreItemBadge.h"

#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "src/commerce/store/StoreBadgesTemplatesSettings.h"
#include "src/core/localization/TextLocalizer.h"
#include "src/core/util/CommonExtensions.h"
#include "src/ui/helpers/TemplateNodes.h"

namespace Orvane::Commerce {

void StoreItemBadge::Init(const std::string& localizationKey, const std::string& labelColor,
                          const std::string& backgroundColor, const std::vector<Localization::LocPair>& locPairs)
{
    if (_label != nullptr)
        _label->SetKeyAndAutoLocalize(localizationKey, locPairs);
    // The second argument is used when the string is not a colour: "violet-ish" gives white
    // lettering here, and a bad background below gives red, so a wrong setting still leaves a
    // readable badge.
    if (_labelText != nullptr)
        _labelText->SetColor(CommonExtensions::ParseHtmlColor(labelColor, Platform::Color(1, 1, 1, 1)));
    if (_badgeImage != nullptr)
        _badgeImage->SetColor(CommonExtensions::ParseHtmlColor(backgroundColor, Platform::Color(1, 0, 0, 1)));
}

namespace {

// The three badge forms differ in width and lettering only.
void BuildBadge(Platform::Node& root, const char* name, float width, float fontSize)
{
    root.SetName(name);
    root.Transform().SetSizeDelta({width, 64});
    auto& image = root.AddComponent<Platform::Image>();
    image.SetRaycastTarget(false);
    Platform::Node& label = root.CreateChild("Label");
    label.Transform().FillParent();
    auto& localizer =
        UI::MiddleLabel(label, fontSize, Platform::Color::White(), Platform::HorizontalTextAlignment::Center);
    // Init reaches the image and label only through these pointers; without this call it would
    // skip every part and leave the badge blank. The Text is read back from the label node because
    // MiddleLabel returns the localizer.
    root.AddComponent<StoreItemBadge>().SetElements(&image, &localizer, label.GetComponent<Platform::Text>());
}

} // namespace

void StoreItemBadge::RegisterTemplates(Platform::TemplateRegistry& templates)
{
    templates.Register(std::string(CommonTemplatePath),
                       [](Platform::Node& root) { BuildBadge(root, "CommonBadge", 220, 34); });
    templates.Register(std::string(SaleTemplatePath),
                       [](Platform::Node& root) { BuildBadge(root, "SaleBadge", 260, 34); });
    templates.Register(std::string(DiscountTemplatePath),
                       [](Platform::Node& root) { BuildBadge(root, "DiscountBadge", 180, 38); });
}

const StoreBadgesTemplatesSettings& StoreBadgesTemplatesSettings::Default()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference. A new badge type needs an entry here and a template registered under the same
    // path.
    static const StoreBadgesTemplatesSettings settings{
        {{Store::StoreBadgeType::Common, std::string(StoreItemBadge::CommonTemplatePath)},
         {Store::StoreBadgeType::Sale, std::string(StoreItemBadge::SaleTemplatePath)},
         {Store::StoreBadgeType::Discount, std::string(StoreItemBadge::DiscountTemplatePath)}}};
    return settings;
}

} // namespace Orvane::Commerce
