/*
 * Builds the reader screen's node tree in code: the backdrop, the recycling list, the title bar,
 * the controls, the bot strip and the layer for hints. The components are joined through setters
 * as they are added, so a part must exist before another can be given it. Order also decides which
 * component wakes first and which child lies on top. The installer gets its parts last, together
 * with the tree of providers that sets the order of the list's rows.
 */
#include "src/reader/screen/ReadPageScreenTemplate.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RecyclingScroller.h"
#include "platform/ui/Text.h"
#include "src/community/IBotPanelView.h"
#include "src/core/localization/TextLocalizer.h"
#include "src/reader/ReadPageLookAheadParamsApplier.h"
#include "src/reader/ReadPageTheme.h"
#include "src/reader/ReadPageViewModelConditions.h"
#include "src/reader/ReadPageViewModelProviderController.h"
#include "src/reader/ReadPageViewModelProviders.h"
#include "src/reader/cells/ReadPageCellTemplates.h"
#include "src/reader/cells/ReadPageCellViewFactory.h"
#include "src/reader/cells/ReadPageSliceLoadHandler.h"
#include "src/reader/controls/ReadPageHintController.h"
#include "src/reader/progress/ReadPageProgressParts.h"
#include "src/reader/screen/ReadPageScreen.h"
#include "src/reader/screen/ReadPageScreenControlsTemplate.h"
#include "src/reader/screen/ReadPageScreenInstaller.h"
#include "src/reader/screen/ReadPageScrollController.h"
#include "src/reader/screen/RectTransformSizeTracker.h"
#include "src/ui/CustomScrollRect.h"
#include "src/ui/helpers/AppIcons.h"
#include "src/ui/helpers/TemplateNodes.h"

namespace Orvane::Reader {

namespace {

using Type = ReadPageViewModelType;

// Rows outside the reader's theme show its default look, light ink over a clear row, so the
// page behind them is the default theme's backdrop, opaque.
Platform::Color Page()
{
    // Being in a function, the repository is made when a screen is built and not during static
    // initialisation, unlike the constants below.
    return ReadPageThemeRepository().DefaultTheme.backgroundColor.WithAlpha(1.0f);
}
// Slightly see-through, because the list fills the whole screen and its rows pass behind the bar.
const Platform::Color Bar{1.0f, 1.0f, 1.0f, 0.92f};
const Platform::Color Ink{0.13f, 0.13f, 0.16f, 1.0f};
const Platform::Color Muted{0.45f, 0.45f, 0.5f, 1.0f};

// A band of the title bar: left inset, right inset, top offset and height.
void Band(Platform::Node& node, float left, float right, float top, float height)
{
    // The anchors stretch the node along its parent's top edge, and y points up, so distances
    // downwards are negative. Band(node, 48, 168, 18, 72) sets the offsets (48, -90) and (-168,
    // -18): 48 in from the left, 168 in from the right, and from 18 to 90 below the top.
    Platform::RectTransform& rect = node.Transform();
    rect.SetAnchorMin({0, 1});
    rect.SetAnchorMax({1, 1});
    rect.SetPivot({0, 1});
    rect.SetOffsetMin({left, -top - height});
    rect.SetOffsetMax({-right, -top});
}

// The rows of the reader: the previous-episode button and the safe-area row on top, then per
// loaded episode its heading, content, end message and next-episode button, then the teasers:
// the next episode's card or else the next title, and the footer buttons.
ReadPageViewModelProviders ProviderTree()
{
    // Filled first and then moved into the episode provider below, since a vector of unique_ptr
    // cannot be copied. After that move it must not be used again.
    ReadPageViewModelProviders episode;
    episode.push_back(std::make_unique<ReadPageViewModelProvider>(Type::EpisodeTitle));
    episode.push_back(std::make_unique<ReadPageSliceViewModelProvider>());
    episode.push_back(std::make_unique<ReadPageParagraphViewModelProvider>());
    episode.push_back(std::make_unique<ReadPageViewModelProvider>(Type::EndMessage, true));
    episode.push_back(std::make_unique<ReadPageNextEpisodeButtonViewModelProvider>());
    ReadPageViewModelProviders top;
    top.push_back(std::make_unique<ReadPageViewModelConditionalProvider>(
        Type::PreviousEpisodeButton, std::make_unique<ReadPageViewModelPreviousEpisodeCondition>()));
    top.push_back(std::make_unique<ReadPageViewModelProvider>(Type::SafeAreaIndent));
    top.push_back(std::make_unique<ReadPageEpisodeViewModelProvider>(std::move(episode), true));
    // The next episode's card and the next title are separate rows, each with its own condition.
    // That one replaces the other rests on those conditions, not on this list.
    top.push_back(std::make_unique<ReadPageViewModelConditionalProvider>(
        Type::NextEpisode, std::make_unique<ReadPageViewModelNextEpisodeCondition>(), true));
    top.push_back(std::make_unique<ReadPageViewModelConditionalProvider>(
        Type::NextToon, std::make_unique<ReadPageViewModelNextToonCondition>(), true));
    top.push_back(std::make_unique<ReadPageViewModelProvider>(Type::FooterButtons));
    return top;
}

// Registered by the community's templates.
constexpr std::string_view BotPanelTemplatePath = "Community/BotPanel";

// Children are added from back to front: the list, the title bar, the progress parts and controls,
// then the hints. Moving a CreateChild call changes what covers what.
void Build(Platform::Node& root)
{
    root.SetName(std::string(ReadPageScreen::ScreenType));
    root.Transform().FillParent();
    root.AddComponent<Platform::CanvasGroup>();
    root.AddComponent<Platform::Image>().SetColor(Page());
    // Before the screen, whose first frame fills the list.
    auto& lookAhead = root.AddComponent<ReadPageLookAheadParamsApplier>();
    auto& screen = root.AddComponent<ReadPageScreen>();
    auto& installer = root.AddComponent<ReadPageScreenInstaller>();
    auto& sizeTracker = root.AddComponent<RectTransformSizeTracker>();
    auto& scrollController = root.AddComponent<ReadPageScrollController>();
    scrollController.SetScreen(&screen);

    Platform::Node& list = root.CreateChild("Scroller");
    list.Transform().FillParent();
    list.AddComponent<Platform::Image>().SetColor(Page()); // takes the drags
    Platform::Node& content = list.CreateChild("Content");
    Platform::RectTransform& contentRect = content.Transform();
    // Anchored across the top with its pivot in the top left corner, so any height it gains
    // extends downwards. It starts with no height, as there are no rows yet.
    contentRect.SetAnchorMin({0, 1});
    contentRect.SetAnchorMax({1, 1});
    contentRect.SetPivot({0, 1});
    contentRect.SetSizeDelta({0, 0});
    auto& scrollRect = list.AddComponent<UI::CustomScrollRect>();
    scrollRect.SetContent(&contentRect);
    scrollRect.SetViewport(&list.Transform());
    scrollRect.SetHorizontal(false);
    auto& scroller = list.AddComponent<Platform::RecyclingScroller>();
    screen.SetScroller(&scroller);
    lookAhead.SetScroller(scroller);
    // Passed as a function so that the width is read when it is needed, not now, while the tree is
    // still being built. The captured transform belongs to the root, the same node that holds the
    // applier, so the reference lasts as long as its user.
    lookAhead.SetScreenWidth([&rect = root.Transform()] { return rect.GetRect().width; });

    // Both watch the list from its own node, where they wake after it.
    auto& cells = list.AddComponent<ReadPageCellViewFactory>();
    // The control rows are joined to the reader's own cells before Setup, which takes the whole
    // set at once.
    std::vector<ReadPageCellViewFactory::Item> cellItems = ReadPageCellTemplates::Items();
    for (auto& item : ReadPageScreenControlsTemplate::Items())
        cellItems.push_back(std::move(item));
    cells.Setup(scroller, root.Transform(), std::move(cellItems));
    auto& slices = list.AddComponent<ReadPageSliceLoadHandler>();
    // Takes the screen's data-updated event, one reason why the screen is added before this
    // handler.
    slices.Setup(scroller, screen.OnScrollerDataUpdated());
    screen.SetCellViewFactory(&cells);
    screen.SetSliceLoadHandler(&slices);

    Platform::Node& bar = root.CreateChild("TitleBar");
    Band(bar, 0, 0, 0, ReadPageScreenTemplate::TitleBarHeight);
    bar.AddComponent<Platform::Image>().SetColor(Bar);
    Platform::Node& toonName = bar.CreateChild("ToonName");
    // The bar has two lines: the title's name from 18 to 90, then the episode's number and name
    // from 90 to 150. The right inset of 168 keeps the texts clear of the close button, whose left
    // edge is 30 + 108 = 138 from the right.
    Band(toonName, 48, 168, 18, 72);
    Platform::Text& toonText = UI::MiddleText(toonName, 51, Ink);
    Platform::Node& number = bar.CreateChild("EpisodeNumber");
    Band(number, 48, 168, 90, 60);
    Platform::Text& numberText = UI::MiddleText(number, 39, Muted);
    auto& numberLocalizer = number.AddComponent<Localization::TextLocalizer>();
    numberLocalizer.SetTextComponent(&numberText);
    numberLocalizer.SetLocalizationKey(std::string(ReadPageCellTemplates::EpisodeTitleKey));
    // The text needs an episode number, which is not known while the tree is built. The screen
    // receives this localizer through SetTitleFields below and fills it in once there is a current
    // episode.
    numberLocalizer.SetAutoLocalize(false);
    Platform::Node& episodeName = bar.CreateChild("EpisodeName");
    // Shares the line with the number, which has 330 - 48 = 282 before this text begins.
    Band(episodeName, 330, 168, 90, 60);
    Platform::Text& episodeText = UI::MiddleText(episodeName, 39, Muted);
    Platform::Node& close = bar.CreateChild("Close");
    Platform::RectTransform& closeRect = close.Transform();
    // Both anchors lie in one corner, so the size delta is the button's real size: 108 square, set
    // 30 in from the top and the right.
    closeRect.SetAnchorMin({1, 1});
    closeRect.SetAnchorMax({1, 1});
    closeRect.SetPivot({1, 1});
    closeRect.SetSizeDelta({108, 108});
    closeRect.SetAnchoredPosition({-30, -30});
    UI::AppIcons::SetIcon(close.AddComponent<Platform::Image>(), UI::AppIcons::Close, Ink);
    screen.SetCloseButton(&close.AddComponent<Platform::Button>());
    screen.SetTitleFields(&toonText, &episodeText, &numberLocalizer);
    ReadPageProgressParts::AddTo(root, screen, scrollController);

    // The lookups of the bottom bar and the hint controller below search the tree as built so far,
    // and nothing else in this function adds either of them, so they must stay after this call.
    ReadPageScreenControlsTemplate::Build({root, list, bar, screen, installer, scrollController, scrollRect, scroller});
    // The story's bot strip sits on the bottom bar's top edge and shows and hides with the bars.
    // The community registers its template; a build without it has no strip.
    if (Platform::Node* bottomBar = root.FindInChildren("BottomBar");
        bottomBar != nullptr && Platform::TemplateRegistry::Shared().Contains(BotPanelTemplatePath)) {
        Platform::Node& panel = Platform::TemplateRegistry::Shared().Instantiate(BotPanelTemplatePath, bottomBar);
        // Both anchors at the top edge stretch the panel over the bar's width. Its pivot and
        // height stay as its own template set them.
        panel.Transform().SetAnchorMin({0, 1});
        panel.Transform().SetAnchorMax({1, 1});
        screen.SetBotPanelView(panel.GetComponent<Community::IBotPanelView>());
    }
    // Coach marks over everything else of the screen.
    if (auto* hints = root.GetComponent<ReadPageHintController>()) {
        // Made only when there is a hint controller, so without one no empty full-screen node lies
        // over the controls.
        Platform::Node& hintLayer = root.CreateChild("Hints");
        hintLayer.Transform().FillParent();
        hints->SetHintContainer(&hintLayer);
        hints->SetHintTemplates(ReadPageHintController::ReaderHintTemplates());
    }
    // Comes last, when every part exists. Each screen built gets its own provider controller and
    // tree, and the installer takes ownership of them, so two screens share no providers.
    installer.SetParts(&screen, &sizeTracker, &cells, &scrollController);
    installer.SetViewModelProviderController(std::make_unique<ReadPageViewModelProviderController>(ProviderTree()));
}

} // namespace

// The cell and control templates go into the shared registry whichever registry is passed in; only
// the screen's own template goes into the argument. They are registered here and not in Build,
// which runs again for each new screen.
void ReadPageScreenTemplate::Register(Platform::TemplateRegistry& templates)
{
    ReadPageCellTemplates::Register(Platform::TemplateRegistry::Shared());
    ReadPageScreenControlsTemplate::Register(Platform::TemplateRegistry::Shared());
    templates.Register(std::string(TemplatePath), [](Platform::Node& root) { Build(root); });
}

} // namespace Orvane::Reader
