/*
 * Builds the node trees for the all-episodes screens and drawers in code and registers them as
 * templates. Register ties each screen type to a builder and a card template; when a template is
 * instantiated, the builder creates the nodes, collects the controls in a Parts value and hands
 * that to the screen component at the end. Screens and drawers share the list, the pass banner
 * above it and the list settings. They differ in their frame: a top bar for screens, a sliding
 * panel with drag handle and episode counter for drawers.
 */
#include "src/series/episodes/ComicEpisodesTemplates.h"

#include <string>

#include "platform/runtime/Loop.h"
#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RecyclingScroller.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "src/core/localization/TextLocalizer.h"
#include "src/screens/BottomDrawerScreenAnimations.h"
#include "src/screens/DragHandle.h"
#include "src/series/cards/CardTemplates.h"
#include "src/series/episodes/AllEpisodesBottomDrawerScreen.h"
#include "src/series/episodes/ComicEpisodesScreens.h"
#include "src/series/page/ComicPageBannerPass.h"
#include "src/series/page/ComicPageBlockTemplates.h"
#include "src/ui/ScrollerDataViewsContainer.h"
#include "src/ui/ScrollerTopPaddingSetter.h"
#include "src/ui/helpers/AppIcons.h"
#include "src/ui/helpers/TemplateNodes.h"

namespace Orvane::Series {

namespace {

const Platform::Color ListFill{0.96f, 0.96f, 0.97f, 1.0f};
const Platform::Color BarFill{1.0f, 1.0f, 1.0f, 1.0f};
const Platform::Color EpisodesInk{0.13f, 0.13f, 0.16f, 1.0f};
const Platform::Color EpisodesMuted{0.42f, 0.42f, 0.48f, 1.0f};
const Platform::Color Shade{0.0f, 0.0f, 0.0f, 0.55f};
const Platform::Color Clear{0.0f, 0.0f, 0.0f, 0.0f};

constexpr float BarHeight = ComicEpisodesTemplates::TopBarHeight;
constexpr float DrawerHeight = 1380;
// Taken off the top of the panel, which leaves 1380 - 150 = 1230 for the list.
constexpr float DrawerHeaderHeight = 150;

// Both template names are copied into strings, so the settings do not depend on the view passed
// in. The row template named here is the one Register adds, and rows cannot be created in a
// registry that lacks it.
UI::ScrollerControllerSettings ListSettings(std::string_view cardTemplate)
{
    UI::ScrollerControllerSettings settings;
    settings.dataViewTemplate = std::string(cardTemplate);
    settings.containerTemplate = std::string(ComicEpisodesTemplates::CardsRowTemplate);
    settings.baseSize = {CardTemplates::EpisodeCardWidth, CardTemplates::EpisodeCardHeight};
    settings.spacing = 24;
    settings.containerPadding = {24, 24, 12, 12};
    settings.loadingPlaceholderRows = 4;
    return settings;
}

// A recycled vertical list filling `node`.
Platform::RecyclingScroller& List(Platform::Node& node)
{
    Platform::RectTransform& rect = node.Transform();
    node.AddComponent<Platform::RectMask2D>();
    node.AddComponent<Platform::Image>().SetColor(Clear); // takes the drags
    // Anchored to the full width of the list's top edge with its pivot there too, so the content
    // grows downwards. It starts with no height of its own.
    Platform::Node& content = node.CreateChild("Content");
    Platform::RectTransform& contentRect = content.Transform();
    contentRect.SetAnchorMin({0, 1});
    contentRect.SetAnchorMax({1, 1});
    contentRect.SetPivot({0.5f, 1});
    contentRect.SetSizeDelta({0, 0});
    auto& scroll = node.AddComponent<Platform::ScrollRect>();
    scroll.SetHorizontal(false);
    scroll.SetVertical(true);
    scroll.SetViewport(&rect);
    scroll.SetContent(&contentRect);
    auto& scroller = node.AddComponent<Platform::RecyclingScroller>();
    scroller.SetPadding({0, 0, 12, 24});
    return scroller;
}

// The band over the top of the list with the pass banner; it is as high as the banner when the
// banner shows, and the list starts below it.
UI::ScrollerTopPaddingSetter& ListHeader(Platform::Node& list, Platform::RecyclingScroller& scroller,
                                         ComicEpisodesScreenBase::Parts& parts)
{
    // Starts with zero height, so the list has no gap at its top until the banner has been set up.
    Platform::Node& header = UI::TopBandNode(list, "Header", 0, 0, 0, 0);
    ComicPageBannerPass& banner = ComicPageBlockTemplates::BuildBannerPass(header);
    // The function is stored in the screen's parts and called later, when the title and its access
    // are known. It holds weak references, and does nothing once the banner or the band has been
    // destroyed.
    parts.initPassBanner = [banner = banner.WeakAs<ComicPageBannerPass>(),
                            band = header.Transform().WeakAs<Platform::RectTransform>()](
                               int toonId, const std::shared_ptr<Protocol::ToonAccessData>& access) {
        ComicPageBannerPass* shown = banner.Get();
        Platform::RectTransform* rect = band.Get();
        if (shown == nullptr || rect == nullptr)
            return;
        // Has to run before the height is read, because the code below relies on whether the
        // banner is active after Init. A hidden banner gives a height of 0, which closes the gap
        // again.
        shown->Init(toonId, access);
        const float height = shown->GetNode().ActiveSelf() ? shown->GetNode().Transform().SizeDelta().y : 0.0f;
        rect->SetSizeDelta({rect->SizeDelta().x, height});
    };
    // Links the band to the scroller, so that a change in the band's height becomes top padding
    // and the first row is not covered by the banner.
    auto& padding = list.AddComponent<UI::ScrollerTopPaddingSetter>();
    padding.Setup(&header.Transform(), &scroller);
    return padding;
}

// The text is not set here: the localizer is given the key and the component to write to.
Platform::Text& Localized(Platform::Node& node, float size, Platform::Color color, const char* key,
                          Platform::HorizontalTextAlignment align)
{
    Platform::Text& text = UI::MiddleText(node, size, color, align);
    auto& localizer = node.AddComponent<Localization::TextLocalizer>();
    localizer.SetTextComponent(&text);
    localizer.SetLocalizationKey(key);
    return text;
}

Platform::Button& IconButton(Platform::Node& node, std::string_view icon)
{
    // Draws nothing, but gives the button a surface over the whole node, so a tap beside the
    // icon's strokes counts as well.
    node.AddComponent<Platform::Image>().SetColor(Clear);
    auto& button = node.AddComponent<Platform::Button>();
    UI::AppIcons::AddIcon(node, icon, EpisodesInk, 72, {0.5f, 0.5f}, {0, 0});
    return button;
}

// The screen component is added early but gets its parts last, when the nodes they point to exist.
// The pointers lead to components under the same root.
template <class TScreen>
void BuildScreen(Platform::Node& root, std::string_view cardTemplate)
{
    root.SetName(std::string(TScreen::ScreenType));
    root.Transform().FillParent();
    root.AddComponent<Platform::CanvasGroup>();
    root.AddComponent<Platform::Image>().SetColor(ListFill);
    auto& screen = root.AddComponent<TScreen>();

    Platform::Node& list = root.CreateChild("List");
    Platform::RectTransform& listRect = list.Transform();
    listRect.FillParent();
    // Lowers the top edge of the list by the height of the bar, so the two do not overlap.
    listRect.SetOffsetMax({0, -BarHeight});
    Platform::RecyclingScroller& scroller = List(list);
    // Declared before the header is built, because ListHeader already stores the banner function
    // in it; the other fields follow at the end.
    ComicEpisodesScreenBase::Parts parts;
    UI::ScrollerTopPaddingSetter& padding = ListHeader(list, scroller, parts);

    Platform::Node& bar = UI::TopBandNode(root, "TopBar", 0, 0, 0, BarHeight);
    bar.AddComponent<Platform::Image>().SetColor(BarFill);
    Platform::Node& back = UI::TopLeftNode(bar, "CloseButton", 24, 20, 120, 120);
    Platform::Button& close = IconButton(back, UI::AppIcons::Back);
    Platform::Node& title = UI::TopBandNode(bar, "Title", 170, 300, 0, BarHeight);
    Localized(title, 56, EpisodesInk, "episodes", Platform::HorizontalTextAlignment::Left);
    // The counter is looked up in the shared registry, whichever registry this screen was
    // registered in. The check is made each time a screen is built, and without that template the
    // bar simply has no counter.
    Platform::TemplateRegistry& templates = Platform::TemplateRegistry::Shared();
    // The counter template binds itself to coins.
    if (templates.Contains("UiElements/DefaultCurrencyCounter")) {
        // On a layout 1080 wide the counter starts at 816 and ends at 1056, which leaves a margin
        // of 24 on the right.
        Platform::Node& coins = UI::TopLeftNode(bar, "Coins", 1080 - 264, 32, 240, 96);
        templates.Instantiate("UiElements/DefaultCurrencyCounter", &coins);
    }

    parts.closeButton = &close;
    parts.scroller = &scroller;
    parts.topPaddingSetter = &padding;
    parts.scrollerSettings = ListSettings(cardTemplate);
    screen.SetParts(std::move(parts));
}

// Unlike a full screen, the root gets no fill of its own, so what lies below can be seen through
// the shade. The list is built as in BuildScreen, but inside the panel.
template <class TDrawer>
void BuildDrawer(Platform::Node& root, std::string_view cardTemplate)
{
    root.SetName(std::string(TDrawer::ScreenType));
    root.Transform().FillParent();
    root.AddComponent<Platform::CanvasGroup>();
    auto& drawer = root.AddComponent<TDrawer>();

    // The shade over the screen below; a tap on it closes the drawer.
    const UI::BottomDrawerNodes drawerNodes = UI::BottomDrawer(root, Shade, DrawerHeight, ListFill);
    Platform::Node& panel = drawerNodes.panel;

    Platform::Node& header = UI::TopBandNode(panel, "Header", 0, 0, 0, DrawerHeaderHeight);
    header.AddComponent<Platform::Image>().SetColor(BarFill);
    auto& handle = header.AddComponent<DragHandle>();
    // Centered on a width of 1080: 490 plus half of its 100 is 540.
    Platform::Node& grip = UI::TopLeftNode(header, "Grip", 490, 18, 100, 12);
    grip.AddComponent<Platform::Image>().SetColor(EpisodesMuted);
    Platform::Node& title = UI::TopBandNode(header, "Title", 48, 400, 30, 120);
    Localized(title, 52, EpisodesInk, "episodes", Platform::HorizontalTextAlignment::Left);
    Platform::Node& count = UI::TopBandNode(header, "EpisodesCount", 400, 180, 30, 120);
    Platform::Text& countText = UI::MiddleText(count, 44, EpisodesMuted, Platform::HorizontalTextAlignment::Right);
    // Starts at 924 and ends at 1044, 36 short of the right edge.
    Platform::Node& closeNode = UI::TopLeftNode(header, "CloseButton", 1080 - 156, 30, 120, 120);
    Platform::Button& close = IconButton(closeNode, UI::AppIcons::Close);

    Platform::Node& list = panel.CreateChild("List");
    Platform::RectTransform& listRect = list.Transform();
    listRect.FillParent();
    listRect.SetOffsetMax({0, -DrawerHeaderHeight});
    Platform::RecyclingScroller& scroller = List(list);
    ComicEpisodesScreenBase::Parts parts;
    UI::ScrollerTopPaddingSetter& padding = ListHeader(list, scroller, parts);

    auto& animations = root.AddComponent<BottomDrawerScreenAnimations>();
    // The animations need the shade and its button, the panel that moves and the handle that is
    // dragged, so they are set up after those nodes have been built.
    animations.SetParts(&drawerNodes.shadeButton, &panel.Transform(), &handle, &drawerNodes.shadeGroup);
    // The drag speed runs on the app's own clock, which the container does not hand out.
    if (const Platform::Loop* loop = Platform::Loop::Current())
        animations.SetClock(*loop);
    drawer.SetScreenAnimationsOverride(&animations);

    parts.closeButton = &close;
    parts.scroller = &scroller;
    parts.topPaddingSetter = &padding;
    parts.scrollerSettings = ListSettings(cardTemplate);
    drawer.SetParts(std::move(parts));
    // Only drawers have this text, so it is passed separately and not as one of the shared parts.
    drawer.SetEpisodesCountText(&countText);
}

// The builder keeps a view of the card template name, not a copy. The characters behind it must
// therefore live as long as the registry, as a constant does but a temporary string would not.
template <class TScreen>
void RegisterScreen(Platform::TemplateRegistry& templates, std::string_view cardTemplate)
{
    templates.Register("Screens/" + std::string(TScreen::ScreenType),
                       [cardTemplate](Platform::Node& root) { BuildScreen<TScreen>(root, cardTemplate); });
}

template <class TDrawer>
void RegisterDrawer(Platform::TemplateRegistry& templates, std::string_view cardTemplate)
{
    templates.Register("Screens/" + std::string(TDrawer::ScreenType),
                       [cardTemplate](Platform::Node& root) { BuildDrawer<TDrawer>(root, cardTemplate); });
}

} // namespace

// Has to be called for each registry that should be able to create these screens, since a
// registration reaches only the one passed in.
void ComicEpisodesTemplates::Register(Platform::TemplateRegistry& templates)
{
    // A row starts out as a bare container with no cards in it; its name is the one ListSettings
    // refers to.
    templates.Register(std::string(CardsRowTemplate),
                       [](Platform::Node& root) { root.AddComponent<UI::ScrollerDataViewsContainer>(); });
    RegisterScreen<ComicEpisodesScreen>(templates, CardTemplates::ItemCardEpisodeComic);
    RegisterScreen<ComicEpisodesNovelScreen>(templates, CardTemplates::ItemCardEpisodeNovel);
    // Shows use the comic card here and in their drawer, while novels and audio have cards of
    // their own.
    RegisterScreen<ComicEpisodesShowsScreen>(templates, CardTemplates::ItemCardEpisodeComic);
    RegisterScreen<ComicEpisodesAudioScreen>(templates, CardTemplates::ItemCardEpisodeAudio);
    RegisterDrawer<AllEpisodesBottomDrawerScreen>(templates, CardTemplates::ItemCardEpisodeComic);
    RegisterDrawer<AllEpisodesNovelsBottomDrawerScreen>(templates, CardTemplates::ItemCardEpisodeNovel);
    RegisterDrawer<AllEpisodesShowsBottomDrawerScreen>(templates, CardTemplates::ItemCardEpisodeComic);
    RegisterDrawer<AllEpisodesAudioBottomDrawerScreen>(templates, CardTemplates::ItemCardEpisodeAudio);
}

} // namespace Orvane::Series
