/*
 * Builds the cover preview popup from code and fills its carousel with panels for the addresses
 * that are not empty. RegisterTemplates has to run first, as it registers one builder for the
 * screen and one for a panel. Inject then keeps the container, and Setup uses it to instantiate
 * the panels under the carousel before it centres the chosen one. Without a carousel or a
 * registered panel template, Setup does nothing.
 */
#include "src/series/page/ComicPreviewScreen.h"

#include "platform/di/Container.h"
#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "src/series/page/ComicPreviewEpisodeInfiniteCarouselPanel.h"
#include "src/ui/LoadableImage.h"
#include "src/ui/carousel/InfiniteCarousel.h"
#include "src/ui/helpers/AppIcons.h"

namespace Orvane::Series {

namespace {

// The width goes to both the panel template and the carousel, and the height to both the panel and
// the strip, so a change here keeps the two sides in step.
constexpr float PreviewPanelWidth = 860;
constexpr float PreviewPanelHeight = 1290;
constexpr float PreviewPanelSpacing = 40;

void BuildPanel(Platform::Node& root)
{
    root.SetName("ComicPreviewEpisodePanel");
    Platform::RectTransform& rect = root.Transform();
    rect.SetAnchorMin({0.5f, 0.5f});
    rect.SetAnchorMax({0.5f, 0.5f});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta({PreviewPanelWidth, PreviewPanelHeight});
    auto& group = root.AddComponent<Platform::CanvasGroup>();
    auto& frame = root.AddComponent<Platform::Image>();
    frame.SetColor(Platform::Color(0.2f, 0.2f, 0.24f, 1));
    // The panel's images let touches through, so that swipes reach the strip's own image behind
    // them.
    frame.SetRaycastTarget(false);
    root.AddComponent<Platform::Mask>().SetShowMaskGraphic(true);
    Platform::Node& picture = root.CreateChild("Picture");
    picture.Transform().FillParent();
    auto& image = picture.AddComponent<Platform::Image>();
    // Fully transparent at first, so the grey frame shows until the cover comes in.
    image.SetColor(Platform::Color(1, 1, 1, 0));
    image.SetRaycastTarget(false);
    auto& cover = picture.AddComponent<UI::LoadableImage>();
    cover.SetImage(&image);
    cover.SetChangeAlphaAfterLoad(true);
    cover.SetFade(1.0f, 0.2f);
    cover.SetIsSetNativeSize(false);
    auto& panel = root.AddComponent<ComicPreviewEpisodeInfiniteCarouselPanel>();
    panel.SetParts({&cover, &group, ComicPreviewEpisodeInfiniteCarouselPanel::DefaultMinAlpha});
}

void BuildScreen(Platform::Node& root)
{
    root.SetName(std::string(ComicPreviewScreen::ScreenType));
    root.Transform().FillParent();
    root.AddComponent<Platform::CanvasGroup>();
    auto& screen = root.AddComponent<ComicPreviewScreen>();
    Platform::Node& background = root.CreateChild("Background");
    background.Transform().FillParent();
    background.AddComponent<Platform::Image>().SetColor(Platform::Color(0.04f, 0.04f, 0.06f, 0.92f));
    screen.SetPopupBackground(&background.AddComponent<Platform::CanvasGroup>());

    Platform::Node& strip = root.CreateChild("Carousel");
    // Stretched over the parent's width, so the 0 in the size means no extra width; vertically the
    // anchors coincide and the size is the full height.
    Platform::RectTransform& stripRect = strip.Transform();
    stripRect.SetAnchorMin({0, 0.5f});
    stripRect.SetAnchorMax({1, 0.5f});
    stripRect.SetPivot({0.5f, 0.5f});
    stripRect.SetSizeDelta({0, PreviewPanelHeight});
    // Takes the swipes across the whole strip.
    strip.AddComponent<Platform::Image>().SetColor(Platform::Color(0, 0, 0, 0));
    auto& carousel = strip.AddComponent<UI::InfiniteCarousel>();
    carousel.SetPanelWidth(PreviewPanelWidth);
    carousel.SetHorizontalSpacing(PreviewPanelSpacing);

    Platform::Node& close = root.CreateChild("Close");
    Platform::RectTransform& closeRect = close.Transform();
    // Anchors and pivot share the top right corner, so the negative offsets below move the button
    // inward.
    closeRect.SetAnchorMin({1, 1});
    closeRect.SetAnchorMax({1, 1});
    closeRect.SetPivot({1, 1});
    closeRect.SetSizeDelta({132, 132});
    closeRect.SetAnchoredPosition({-24, -48});
    UI::AppIcons::SetIcon(close.AddComponent<Platform::Image>(), UI::AppIcons::Close, Platform::Color::White());
    screen.SetCloseButton(&close.AddComponent<Platform::Button>());

    ComicPreviewScreen::Parts parts;
    parts.carousel = &carousel;
    screen.SetParts(std::move(parts));
}

} // namespace

void ComicPreviewScreen::Inject(Platform::Container& container)
{
    PopupScreen::Inject(container);
    // Setup passes this on when it instantiates the panels, so Inject has to come first.
    _instantiator = &container;
}

void ComicPreviewScreen::Setup(const std::vector<std::string>& urls, int selectedIndex)
{
    if (!_parts.carousel)
        return;
    Platform::TemplateRegistry& templates = Platform::TemplateRegistry::Shared();
    if (!templates.Contains(_parts.panelTemplate))
        return;
    int selectedPanel = 0;
    for (std::size_t i = 0; i < urls.size(); ++i) {
        if (urls[i].empty())
            continue;
        auto* panel = templates.Instantiate<ComicPreviewEpisodeInfiniteCarouselPanel>(
            _parts.panelTemplate, &_parts.carousel->GetNode(), true, _instantiator);
        if (!panel)
            continue;
        // The panel's index is the count before it is added, not i, because skipped addresses
        // leave no panel. In an empty carousel, with "a", "", "c" and selectedIndex 2, the third
        // address becomes panel 1. If the selected address is itself skipped, panel 0 is chosen.
        if (static_cast<int>(i) == selectedIndex)
            selectedPanel = _parts.carousel->PanelsCount();
        if (panel->LoadableImage())
            panel->LoadableImage()->SetupIcon(urls[i]);
        _parts.carousel->Add(*panel);
    }
    if (_parts.carousel->PanelsCount() == 0)
        return;
    _parts.carousel->SetSelectedPanelIndex(selectedPanel);
    // Brings the selected cover to the centre at once instead of sliding there as the popup opens.
    _parts.carousel->CompleteAnimationInstantly();
}

void ComicPreviewScreen::RegisterTemplates(Platform::TemplateRegistry& templates)
{
    templates.Register("Screens/" + std::string(ScreenType), BuildScreen);
    templates.Register(std::string(PanelTemplate), BuildPanel);
}

} // namespace Orvane::Series
