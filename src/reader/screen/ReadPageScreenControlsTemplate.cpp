/*
 * Assembles the node trees of the reader's controls and connects their components to the screen's
 * parts. The canvas group added to the title bar is the shared state: the bars controller fades
 * it, and the bottom bar and the right panel copy it each frame. Build therefore creates that
 * group first, and the bars controller before the scroll buttons and hints that take it. Nothing
 * is returned; the screen and the installer receive what they need through setters. Register and
 * Items describe the same row templates under the same keys, once for the template registry and
 * once for the cell factory.
 */
#include "src/reader/screen/ReadPageScreenControlsTemplate.h"

#include <string>
#include <string_view>

#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RecyclingScroller.h"
#include "platform/ui/Text.h"
#include "src/core/localization/TextLocalizer.h"
#include "src/reader/cells/ReadPageCellTemplates.h"
#include "src/reader/cells/ReadPageCellView.h"
#include "src/reader/controls/ReadPageAutoScrollController.h"
#include "src/reader/controls/ReadPageHintController.h"
#include "src/reader/controls/ReadPageNextButtonViewController.h"
#include "src/reader/controls/ReadPageScrollButtons.h"
#include "src/reader/controls/ReadPageSideMask.h"
#include "src/reader/controls/ReadPageUiVisibilityController.h"
#include "src/reader/endrows/ReadPageEndRowTemplates.h"
#include "src/reader/navigation/BreathAnimation.h"
#include "src/reader/navigation/ReadPageDailyPassBadge.h"
#include "src/reader/navigation/ReadPageEpisodeButtons.h"
#include "src/reader/navigation/ReadPageEpisodeRowButtonView.h"
#include "src/reader/screen/ReadPageScreen.h"
#include "src/reader/screen/ReadPageScreenInstaller.h"
#include "src/reader/screen/ReadPageScreenTemplate.h"
#include "src/reader/screen/ReadPageSettingsPanelTemplate.h"
#include "src/series/ITryOtherFormatsController.h"
#include "src/ui/CustomScrollRect.h"
#include "src/ui/helpers/AppIcons.h"
#include "src/ui/helpers/PointerClickHelper.h"
#include "src/ui/helpers/PointerDownUpHelper.h"
#include "src/ui/widgets/CanvasVisibilityController.h"

namespace Orvane::Reader {

namespace {

using Type = ReadPageViewModelType;

// Slightly see-through at 0.92, so rows passing under the bottom bar still show faintly.
const Platform::Color Bar{1.0f, 1.0f, 1.0f, 0.92f};
const Platform::Color Ink{0.13f, 0.13f, 0.16f, 1.0f};
const Platform::Color ButtonFill{0.93f, 0.93f, 0.95f, 1.0f};
const Platform::Color Accent{0.0f, 0.78f, 0.33f, 1.0f};
// Fully opaque, so nothing behind the bands shows beside the reading column.
const Platform::Color MaskFill{0.0f, 0.0f, 0.0f, 1.0f};

// The bottom bar fades with the title bar: it takes over the title bar group's state each frame.
// The title bar is switched off once hidden; the bottom bar, which runs this, stays on, so
// while the title bar is off it takes no taps (the rows and buttons beneath it do).
class FollowCanvasGroup : public Platform::Component {
public:
    // Both pointers are borrowed, and until both are set LateUpdate does nothing. The source is
    // const: state flows one way, from the title bar to the follower.
    void SetGroups(const Platform::CanvasGroup* source, Platform::CanvasGroup* target)
    {
        _source = source;
        _target = target;
    }
    void LateUpdate() override
    {
        if (_source == nullptr || _target == nullptr)
            return;
        // Written just on a difference, so a bar at rest does not set its alpha again every frame.
        if (_target->Alpha() != _source->Alpha())
            _target->SetAlpha(_source->Alpha());
        const bool shown = _source->GetNode().ActiveInHierarchy();
        // A title bar that is switched off can still have its own flags at true. Combining them
        // with shown gives false for both interactable and raycasts, so the follower stops taking
        // taps even though its own node stays active.
        const bool interactable = shown && _source->Interactable();
        if (_target->Interactable() != interactable)
            _target->SetInteractable(interactable);
        _target->SetBlocksRaycasts(shown && _source->BlocksRaycasts());
    }

private:
    const Platform::CanvasGroup* _source = nullptr;
    Platform::CanvasGroup* _target = nullptr;
};

// A box of a fixed size at an anchor point of its parent, placed by its pivot at the anchor.
void Box(Platform::Node& node, Platform::Vector2 anchor, Platform::Vector2 position, Platform::Vector2 size)
{
    Platform::RectTransform& rect = node.Transform();
    // Both anchors at one point mean the box does not stretch with its parent, so the size delta
    // is its full size. With anchor {1, 0.5}, position {-36, 0} and size {300, 120}, the right
    // edge lies 36 units inside the parent's right edge and the left edge 336 units inside.
    rect.SetAnchorMin(anchor);
    rect.SetAnchorMax(anchor);
    rect.SetPivot(anchor);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
}

Platform::Button& FilledButton(Platform::Node& node, Platform::Color fill)
{
    node.AddComponent<Platform::Image>().SetColor(fill);
    return node.AddComponent<Platform::Button>();
}

// A round button showing only its icon.
Platform::Button& IconButton(Platform::Node& node, std::string_view icon)
{
    UI::AppIcons::SetPicture(node.AddComponent<Platform::Image>(), icon, Ink, ButtonFill);
    return node.AddComponent<Platform::Button>();
}

// An icon at one end of a labelled button; the label keeps clear of it.
void LeadingIcon(Platform::Node& button, Localization::TextLocalizer& label, std::string_view icon, bool atRight)
{
    constexpr float IconSize = 72;
    constexpr float Margin = 18;
    // The distance from the button's edge to the icon's centre: 18 + 72 / 2 = 54, so the icon
    // covers 18 to 90. The sign is turned for the right end, where inward is negative.
    const float x = Margin + IconSize / 2;
    UI::AppIcons::AddIcon(button, icon, Ink, IconSize, {atRight ? 1.0f : 0.0f, 0.5f}, {atRight ? -x : x, 0});
    // Expects a label that fills its button, as ButtonLabel makes it, so moving one edge is
    // enough. The label gives up 72 + 18 = 90 units on the icon's side, which leaves 210 of a
    // 300-unit button for the text, centred in that remainder.
    Platform::RectTransform& rect = label.GetNode().Transform();
    if (atRight)
        rect.SetOffsetMax({-(IconSize + Margin), 0});
    else
        rect.SetOffsetMin({IconSize + Margin, 0});
}

// Returns the localizer rather than the text, since callers go on to set a key. Automatic
// localization is off at this point, so a caller with a fixed text has to switch it on itself.
Localization::TextLocalizer& ButtonLabel(Platform::Node& button, float size, Platform::Color color)
{
    Platform::Node& label = button.CreateChild("Label");
    label.Transform().FillParent();
    auto& text = label.AddComponent<Platform::Text>();
    text.SetFontSize(size);
    text.SetColor(color);
    text.SetAlignment(Platform::HorizontalTextAlignment::Center, Platform::VerticalTextAlignment::Middle);
    // The label covers the whole button, so it is left out of hit testing and taps go to the
    // button beneath it.
    text.SetRaycastTarget(false);
    auto& localizer = label.AddComponent<Localization::TextLocalizer>();
    localizer.SetTextComponent(&text);
    // The buttons' owners choose the key.
    localizer.SetAutoLocalize(false);
    return localizer;
}

// Gives the node a canvas group of its own and a controller bound to that group alone. The scroll
// buttons use it three times, for the pair and for each button, so the pair can fade as a whole or
// one button by itself.
UI::CanvasVisibilityController& Fading(Platform::Node& node)
{
    auto& group = node.AddComponent<Platform::CanvasGroup>();
    auto& visibility = node.AddComponent<UI::CanvasVisibilityController>();
    visibility.SetCanvasGroups({&group});
    return visibility;
}

// The bottom bar: previous episode, all episodes, next episode.
void BuildBottomBar(const ReadPageScreenControlsTemplate::Parts& parts, const Platform::CanvasGroup& bars)
{
    Platform::Node& bottom = parts.root.CreateChild("BottomBar");
    // The bar has no fade logic of its own: the title bar's group is the source, and a group
    // created here is the target.
    bottom.AddComponent<FollowCanvasGroup>().SetGroups(&bars, &bottom.AddComponent<Platform::CanvasGroup>());
    Platform::RectTransform& rect = bottom.Transform();
    // Stretched across the parent's width and fixed to its bottom edge. The upper offset alone
    // gives the height, 168 units.
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 0});
    rect.SetPivot({0.5f, 0});
    rect.SetOffsetMin({0, 0});
    rect.SetOffsetMax({0, ReadPageScreenControlsTemplate::BottomBarHeight});
    bottom.AddComponent<Platform::Image>().SetColor(Bar);
    // On a 1080-unit width the three buttons cover 36 to 336, 390 to 690 and 744 to 1044, which
    // leaves gaps of 54. Wider buttons or longer margins eat into those gaps. The height of 120
    // leaves 24 above and below within the bar.
    constexpr Platform::Vector2 Side{300, 120};
    Platform::Node& previous = bottom.CreateChild("PreviousEpisode");
    Box(previous, {0, 0.5f}, {36, 0}, Side);
    Platform::Button& previousButton = FilledButton(previous, ButtonFill);
    // The neighbours' labels name their episode numbers.
    Localization::TextLocalizer& previousLabel = ButtonLabel(previous, 40, Ink);
    previousLabel.SetLocalizationKey(std::string(ReadPageCellTemplates::EpisodeTitleKey));
    LeadingIcon(previous, previousLabel, UI::AppIcons::PreviousEpisode, false);
    Platform::Node& all = bottom.CreateChild("AllEpisodes");
    Box(all, {0.5f, 0.5f}, {0, 0}, {300, 120});
    Platform::Button& allButton = FilledButton(all, ButtonFill);
    Localization::TextLocalizer& allLabel = ButtonLabel(all, 40, Ink);
    allLabel.SetLocalizationKey("episodes");
    // Turns back on what ButtonLabel switched off, since this text has no episode number to fill
    // in.
    allLabel.SetAutoLocalize(true);
    LeadingIcon(all, allLabel, UI::AppIcons::AllEpisodes, false);
    Platform::Node& next = bottom.CreateChild("NextEpisode");
    Box(next, {1, 0.5f}, {-36, 0}, Side);
    Platform::Button& nextButton = FilledButton(next, ButtonFill);
    Localization::TextLocalizer& nextLabel = ButtonLabel(next, 40, Ink);
    nextLabel.SetLocalizationKey(std::string(ReadPageCellTemplates::EpisodeTitleKey));
    // The icon goes to the right end here and to the left end on the previous button, so both sit
    // towards the outer ends of the bar.
    LeadingIcon(next, nextLabel, UI::AppIcons::NextEpisode, true);
    auto& buttons = bottom.AddComponent<ReadPageEpisodeButtons>();
    buttons.SetScreen(&parts.screen);
    buttons.SetScrollController(&parts.scrollController);
    // The arguments run all, previous, next, which is not the order on screen. The buttons share
    // one type, so a swap would compile and connect the wrong ones.
    buttons.SetButtons(&allButton, &previousButton, &previousLabel, &nextButton, &nextLabel);
}

// The column of the story's other formats at the right edge under the title bar; it fades and
// stops taking taps with the bars. The series module registers its template; a build without it
// has no column.
void BuildRightPanel(const ReadPageScreenControlsTemplate::Parts& parts, const Platform::CanvasGroup& bars)
{
    Platform::TemplateRegistry& templates = Platform::TemplateRegistry::Shared();
    // Checked before the panel is created, so no empty node or idle canvas group is left behind
    // when the template is not registered.
    if (!templates.Contains(Series::ITryOtherFormatsController::TemplatePath))
        return;
    Platform::Node& panel = parts.root.CreateChild("RightPanel");
    // Hangs from the parent's top right corner: the top edge is 36 units below the title bar and
    // the right edge 36 units inside.
    Box(panel, {1, 1}, {-36, -(ReadPageScreenTemplate::TitleBarHeight + 36)}, {190, 520});
    // The group sits on the panel around the column, so the instantiated template needs to know
    // nothing about the bars.
    panel.AddComponent<FollowCanvasGroup>().SetGroups(&bars, &panel.AddComponent<Platform::CanvasGroup>());
    Platform::Node& column = templates.Instantiate(Series::ITryOtherFormatsController::TemplatePath, &panel);
    parts.screen.SetTryOtherFormatsController(column.GetComponent<Series::ITryOtherFormatsController>());
}

// The jump-to-top and jump-to-bottom pair at the right edge above the bottom bar.
void BuildScrollButtons(const ReadPageScreenControlsTemplate::Parts& parts, ReadPageUiVisibilityController& bars)
{
    constexpr float Size = ReadPageScreenControlsTemplate::ScrollButtonSize;
    Platform::Node& pair = parts.root.CreateChild("ScrollButtons");
    // The pair is 132 * 2 + 24 = 288 units high, so the two buttons at its ends are 24 apart. Its
    // lower edge is at 168 + 36 = 204, clear of the bottom bar.
    Box(pair, {1, 0}, {-36, ReadPageScreenControlsTemplate::BottomBarHeight + 36}, {Size, Size * 2 + 24});
    UI::CanvasVisibilityController& pairVisibility = Fading(pair);
    Platform::Node& top = pair.CreateChild("ScrollToTop");
    Box(top, {0.5f, 1}, {0, 0}, {Size, Size});
    UI::CanvasVisibilityController& topVisibility = Fading(top);
    Platform::Button& topButton = IconButton(top, UI::AppIcons::ScrollToTop);
    Platform::Node& bottom = pair.CreateChild("ScrollToBottom");
    Box(bottom, {0.5f, 0}, {0, 0}, {Size, Size});
    UI::CanvasVisibilityController& bottomVisibility = Fading(bottom);
    Platform::Button& bottomButton = IconButton(bottom, UI::AppIcons::ScrollToBottom);
    auto& buttons = pair.AddComponent<ReadPageScrollButtons>();
    // The list, the update event and the bars controller are passed by address and must outlive
    // this component's use of them.
    buttons.SetScreenParts(&parts.scroller, &parts.screen.OnScrollerDataUpdated(), &parts.scrollController, &bars);
    buttons.SetButtons(&pairVisibility, &topVisibility, &bottomVisibility, &topButton, &bottomButton);
}

// Black bands beside the phone-wide reading column on wider screens.
void BuildSideMask(const ReadPageScreenControlsTemplate::Parts& parts)
{
    constexpr int ColumnWidth = 1080;
    Platform::Node& mask = parts.root.CreateChild("SideMask");
    mask.Transform().FillParent();
    // Half the column, 540, measured from the parent's centre line. On a parent 1440 units wide
    // the centre is at 720, so the left band covers 0 to 180 and the right one 1260 to 1440. At
    // exactly 1080 both bands have no width.
    constexpr float HalfColumn = ColumnWidth / 2.0f;
    // Each band covers from the screen's edge to the centred column's.
    Platform::Node& left = mask.CreateChild("Left");
    left.Transform().SetAnchorMin({0, 0});
    left.Transform().SetAnchorMax({0.5f, 1});
    left.Transform().SetOffsetMin({0, 0});
    left.Transform().SetOffsetMax({-HalfColumn, 0});
    left.AddComponent<Platform::Image>().SetColor(MaskFill);
    Platform::Node& right = mask.CreateChild("Right");
    right.Transform().SetAnchorMin({0.5f, 0});
    right.Transform().SetAnchorMax({1, 1});
    right.Transform().SetOffsetMin({HalfColumn, 0});
    right.Transform().SetOffsetMax({0, 0});
    right.AddComponent<Platform::Image>().SetColor(MaskFill);
    // The mask starts switched off. Its controller is added to the root instead of to this node,
    // so it is not switched off along with the mask.
    mask.SetActive(false);
    auto& sideMask = parts.root.AddComponent<ReadPageSideMask>();
    sideMask.SetMask(&mask);
    sideMask.SetMinWidgetWidth(ColumnWidth);
}

// The countdown of a time-limited episode, under the title bar's right end.
void BuildDailyPassBadge(const ReadPageScreenControlsTemplate::Parts& parts)
{
    Platform::Node& badge = parts.titleBar.CreateChild("DailyPassBadge");
    Box(badge, {1, 0}, {-30, -24}, {150, 48});
    // Box has put the pivot on the anchor, at the badge's lower right corner. Moving it to the
    // upper right corner makes the badge hang below the title bar, from 24 to 72 units under its
    // lower edge. As a child of the title bar it goes off with it.
    badge.Transform().SetPivot({1, 1});
    Platform::Node& pass = badge.CreateChild("PassLabel");
    pass.Transform().FillParent();
    badge.AddComponent<ReadPageDailyPassBadge>().SetParts(&pass, nullptr);
}

// Shared layout of the two episode button rows. The caller has already added the view to the root,
// and this connects the button to it.
void EpisodeButtonRow(Platform::Node& root, const char* name, ReadPageEpisodeRowButtonView& view)
{
    root.SetName(name);
    Platform::RectTransform& rect = root.Transform();
    rect.SetAnchorMin({0, 1});
    rect.SetAnchorMax({1, 1});
    rect.SetPivot({0, 1});
    // With anchors stretched sideways, a width delta of 0 means the parent's full width; the
    // height is a fixed 240.
    rect.SetSizeDelta({0, ReadPageScreenControlsTemplate::EpisodeButtonRowHeight});
    root.AddComponent<ReadPageCellView>();
    Platform::Node& button = root.CreateChild("Button");
    // Centred in the row, the 144-unit button leaves 48 units above and below.
    Box(button, {0.5f, 0.5f}, {0, 0}, {720, 144});
    view.SetButton(&FilledButton(button, Accent));
    Localization::TextLocalizer& label = ButtonLabel(button, 44, Platform::Color(1, 1, 1, 1));
    // The name is also what picks the label. It is turned into a string so that the characters are
    // compared, not the pointers, and any name other than NextEpisodeButton gets the
    // previous-episode text.
    label.SetLocalizationKey(std::string(name) == "NextEpisodeButton" ? "next_episode" : "previous_episode");
    // A fixed text: it follows the language by itself.
    label.SetAutoLocalize(true);
}

void BuildNextEpisodeButton(Platform::Node& root)
{
    auto& view = root.AddComponent<ReadPageNextEpisodeButtonView>();
    EpisodeButtonRow(root, "NextEpisodeButton", view);
    // Has to follow EpisodeButtonRow, which creates the child called Button; before that Find
    // would have nothing to return. Renaming the child there means renaming it here.
    auto& breath = root.Find("Button")->AddComponent<BreathAnimation>();
    view.SetBreathAnimation(&breath);
}

void BuildPreviousEpisodeButton(Platform::Node& root)
{
    // The argument is evaluated before the call, so the view is on the root when the row is built,
    // the same order as for the next button.
    EpisodeButtonRow(root, "PreviousEpisodeButton", root.AddComponent<ReadPagePreviousEpisodeButtonView>());
}

} // namespace

void ReadPageScreenControlsTemplate::Build(const Parts& parts)
{
    // Comes first because the two followers and the bars controller below all take this one group.
    auto& barsGroup = parts.titleBar.AddComponent<Platform::CanvasGroup>();
    BuildBottomBar(parts, barsGroup);
    BuildRightPanel(parts, barsGroup);

    auto& listTap = parts.list.AddComponent<UI::PointerClickHelper>();
    auto& press = parts.list.AddComponent<UI::PointerDownUpHelper>();
    // Built before the bars controller, which takes the dropdown's address along with the list's
    // tap helper.
    ReadPageOverlayDropdown& settings = ReadPageSettingsPanelTemplate::Build(parts.root, parts.titleBar);
    parts.screen.SetSettingsOverlayDropdown(&settings);
    // Placed on the root, not on the title bar, because the title bar is switched off once hidden
    // and a component there would go off with it.
    auto& barsController = parts.root.AddComponent<ReadPageUiVisibilityController>();
    // The screen has no universal overlay of its own to tap on yet.
    barsController.SetParts(&parts.scrollRect, &listTap, &barsGroup, &settings, nullptr);
    barsController.SetVisibilityToggleDurationSeconds(BarsFadeSeconds);

    BuildScrollButtons(parts, barsController);

    auto& autoScroll = parts.list.AddComponent<ReadPageAutoScrollController>();
    autoScroll.SetScreenParts(&parts.scroller, nullptr, &press);
    // The installer gets this controller because the screen itself has no setter for it.
    parts.installer.SetAutoScrollController(&autoScroll);

    auto& pulse = parts.root.AddComponent<ReadPageNextButtonViewController>();
    pulse.SetScreenParts(&parts.scroller, &parts.root.Transform(), &parts.screen.OnScrollerDataUpdated());

    auto& hints = parts.root.AddComponent<ReadPageHintController>();
    // The lambda below copies this pointer. Capturing parts by reference would leave it dangling,
    // since the hint controller may call the lambda after Build has returned. The id is also read
    // at the time of that call, not fixed while the controls are being built.
    ReadPageScreen* screen = &parts.screen;
    hints.SetScreenParts(
        &parts.screen.OnScreenShown(), [screen] { return std::string(screen->AnalyticScreenId()); }, &barsController);

    BuildSideMask(parts);
    BuildDailyPassBadge(parts);
}

// Must run before the list asks for one of these rows. The lambdas capture nothing, so they can be
// kept for as long as the registry lives.
void ReadPageScreenControlsTemplate::Register(Platform::TemplateRegistry& templates)
{
    ReadPageEndRowTemplates::Register(templates);
    templates.Register(std::string(NextEpisodeButton), [](Platform::Node& root) { BuildNextEpisodeButton(root); });
    templates.Register(std::string(PreviousEpisodeButton),
                       [](Platform::Node& root) { BuildPreviousEpisodeButton(root); });
    ReadPageSettingsPanelTemplate::Register(templates);
}

std::vector<ReadPageCellViewFactory::Item> ReadPageScreenControlsTemplate::Items()
{
    // Starts from the end rows' own list and adds the two button rows. The keys are the constants
    // Register uses; a new row type needs an entry in both places, or the factory would name a
    // template the registry does not hold.
    std::vector<ReadPageCellViewFactory::Item> items = ReadPageEndRowTemplates::Items();
    items.push_back({Type::NextEpisodeButton, std::string(NextEpisodeButton)});
    items.push_back({Type::PreviousEpisodeButton, std::string(PreviousEpisodeButton)});
    return items;
}

} // namespace Orvane::Reader
