/*
 * Builds the node trees for the onboarding screen, its title card and the card's tag chip in code,
 * and registers the builders under their template names. Each builder creates nodes and layouts
 * first and then hands pointers to them to the component that drives them. The templates refer to
 * one another by name: the screen is given the card's name and the card the chip's, so the names
 * have to be registered wherever those components look them up. Sizes shared between builders come
 * from OnboardingTemplates.
 */
#include "src/discovery/onboarding/OnboardingTemplates.h"

#include <string>

#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "src/core/localization/TextLocalizer.h"
#include "src/discovery/onboarding/OnboardingCoversSettings.h"
#include "src/discovery/onboarding/OnboardingScreen.h"
#include "src/discovery/onboarding/OnboardingTagView.h"
#include "src/discovery/onboarding/OnboardingToonCard.h"
#include "src/ui/helpers/TemplateNodes.h"

namespace Orvane::Onboarding {

namespace {

using T = OnboardingTemplates;

const Platform::Color Page{0.09f, 0.08f, 0.14f, 1};
const Platform::Color CardFill{0.17f, 0.15f, 0.25f, 1};
const Platform::Color ChipFill{0.27f, 0.24f, 0.38f, 1};
const Platform::Color Light{1, 1, 1, 1};
const Platform::Color Soft{0.78f, 0.76f, 0.86f, 1};
constexpr float Margin = 32;
constexpr float CoverWidth = 280;
// The text column starts at 280 + 36 = 316. With a tags row of 680 it ends at 996, inside the
// card's width of 1016.
constexpr float InfoLeft = CoverWidth + 36;

void BuildTagView(Platform::Node& root)
{
    root.SetName("OnboardingTagView");
    // The width starts at zero because the layout determines it from the text and padding; the
    // height matches the tags row.
    root.Transform().SetSizeDelta({0, 56});
    root.AddComponent<Platform::Image>().SetColor(ChipFill);
    auto& layout = root.AddComponent<Platform::HorizontalLayoutGroup>();
    // OnboardingTagView::GetWidth adds this horizontal padding to the text's width, so it reads
    // the same layout that shapes the chip.
    layout.SetPadding({20, 20, 6, 6});
    layout.SetChildControlWidth(true);
    layout.SetChildControlHeight(true);
    layout.SetChildForceExpandWidth(false);
    Platform::Text& text = UI::MiddleText(root.CreateChild("Text"), 28, Light);
    root.AddComponent<OnboardingTagView>().SetParts(&text, &layout);
}

void BuildToonCard(Platform::Node& root)
{
    root.SetName("OnboardingToonCard");
    root.Transform().SetAnchorMin({0.5f, 1});
    root.Transform().SetAnchorMax({0.5f, 1});
    root.Transform().SetPivot({0.5f, 1});
    root.Transform().SetSizeDelta({T::CardWidth, T::CardHeight});
    root.AddComponent<Platform::Image>().SetColor(CardFill);
    OnboardingToonCard::Parts parts;
    parts.button = &root.AddComponent<Platform::Button>();
    Platform::Node& cover = UI::TopLeftNode(root, "Cover", 0, 0, CoverWidth, T::CardHeight);
    parts.cover = &cover.AddComponent<Platform::Image>();
    // This fill stays visible for a title without a cover; OnboardingToonCard::Setup changes it to
    // white once there is a sprite.
    parts.cover->SetColor(ChipFill);
    // The cover lies over the card's button and must not take the presses meant for it.
    parts.cover->SetRaycastTarget(false);
    Platform::Node& genre = UI::TopBandNode(root, "Genre", InfoLeft, Margin, 48, 64);
    parts.genreLocalizer = &UI::MiddleLabel(genre, 44, Light);
    parts.genreText = genre.GetComponent<Platform::Text>();
    Platform::Node& tags = UI::TopLeftNode(root, "Tags", InfoLeft, 140, T::TagsRowWidth, 56);
    auto& row = tags.AddComponent<Platform::HorizontalLayoutGroup>();
    // The card reads this spacing back when it works out how many chips fit.
    row.SetSpacing(12);
    // The chips' own layouts give their widths.
    row.SetChildControlWidth(true);
    row.SetChildControlHeight(true);
    row.SetChildForceExpandWidth(false);
    row.SetChildForceExpandHeight(true);
    parts.tagsContainer = &tags.Transform();
    parts.tagsContainerLayoutGroup = &row;
    parts.tagViewTemplate = std::string(T::TagView);
    parts.coversSettings = OnboardingCoversSettings::Shipped();
    // The line starts at 380 - 96 = 284 and is 64 high, so it ends at 348, above the card's lower
    // edge.
    Platform::Node& start = UI::TopBandNode(root, "Start", InfoLeft, Margin, T::CardHeight - 96, 64);
    UI::MiddleLabel(start, 34, Soft).SetLocalizationKey("onboarding_start_reading");
    root.AddComponent<OnboardingToonCard>().SetParts(std::move(parts));
}

void BuildScreen(Platform::Node& root)
{
    root.SetName(std::string(OnboardingScreen::ScreenType));
    root.Transform().FillParent();
    root.AddComponent<Platform::Image>().SetColor(Page);
    root.AddComponent<Platform::CanvasGroup>();
    UI::MiddleLabel(UI::TopBandNode(root, "Title", Margin, Margin, 64, 80), 60, Light)
        .SetLocalizationKey("onboarding_title");
    UI::MiddleLabel(UI::TopBandNode(root, "Subtitle", Margin, Margin, 148, 56), 34, Soft)
        .SetLocalizationKey("onboarding_subtitle");
    // Leaves room for four cards, each with its gap: 4 * (380 + 24) = 1616.
    Platform::Node& toons = UI::TopBandNode(root, "Toons", 0, 0, 236, 4 * (T::CardHeight + 24));
    auto& column = toons.AddComponent<Platform::VerticalLayoutGroup>();
    column.SetSpacing(24);
    column.SetChildAlignment(Platform::TextAnchor::UpperCenter);
    // The column only positions the cards. Their size comes from BuildToonCard, so the layout must
    // neither control nor stretch it.
    column.SetChildControlWidth(false);
    column.SetChildControlHeight(false);
    column.SetChildForceExpandWidth(false);
    column.SetChildForceExpandHeight(false);
    root.AddComponent<OnboardingScreen>().SetParts(&toons, std::string(T::ToonCard));
}

} // namespace

// Call this for each registry that will create these templates. The screen is registered under its
// own TemplatePath, the other two under the names declared here.
void OnboardingTemplates::Register(Platform::TemplateRegistry& templates)
{
    templates.Register(std::string(OnboardingScreen::TemplatePath), BuildScreen);
    templates.Register(std::string(ToonCard), BuildToonCard);
    templates.Register(std::string(TagView), BuildTagView);
}

} // namespace Orvane::Onboarding
