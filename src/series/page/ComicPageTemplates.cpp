/*
 * Builds the node trees of the four series pages in code and registers them as screen templates.
 * One Build function serves them all, with the page, episode list and views controller as type
 * parameters and the episode card as an argument. It adds the components to the root, fills a
 * scrolling body and then the two fixed bars, and gathers pointers to what it made in Parts
 * structs. Each component gets its struct once the nodes it names exist, and the page itself comes
 * last. Pieces from other modules are looked up by template path and left out when nothing is
 * registered there.
 */
#include "src/series/page/ComicPageTemplates.h"

#include <string>
#include <type_traits>

#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/FlowLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "src/core/localization/TextLocalizer.h"
#include "src/series/ILikesFavoritesToggle.h"
#include "src/series/cards/CardTemplates.h"
#include "src/series/likes/LikesFavoritesToggleBase.h"
#include "src/series/page/ComicPageBlockTemplates.h"
#include "src/series/page/ComicPageContinueReadingButton.h"
#include "src/series/page/ComicPageDiContainer.h"
#include "src/series/page/ComicPageEpisodesListViewBase.h"
#include "src/series/page/ComicPageScreenViewsController.h"
#include "src/series/page/ComicPageScreens.h"
#include "src/community/IBotPanelView.h"
#include "src/discovery/IYouMayAlsoLike.h"
#include "src/engagement/IShareButton.h"
#include "src/series/page/ComicPageUIControlContainer.h"
#include "src/series/page/ComicPageViewsController.h"
#include "src/ui/CustomScrollRect.h"
#include "src/ui/ScrollRectRefreshIndicator.h"
#include "src/ui/helpers/AppIcons.h"
#include "src/ui/helpers/TemplateNodes.h"

namespace Orvane::Series {

namespace {

// The community's strip, found by its template's path (the community sits above this module).
constexpr std::string_view BotPanelTemplatePath = "Community/BotPanel";
constexpr float BotPanelHeight = 480;

const Platform::Color PageFill{0.96f, 0.96f, 0.97f, 1.0f};
// The fourth channel is the alpha, so at 0.95 a little of what lies behind the bars shows through.
const Platform::Color BarFill{1.0f, 1.0f, 1.0f, 0.95f};
const Platform::Color PageInk{0.13f, 0.13f, 0.16f, 1.0f};
const Platform::Color PageMuted{0.42f, 0.42f, 0.48f, 1.0f};
const Platform::Color Accent{0.95f, 0.35f, 0.25f, 1.0f};
const Platform::Color AccentInk{1.0f, 1.0f, 1.0f, 1.0f};

// A box of the given size at a position from the parent's anchor.
Platform::Node& Box(Platform::Node& parent, const char* name, Platform::Vector2 anchor, Platform::Vector2 position,
                    Platform::Vector2 size)
{
    Platform::Node& node = parent.CreateChild(name);
    Platform::RectTransform& rect = node.Transform();
    // Equal minimum and maximum anchors pin the box to one point, which makes the size delta its
    // real size. The pivot is that same point, so the position is the distance between matching
    // edges: anchor {1, 0.5} with position {-24, 0} puts the right edge 24 inside the parent's
    // right edge, centred vertically.
    rect.SetAnchorMin(anchor);
    rect.SetAnchorMax(anchor);
    rect.SetPivot(anchor);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return node;
}

// A rounded-less flat button with a localized label.
Platform::Button& LabelButton(Platform::Node& node, const char* key, Platform::Color fill, Platform::Color ink,
                              float fontSize, Localization::TextLocalizer** localizer = nullptr)
{
    node.AddComponent<Platform::Image>().SetColor(fill);
    auto& button = node.AddComponent<Platform::Button>();
    Platform::Node& label = node.CreateChild("Label");
    label.Transform().FillParent();
    Platform::Text& text = UI::MiddleText(label, fontSize, ink, Platform::HorizontalTextAlignment::Center);
    auto& texts = label.AddComponent<Localization::TextLocalizer>();
    // The wording comes from the key through the localizer, so no literal text is set on the
    // label.
    texts.SetTextComponent(&text);
    texts.SetLocalizationKey(key);
    // For a caller that has to reach the label's localizer later, as the continue button does; the
    // others leave the argument out.
    if (localizer)
        *localizer = &texts;
    return button;
}

// TPage must offer ScreenType and SetParts, TListView must take the episode list's Parts, and
// TViews those of ComicPageViewsController. The order of the calls matters inside the content
// node, since its children are stacked in the order they are made.
template <class TPage, class TListView, class TViews>
void Build(Platform::Node& root, std::string_view cardTemplate)
{
    // The same ScreenType also forms the template's path in Register, so the node's name and the
    // path change together.
    root.SetName(std::string(TPage::ScreenType));
    root.Transform().FillParent();
    root.AddComponent<Platform::CanvasGroup>();
    root.AddComponent<Platform::Image>().SetColor(PageFill);
    // These four stand on the root from the start but get their parts further down, when the
    // children they point to have been made.
    auto& page = root.AddComponent<TPage>();
    auto& services = root.AddComponent<ComicPageDiContainer>();
    auto& controls = root.AddComponent<ComicPageUIControlContainer>();
    auto& views = root.AddComponent<TViews>();

    // The scrolling body: the view blocks and the episode row.
    Platform::Node& body = root.CreateChild("Body");
    Platform::RectTransform& bodyRect = body.Transform();
    bodyRect.FillParent();
    // The body fills what the bars leave: 220 off the bottom and 160 off the top, so a root 1920
    // high gives a body of 1540.
    bodyRect.SetOffsetMin({0, ComicPageTemplates::BottomBarHeight});
    bodyRect.SetOffsetMax({0, -ComicPageTemplates::TopBarHeight});
    body.AddComponent<Platform::Image>().SetColor(PageFill); // takes the drags
    Platform::Node& content = body.CreateChild("Content");
    Platform::RectTransform& contentRect = content.Transform();
    // Stretched over the body's width and hung from its top edge. With the pivot at the top, a
    // change of height moves the lower end and leaves the first block in place.
    contentRect.SetAnchorMin({0, 1});
    contentRect.SetAnchorMax({1, 1});
    contentRect.SetPivot({0, 1});
    contentRect.SetSizeDelta({0, 1560});
    // The blocks one under the other; a hidden block takes no room, the description grows.
    auto& column = UI::FittedColumn(content);
    column.SetPadding({0, 0, 24, 48});
    column.SetSpacing(24);
    auto& scroll = body.AddComponent<UI::CustomScrollRect>();
    scroll.SetContent(&contentRect);
    scroll.SetViewport(&bodyRect);
    scroll.SetHorizontal(false);

    // A child of the body and not of the content, so it takes no place in the column and does not
    // scroll away with the blocks. It hangs centred, 24 below the body's top edge.
    Platform::Node& spinner = Box(body, "RefreshIndicator", {0.5f, 1}, {0, -24}, {72, 72});
    Platform::Image& spinnerImage =
        UI::AppIcons::SetIcon(spinner.AddComponent<Platform::Image>(), UI::AppIcons::Unfold, PageMuted);
    // Shown only while the page is pulled down.
    spinnerImage.SetAlpha(0.0f);
    auto& refresh = body.AddComponent<UI::ScrollRectRefreshIndicator>();
    refresh.Setup(&scroll, &spinnerImage);

    ComicPageViewsController::Parts viewParts;
    // Each build call appends its block to the content, so the order here is the order on the
    // page: card, description, banner, then the comic page's previews, and the episodes after
    // them.
    viewParts.cardBlockView = &ComicPageBlockTemplates::BuildCardBlock(content);
    viewParts.descriptionView = &ComicPageBlockTemplates::BuildDescription(content);
    ComicPageBannerPass& banner = ComicPageBlockTemplates::BuildBannerPass(content);
    // A compile-time choice: for the other controller this branch is dropped, so
    // SetPreviewEpisodesView need exist only on ComicPageScreenViewsController. A plain if would
    // demand it of both.
    if constexpr (std::is_same_v<TViews, ComicPageScreenViewsController>)
        views.SetPreviewEpisodesView(&ComicPageBlockTemplates::BuildPreviewEpisodes(content));

    Platform::Node& list = content.CreateChild("Episodes");
    // The height is the sum of the parts below: cards from 0 to 470, a gap of 30, and the see-all
    // button from 500 to 600. A change to one of these numbers has to be carried over to the
    // others.
    list.AddComponent<Platform::LayoutElement>().SetPreferredHeight(600);
    auto& listView = list.AddComponent<TListView>();
    Platform::Node& cards = UI::TopBandNode(list, "Cards", 24, 24, 0, 470);
    auto& flow = cards.AddComponent<Platform::FlowLayoutGroup>();
    flow.SetSpacing({24, 24});
    Platform::Node& seeAll = UI::TopBandNode(list, "SeeAll", 24, 24, 500, 100);
    Platform::Button& seeAllButton = LabelButton(seeAll, "see_all_btn", BarFill, PageInk, 42);
    ComicPageEpisodesListViewBase::Parts listParts;
    listParts.seeAllButton = &seeAllButton;
    // The banner stands in the column as a block of its own, but it is the episode list that
    // receives it, not the views controller.
    listParts.bannerPass = &banner;
    listParts.container = &flow;
    listParts.cardEpisodeTemplate = std::string(cardTemplate);
    listView.SetParts(std::move(listParts));

    viewParts.tryOtherFormatsView = &ComicPageBlockTemplates::BuildTryOtherFormats(content);
    // The community's bots of the title's story group, under the episodes; it hides itself
    // when the group has none.
    if (Platform::TemplateRegistry::Shared().Contains(BotPanelTemplatePath)) {
        Platform::Node& bots = Platform::TemplateRegistry::Shared().Instantiate(BotPanelTemplatePath, &content);
        // The column lays its children out by preferred height, so a strip brought in from another
        // module is given one here.
        bots.AddComponent<Platform::LayoutElement>().SetPreferredHeight(BotPanelHeight);
        viewParts.botPanelView = bots.GetComponent<Community::IBotPanelView>();
    }
    // Similar titles close the page.
    Discovery::IYouMayAlsoLike* youMayAlsoLike = nullptr;
    // This strip goes to the control container and not to the views controller. Without the
    // template the pointer stays null, which SetToon there checks for.
    if (Platform::TemplateRegistry::Shared().Contains(Discovery::IYouMayAlsoLike::TemplatePath)) {
        Platform::Node& strip =
            Platform::TemplateRegistry::Shared().Instantiate(Discovery::IYouMayAlsoLike::TemplatePath, &content);
        strip.AddComponent<Platform::LayoutElement>().SetPreferredHeight(Discovery::IYouMayAlsoLike::TemplateHeight);
        youMayAlsoLike = strip.GetComponent<Discovery::IYouMayAlsoLike>();
    }
    viewParts.episodesListView = &listView;
    // Handed over only now, because the parts were collected block by block down the whole body.
    views.SetParts(viewParts);

    // The top bar: back, unlock-all, coins, like and favourite.
    Platform::Node& bar = UI::TopBandNode(root, "TopBar", 0, 0, 0, ComicPageTemplates::TopBarHeight);
    bar.AddComponent<Platform::Image>().SetColor(BarFill);
    Platform::Node& back = Box(bar, "BackButton", {0, 0.5f}, {24, 0}, {120, 120});
    // Fully transparent: the button covers 120 by 120 while only the 72 icon in its middle is
    // seen.
    back.AddComponent<Platform::Image>().SetColor({0, 0, 0, 0});
    auto& backButton = back.AddComponent<Platform::Button>();
    UI::AppIcons::AddIcon(back, UI::AppIcons::Back, PageInk, 72, {0.5f, 0.5f}, {0, 0});
    Platform::Node& unlockAll = Box(bar, "UnlockAllButton", {0.5f, 0.5f}, {-60, 0}, {300, 96});
    Platform::Button& unlockAllButton = LabelButton(unlockAll, "unlock_all_btn", Accent, AccentInk, 36);
    Platform::Node& coins = Box(bar, "Coins", {1, 0.5f}, {-24, 0}, {240, 96});
    Platform::TemplateRegistry& templates = Platform::TemplateRegistry::Shared();
    // Measured from the bar's right edge, the coins cover 24 to 264 and the share slot 335 to 445,
    // which leaves 71 between them.
    Platform::Node& shareSlot = Box(bar, "Share", {1, 0.5f}, {-335, 0}, {110, 112});
    // Stays null when no share template is registered; the control container then asks the DI
    // container for a share button in its Inject.
    Analytics::IShareButton* shareButton = nullptr;
    if (templates.Contains(Analytics::IShareButton::ShareButtonTemplate))
        shareButton = templates.Instantiate(Analytics::IShareButton::ShareButtonTemplate, &shareSlot)
                          .GetComponent<Analytics::IShareButton>();
    // The coin counter template binds itself to coins.
    if (templates.Contains("UiElements/DefaultCurrencyCounter"))
        templates.Instantiate("UiElements/DefaultCurrencyCounter", &coins);

    // The bottom bar: the like and favourite toggles and the continue button.
    Platform::Node& bottom = root.CreateChild("BottomButtons");
    Platform::RectTransform& bottomRect = bottom.Transform();
    // Stretched along the bottom edge, so a width delta of 0 means the full width. The height is
    // the same constant that lifts the body's lower edge, which keeps the bar from covering the
    // content.
    bottomRect.SetAnchorMin({0, 0});
    bottomRect.SetAnchorMax({1, 0});
    bottomRect.SetPivot({0.5f, 0});
    bottomRect.SetSizeDelta({0, ComicPageTemplates::BottomBarHeight});
    bottom.AddComponent<Platform::Image>().SetColor(BarFill);
    // The group sits on the bar itself, so FadeBottomButtons fades the background together with
    // the toggles and the continue button.
    auto& bottomGroup = bottom.AddComponent<Platform::CanvasGroup>();
    LikesFavoritesToggleBase* likes = nullptr;
    LikesFavoritesToggleBase* favorites = nullptr;
    // The like slot covers 24 to 224 from the left and the favourite slot 240 to 440. The continue
    // button takes 584 from the right, its margin of 24 included, so the bar needs a width of at
    // least 1024 to keep them apart.
    Platform::Node& likeSlot = Box(bottom, "Like", {0, 0.5f}, {24, 0}, {200, 112});
    Platform::Node& favoriteSlot = Box(bottom, "Favorite", {0, 0.5f}, {240, 0}, {200, 112});
    if (templates.Contains(ILikesFavoritesToggle::LikesToggleTemplate))
        likes = templates.Instantiate<LikesFavoritesToggleBase>(ILikesFavoritesToggle::LikesToggleTemplate, &likeSlot);
    if (templates.Contains(ILikesFavoritesToggle::FavoritesToggleTemplate))
        favorites = templates.Instantiate<LikesFavoritesToggleBase>(ILikesFavoritesToggle::FavoritesToggleTemplate,
                                                                    &favoriteSlot);
    Platform::Node& continueNode = Box(bottom, "ContinueButton", {1, 0.5f}, {-24, 0}, {560, 140});
    Localization::TextLocalizer* continueLabel = nullptr;
    Platform::Button& continueButton =
        LabelButton(continueNode, "start_reading_btn", Accent, AccentInk, 46, &continueLabel);
    // Not before every episode has been listed.
    continueButton.SetInteractable(false);
    auto& continueReading = continueNode.AddComponent<ComicPageContinueReadingButton>();
    continueReading.SetParts({&continueButton, continueLabel});

    ComicPageUIControlContainer::Parts controlParts;
    controlParts.bottomButtonsGroup = &bottomGroup;
    controlParts.backButton = &backButton;
    controlParts.unlockAllButton = &unlockAllButton;
    controlParts.likesToggle = likes;
    controlParts.favoritesToggle = favorites;
    controlParts.shareButton = shareButton;
    controlParts.youMayAlsoLike = youMayAlsoLike;
    controls.SetParts(controlParts);

    // The page comes last, since its parts are the components wired above. All of them live in
    // this same node tree, so plain pointers are enough.
    ComicPageBase::Parts pageParts;
    pageParts.uiControlContainer = &controls;
    pageParts.viewsController = &views;
    pageParts.pageDiContainer = &services;
    pageParts.continueReadingButton = &continueReading;
    pageParts.scrollRect = &scroll;
    pageParts.refreshIndicator = &refresh;
    page.SetParts(pageParts);
}

} // namespace

// Registering builds no page: each lambda runs Build when its template is made, on the root node
// it is given. The lambdas capture nothing, so they depend on no object's lifetime.
void ComicPageTemplates::Register(Platform::TemplateRegistry& templates)
{
    ComicPageBlockTemplates::Register(templates);
    // The one page built with ComicPageScreenViewsController, and so the one with the preview
    // episodes block.
    templates.Register("Screens/" + std::string(ComicPageScreen::ScreenType), [](Platform::Node& root) {
        Build<ComicPageScreen, ComicPageEpisodesListView, ComicPageScreenViewsController>(
            root, CardTemplates::ItemCardEpisodeComic);
    });
    templates.Register("Screens/" + std::string(ComicPageNovelScreen::ScreenType), [](Platform::Node& root) {
        Build<ComicPageNovelScreen, ComicPageNovelEpisodesListView, ComicPageViewsController>(
            root, CardTemplates::ItemCardEpisodeNovel);
    });
    // Shows have their own page and list types but share the comic episode card.
    templates.Register("Screens/" + std::string(ComicPageShowsScreen::ScreenType), [](Platform::Node& root) {
        Build<ComicPageShowsScreen, ComicPageShowsEpisodesListView, ComicPageViewsController>(
            root, CardTemplates::ItemCardEpisodeComic);
    });
    templates.Register("Screens/" + std::string(ComicPageAudioScreen::ScreenType), [](Platform::Node& root) {
        Build<ComicPageAudioScreen, ComicPageAudioEpisodesListView, ComicPageViewsController>(
            root, CardTemplates::ItemCardEpisodeAudio);
    });
}

} // namespace Orvane::Series
