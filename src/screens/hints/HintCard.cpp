/*
 * Makes the template of a coach mark. Builder only stores the text key and the place; the nodes
 * are made later, when the returned function runs on a root. Build then puts a shade, a tap
 * catcher and a fade group on the root, a card with an accent strip and text under it, and last
 * the Hint that ties them together.
 */
#include "src/screens/hints/HintCard.h"

#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "src/core/localization/TextLocalizer.h"
#include "src/screens/hints/Hint.h"
#include "src/ui/helpers/PointerClickHelper.h"

#include <utility>

namespace Orvane {

namespace {

const Platform::Color Shade{0.0f, 0.0f, 0.0f, 0.55f};
const Platform::Color Card{1.0f, 1.0f, 1.0f, 1.0f};
const Platform::Color Ink{0.13f, 0.13f, 0.16f, 1.0f};
const Platform::Color Accent{0.36f, 0.27f, 0.93f, 1.0f};

constexpr float CardWidth = 840.0f;
constexpr float CardHeight = 300.0f;
constexpr float AccentHeight = 12.0f;

// The height as a fraction from the bottom edge: 0.78 and 0.22 lie equally far, 0.28, from the
// middle.
float AnchorY(HintCard::Place place)
{
    switch (place) {
    case HintCard::Place::Top:
        return 0.78f;
    case HintCard::Place::Bottom:
        return 0.22f;
    case HintCard::Place::Middle:
        break;
    }
    return 0.5f;
}

void Build(Platform::Node& root, const std::string& textKey, HintCard::Place place)
{
    root.SetName("Hint");
    root.Transform().FillParent();
    // The shade takes every tap on the screen while the hint is up.
    root.AddComponent<Platform::Image>().SetColor(Shade);
    // On the root, so the shade and the card fade as one.
    auto& group = root.AddComponent<Platform::CanvasGroup>();
    auto& click = root.AddComponent<UI::PointerClickHelper>();

    Platform::Node& card = root.CreateChild("Card");
    Platform::RectTransform& rect = card.Transform();
    const float y = AnchorY(place);
    rect.SetAnchorMin({0.5f, y});
    rect.SetAnchorMax({0.5f, y});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta({CardWidth, CardHeight});
    auto& cardImage = card.AddComponent<Platform::Image>();
    cardImage.SetColor(Card);
    // With raycasts off here and on the strip and the text, a tap on the card lands on the shade,
    // whose node has the click helper.
    cardImage.SetRaycastTarget(false);

    Platform::Node& accent = card.CreateChild("Accent");
    Platform::RectTransform& accentRect = accent.Transform();
    accentRect.SetAnchorMin({0, 1});
    accentRect.SetAnchorMax({1, 1});
    accentRect.SetPivot({0.5f, 1});
    accentRect.SetOffsetMin({0, -AccentHeight});
    accentRect.SetOffsetMax({0, 0});
    auto& accentImage = accent.AddComponent<Platform::Image>();
    accentImage.SetColor(Accent);
    accentImage.SetRaycastTarget(false);

    Platform::Node& label = card.CreateChild("Text");
    Platform::RectTransform& labelRect = label.Transform();
    labelRect.FillParent();
    labelRect.SetOffsetMin({60, 36});
    // The strip's height is taken off as well, so the text area is 840 - 120 = 720 wide and 300 -
    // 36 - 48 = 216 high.
    labelRect.SetOffsetMax({-60, -36 - AccentHeight});
    auto& text = label.AddComponent<Platform::Text>();
    text.SetFontSize(50);
    text.SetColor(Ink);
    text.SetAlignment(Platform::HorizontalTextAlignment::Center, Platform::VerticalTextAlignment::Middle);
    text.SetRaycastTarget(false);
    auto& localizer = label.AddComponent<Localization::TextLocalizer>();
    localizer.SetTextComponent(&text);
    localizer.SetLocalizationKey(textKey);

    // Hint::Awake reads the group and the click helper, so both must be set before the node wakes;
    // HintControllerBase keeps the node inactive while this runs.
    auto& hint = root.AddComponent<Hint>();
    hint.SetCanvasGroup(&group);
    hint.SetPointerClickHelper(&click);
    hint.SetFadeDuration(HintCard::FadeSeconds);
    hint.SetHintStaySeconds(HintCard::StaySeconds);
}

} // namespace

Platform::TemplateRegistry::Builder HintCard::Builder(std::string textKey, Place place)
{
    return [textKey = std::move(textKey), place](Platform::Node& root) { Build(root, textKey, place); };
}

} // namespace Orvane
