/*
 * Builds the main screen's node trees in code and registers them as named templates. Register
 * stores the builder functions; the screen's builder makes four panels, fills them, adds the tab
 * bar and finally hands everything to MainScreen. Panel builders share helpers for headers,
 * sub-tab strips, sort selectors and recycled lists. Buttons and panels are tied together only by
 * their position in parallel lists, so their order must agree. The lists and selectors refer to
 * rows, messages and options by template name, which is why those are registered here too.
 */
#include "src/discovery/MainScreenTemplates.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RecyclingScroller.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "src/core/localization/TextLocalizer.h"
#include "src/discovery/MainScreen.h"
#include "src/discovery/MainScreenShopTab.h"
#include "src/discovery/MainScreenTab.h"
#include "src/discovery/MainScreenTabSelectorButton.h"
#include "src/discovery/MyLibraryCategoryTab.h"
#include "src/discovery/MyLibraryTab.h"
#include "src/discovery/home/HomeTab.h"
#include "src/discovery/DiscoveryTemplateNodes.h"
#include "src/discovery/IYouMayAlsoLike.h"
#include "src/discovery/home/HomeTemplates.h"
#include "src/discovery/toons/FiltersButton.h"
#include "src/discovery/toons/MultipageScrollerContainer.h"
#include "src/discovery/toons/ToonsTab.h"
#include "src/discovery/toons/ToonsTabTemplates.h"
#include "src/screens/overlay/OverlayDropdown.h"
#include "src/screens/overlay/OverlayDropdownOptions.h"
#include "src/screens/overlay/OverlayDropdownOptionsButton.h"
#include "src/screens/tabs/TabSelector.h"
#include "src/screens/tabs/TabSelectorButtonWithColorTransition.h"
#include "src/series/cards/ToonCardTemplates.h"
#include "src/ui/ScrollRectRefreshIndicator.h"
#include "src/ui/ScrollerDataViewsContainer.h"
#include "src/ui/buttons/MultiGraphicsButton.h"
#include "src/ui/helpers/AppIcons.h"
#include "src/ui/helpers/TemplateNodes.h"

namespace Orvane::Discovery {

namespace {

using T = MainScreenTemplates;

const Platform::Color Page{0.96f, 0.96f, 0.97f, 1};
const Platform::Color Bar{1, 1, 1, 1};
const Platform::Color Ink{0.13f, 0.13f, 0.16f, 1};
const Platform::Color Muted{0.55f, 0.55f, 0.6f, 1};
const Platform::Color Accent{0.36f, 0.27f, 0.93f, 1};
const Platform::Color Divider{0.88f, 0.88f, 0.91f, 1};
// The profile button, registered with the sign-in views.
constexpr std::string_view ProfileButtonTemplate = "Login/ProfileMenuButton";

// The four numbers act as left, top, right and bottom margins: the main panels pass the tab bar's
// height last, the lists pass their top offset second.
constexpr auto& Inset = UI::InsetNode;

constexpr auto& Caption = UI::KeyLabel;

// The i-th of `count` equal slots across the parent. The strips place their buttons by
// fractions: a layout group would count a disabled tab's button or not depending on whether it
// laid out before the tab was disabled.
Platform::Node& Slot(Platform::Node& row, const char* name, int i, int count)
{
    Platform::Node& node = row.CreateChild(name);
    // For the second of four slots, width is 0.25 and the anchors run from 0.25 to 0.5. With zero
    // offsets the node fills exactly that share and follows the row when it is resized.
    const float width = 1.0f / static_cast<float>(count);
    node.Transform().SetAnchorMin({width * static_cast<float>(i), 0});
    node.Transform().SetAnchorMax({width * static_cast<float>(i + 1), 1});
    node.Transform().SetOffsetMin({0, 0});
    node.Transform().SetOffsetMax({0, 0});
    return node;
}

// The tab bar along the bottom: one button per main tab, icon over caption.
std::vector<TabSelectorButton*> BuildTabBar(Platform::Node& root)
{
    Platform::Node& bar = root.CreateChild("TabBar");
    // Both vertical anchors sit on the parent's bottom edge, so the offsets alone give the bar its
    // height and the horizontal anchors stretch it across the screen.
    bar.Transform().SetAnchorMin({0, 0});
    bar.Transform().SetAnchorMax({1, 0});
    bar.Transform().SetPivot({0.5f, 0});
    bar.Transform().SetOffsetMin({0, 0});
    bar.Transform().SetOffsetMax({0, T::TabBarHeight});
    bar.AddComponent<Platform::Image>().SetColor(Bar);
    Platform::Node& line = UI::TopBandNode(bar, "Divider", 0, 0, 0, 3);
    line.AddComponent<Platform::Image>().SetColor(Divider);
    Platform::Node& buttons = Inset(bar, "Buttons", 0, 3, 0, 0);
    // The order must match the panels in BuildMainScreen, because the selector gets buttons and
    // panels as two separate lists. The slot width follows from the number of entries here.
    const struct {
        const char* name;
        const char* key;
        std::string_view icon;
    } tabs[] = {{"MyLibrary", "main_tab_library", UI::AppIcons::AllEpisodes},
                {"Toons", "main_tab_catalogue", UI::AppIcons::Comic},
                {"Home", "main_tab_home", UI::AppIcons::Logo},
                {"Shop", "main_tab_shop", UI::AppIcons::Add}};
    std::vector<TabSelectorButton*> result;
    const int count = static_cast<int>(std::size(tabs));
    int slot = 0;
    for (const auto& tab : tabs) {
        Platform::Node& node = Slot(buttons, tab.name, slot++, count);
        // Fully transparent, but it gives the slot a graphic over its whole area, so that a tap
        // beside the icon or caption still has something to hit.
        node.AddComponent<Platform::Image>().SetColor(Platform::Color(1, 1, 1, 0));
        auto& button = node.AddComponent<MainScreenTabSelectorButton>();
        button.SetButton(&node.AddComponent<Platform::Button>());
        Platform::Image& icon = UI::AppIcons::AddIcon(node, tab.icon, Muted, 64, {0.5f, 1}, {0, -52});
        Platform::Node& label = UI::TopBandNode(node, "Label", 0, 0, 94, 56);
        Localization::TextLocalizer& caption =
            Caption(label, tab.key, 30, Muted, Platform::HorizontalTextAlignment::Center);
        // The text component is fetched back from the label node, so the caption has to be created
        // first. The localiser goes along with it because the button refreshes the caption itself
        // when the language changes.
        button.SetCaption(label.GetComponent<Platform::Text>(), &caption);
        button.SetColors(Accent, Muted);
        button.SetColorChangingElements({&icon, label.GetComponent<Platform::Text>()});
        result.push_back(&button);
    }
    return result;
}

Platform::CanvasGroup& Panel(Platform::Node& parent, const char* name, float bottom)
{
    // The bottom margin keeps the panel clear of the tab bar. The canvas group is returned because
    // the selector works on groups, and the panel's node can still be reached through it.
    Platform::Node& panel = Inset(parent, name, 0, 0, 0, bottom);
    return panel.AddComponent<Platform::CanvasGroup>();
}

// The sort selector over a list: its choice names the order, a tap opens the options.
OverlayDropdown& SortDropdown(Platform::Node& parent, const std::array<const char*, 4>& keys)
{
    // The whole selector lives in a band of fixed height, which the callers reserve above their
    // lists with the same SortRowHeight constant.
    Platform::Node& row = UI::TopBandNode(parent, "Sort", 0, 0, 0, T::SortRowHeight);
    Platform::Node& dropdownNode = UI::TopLeftNode(row, "Dropdown", 40, 12, 600, 72);
    dropdownNode.AddComponent<Platform::Image>().SetColor(Platform::Color(1, 1, 1, 0));
    Platform::Node& labelNode = Inset(dropdownNode, "Label", 0, 0, 80, 0);
    auto& label = labelNode.AddComponent<Localization::TextLocalizer>();
    label.SetTextComponent(&UI::MiddleText(labelNode, 32, Ink));
    // The label has no key of its own at this point: its text depends on the chosen option, so it
    // must not localise itself on start.
    label.SetAutoLocalize(false);
    Platform::Image& arrow = UI::AppIcons::AddIcon(dropdownNode, UI::AppIcons::Unfold, Ink, 48, {1, 0.5f}, {-40, 0});
    auto& dropdown = dropdownNode.AddComponent<OverlayDropdown>();
    dropdown.SetLabel(&label);
    dropdown.SetUpDownArrowsIcon(&arrow);
    dropdown.SetColors(Ink, Accent);
    // Only the template's name is stored here. It has to be the name under which Register adds
    // BuildSortOptions, or the options could not be found by it.
    dropdown.SetOptionsTemplate(std::string(T::SortOptions));
    // An option is known by its position, and that position is what SetSelectedOnAwakeIndex takes.
    // Reordering the keys therefore changes which order an index stands for.
    std::vector<OverlayDropdown::Option> options;
    options.reserve(keys.size());
    for (const char* key : keys)
        options.push_back({key, "", nullptr, nullptr});
    dropdown.SetOptions(std::move(options));
    return dropdown;
}

// A recycled vertical list below `top` with its pull-to-refresh spinner.
struct ListView {
    // Borrowed pointers: the list and its components belong to the node tree, so this struct is
    // only a way to return three results at once.
    Platform::Node* list;
    Platform::RecyclingScroller* scroller;
    UI::ScrollRectRefreshIndicator* refresh;
};

// Makes the clipped viewport, its content node and the scroller on one list node, then puts the
// refresh spinner beside it. Rows are not created here; they come later from the templates named
// in the scroller settings.
ListView ScrollList(Platform::Node& panel, float top)
{
    Platform::Node& list = Inset(panel, "List", 0, top, 0, 0);
    list.AddComponent<Platform::RectMask2D>();
    list.AddComponent<Platform::Image>().SetColor(Platform::Color(1, 1, 1, 0)); // takes the drags
    Platform::Node& content = list.CreateChild("Content");
    Platform::RectTransform& contentRect = content.Transform();
    // The content is pinned to the viewport's top edge with its pivot there too, so added height
    // extends downwards and the first row stays at the top. The zero size delta keeps its width
    // equal to the viewport's.
    contentRect.SetAnchorMin({0, 1});
    contentRect.SetAnchorMax({1, 1});
    contentRect.SetPivot({0.5f, 1});
    contentRect.SetSizeDelta({0, 0});
    auto& scroll = list.AddComponent<Platform::ScrollRect>();
    scroll.SetHorizontal(false);
    scroll.SetVertical(true);
    scroll.SetViewport(&list.Transform());
    scroll.SetContent(&contentRect);
    auto& scroller = list.AddComponent<Platform::RecyclingScroller>();
    // A child of the panel and not of the list, so the list's mask does not clip it and scrolling
    // does not carry it away. Created after the list, it is drawn over the rows, 16 units below
    // the list's top.
    Platform::Node& spinner = UI::TopLeftNode(panel, "RefreshIndicator", 500, top + 16, 80, 80);
    Platform::Image& spinnerImage =
        UI::AppIcons::SetIcon(spinner.AddComponent<Platform::Image>(), UI::AppIcons::Reload, Accent);
    // The spinner lies over the list, so it must let touches through even while it cannot be seen.
    // It starts at zero alpha and is handed to the refresh indicator, which takes it from there.
    spinnerImage.SetRaycastTarget(false);
    spinnerImage.SetAlpha(0);
    auto& refresh = panel.AddComponent<UI::ScrollRectRefreshIndicator>();
    refresh.Setup(&scroll, &spinnerImage);
    return {&list, &scroller, &refresh};
}

// One list of the library: sort selector, then the recycled rows with a pull-to-refresh.
MyLibraryCategoryTab& LibraryList(Platform::Node& parent, const char* name, std::string_view cardTemplate,
                                  Platform::CanvasGroup*& group, int sorting)
{
    Platform::Node& panel = Inset(parent, name, 0, 0, 0, 0);
    // Written through the reference, so the caller's slot for this list is filled as a side
    // effect; the returned tab is the other half of the result.
    group = &panel.AddComponent<Platform::CanvasGroup>();
    OverlayDropdown& dropdown = SortDropdown(
        panel, {"library_sort_title", "library_sort_updates", "library_sort_last_opened", "library_sort_time_left"});
    // The number is a Sorting value used as an option index, so the four keys above must stand in
    // the order of that enum.
    dropdown.SetSelectedOnAwakeIndex(sorting);
    const ListView view = ScrollList(panel, T::SortRowHeight);

    // The settings name templates instead of holding nodes. The card comes from the caller, while
    // the row and the message cells are the ones registered at the end of this code, so a renamed
    // constant must stay registered.
    UI::ScrollerControllerSettings settings;
    settings.dataViewTemplate = std::string(cardTemplate);
    settings.containerTemplate = std::string(T::LibraryRow);
    settings.baseSize = {Series::ToonCardTemplates::LibraryCardWidth, Series::ToonCardTemplates::LibraryCardHeight};
    settings.spacing = 0;
    settings.containerPadding = {24, 24, 8, 8};
    settings.loadingPlaceholderRows = 4;
    // Three separate cases: a load that returned zero elements, nothing to load at all, and the
    // end of a filled list. The first two show a message 400 high, the last a short closing cell.
    settings.cellViewTemplatesLoadedDataHasZeroElements = {std::string(T::LibraryEmpty)};
    settings.cellViewTemplatesNoDataToLoad = {std::string(T::LibraryNoData)};
    settings.cellViewTemplatesEnd = {std::string(T::LibraryEnd)};
    auto& tab = panel.AddComponent<MyLibraryCategoryTab>();
    tab.SetParts(&dropdown, view.scroller, view.refresh, std::move(settings));
    return tab;
}

// The signed-in user's button at the header's right end, when the app has one.
void ProfileButtonSlot(Platform::Node& header)
{
    Platform::TemplateRegistry& templates = Platform::TemplateRegistry::Shared();
    // Looked up each time a header is built, not at registration, so the sign-in views may be
    // registered later, provided that happens before the screen is built. Without the template the
    // header simply has no slot.
    if (!templates.Contains(std::string(ProfileButtonTemplate)))
        return;
    Platform::Node& slot = header.CreateChild("Profile");
    Platform::RectTransform& rect = slot.Transform();
    rect.SetAnchorMin({1, 1});
    rect.SetAnchorMax({1, 1});
    rect.SetPivot({1, 1});
    rect.SetSizeDelta({108, 108});
    // Anchor and pivot are both the top right corner, so negative x moves the square inwards and
    // negative y moves it down. Its centre lies 21 + 54 = 75 below the header's top, level with
    // the logo at 24 + 51.
    rect.SetAnchoredPosition({-24, -21});
    templates.Instantiate(std::string(ProfileButtonTemplate), &slot).Transform().FillParent();
}

// The panel's header with its logo button and title, and the strip of sub-tab buttons under it.
Platform::Button& PanelHeader(Platform::Node& panel, const char* titleKey)
{
    // The header's height is a shared constant because the panels place their strips and contents
    // by it and do not measure the header.
    Platform::Node& header = UI::TopBandNode(panel, "Header", 0, 0, 0, T::HeaderHeight);
    header.AddComponent<Platform::Image>().SetColor(Bar);
    Platform::Node& logo = UI::TopLeftNode(header, "Logo", 24, 24, 102, 102);
    UI::AppIcons::SetIcon(logo.AddComponent<Platform::Image>(), UI::AppIcons::Logo, Accent);
    auto& logoButton = logo.AddComponent<Platform::Button>();
    // The title keeps 150 free at both ends: the logo ends at 24 + 102 = 126 on the left, and the
    // profile button takes 108 + 24 = 132 on the right.
    Caption(UI::TopBandNode(header, "Title", 150, 150, 24, 102), titleKey, 56, Ink,
            Platform::HorizontalTextAlignment::Left);
    ProfileButtonSlot(header);
    // No listener is attached here. The caller passes the button to its own tab, which decides
    // what a tap does.
    return logoButton;
}

// Buttons past the last slot share it: they belong to disabled sub-tabs.
std::vector<TabSelectorButton*> SubTabStrip(Platform::Node& panel, const std::vector<const char*>& keys,
                                            const std::vector<const char*>& names, int slots)
{
    Platform::Node& strip = UI::TopBandNode(panel, "SubTabs", 0, 0, T::HeaderHeight, T::SubTabsHeight);
    strip.AddComponent<Platform::Image>().SetColor(Bar);
    Platform::Node& stripButtons = Inset(strip, "Buttons", 24, 0, 24, 0);
    std::vector<TabSelectorButton*> buttons;
    // Both lists are read with the same index and only the keys' length is checked, so names must
    // have at least as many entries as keys.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // With four keys and three slots the indices become 0, 1, 2 and 2, so the visible buttons
        // still divide the full width. The slot count must be at least 1, since Slot divides by
        // the total.
        Platform::Node& node = Slot(stripButtons, names[i], std::min(static_cast<int>(i), slots - 1), slots);
        // The caption turns from grey to the accent with the selection, and the underline shows.
        auto& button = UnderlinedTabButton(node, keys[i], 34, Accent, Muted);
        buttons.push_back(&button);
    }
    return buttons;
}

MyLibraryTab& BuildLibraryPanel(Platform::Node& panel)
{
    Platform::Button& logoButton = PanelHeader(panel, "library_title");
    // The premium list is disabled: its button shares the last slot.
    std::vector<TabSelectorButton*> buttons = SubTabStrip(
        panel, {"library_tab_recent", "library_tab_favorites", "library_tab_limited", "library_tab_premium"},
        {"RecentlyViewed", "Favorite", "Limited", "Premium"}, 3);

    // Starts below the header and the sub-tab strip. The four lists fill this same area on top of
    // each other, and the selector decides which one is shown.
    Platform::Node& lists = Inset(panel, "Lists", 0, T::HeaderHeight + T::SubTabsHeight, 0, 0);
    std::array<MyLibraryCategoryTab*, 4> tabs{};
    // Sized in advance because LibraryList writes into an element by reference; the vector must
    // not grow while the lists are being built.
    std::vector<Platform::CanvasGroup*> groups(4, nullptr);
    using Sorting = MyLibraryCategoryTab::Sorting;
    // Index 0 here belongs to the first button of the strip, and so on through index 3. The last
    // argument is the order in which a list is sorted at first: last opened here, title, time left
    // and title for the others.
    tabs[0] = &LibraryList(lists, "RecentlyViewedList", Series::ToonCardTemplates::ToonCardLibraryLastOpened, groups[0],
                           static_cast<int>(Sorting::LastOpened));
    tabs[1] = &LibraryList(lists, "FavoriteList", Series::ToonCardTemplates::ToonCardLibrary, groups[1],
                           static_cast<int>(Sorting::Title));
    tabs[2] = &LibraryList(lists, "LimitedList", Series::ToonCardTemplates::ToonCardLibrary, groups[2],
                           static_cast<int>(Sorting::TimeLeft));
    tabs[3] = &LibraryList(lists, "PremiumList", Series::ToonCardTemplates::ToonCardLibrary, groups[3],
                           static_cast<int>(Sorting::Title));
    // The strip comes before the tab, so that it is ready when the tab first starts.
    auto& selector = panel.AddComponent<TabSelector>();
    selector.SetButtons(buttons);
    selector.SetTabs(groups);
    auto& library = panel.AddComponent<MyLibraryTab>();
    // The tab gets the lists in the same order as the selector gets their groups, so one index
    // means the same list in both.
    library.SetParts(&selector, tabs, &logoButton);
    return library;
}

// One view of the catalogue: its list, and the message shown instead when nothing matches.
MultipageScrollerContainer& CatalogueView(Platform::Node& parent, const char* name, Platform::CanvasGroup*& group,
                                          UI::ScrollerControllerSettings settings)
{
    // The top margin leaves room for the sort row, which BuildToonsPanel places once over the two
    // list views. That is also why the list inside starts at 0: the panel itself already begins
    // below the row.
    Platform::Node& panel = Inset(parent, name, 0, T::SortRowHeight, 0, 0);
    group = &panel.AddComponent<Platform::CanvasGroup>();
    const ListView view = ScrollList(panel, 0);
    Platform::Node& empty = Inset(panel, "NoComics", 80, 0, 80, 0);
    Caption(empty, "catalogue_empty", 36, Muted, Platform::HorizontalTextAlignment::Center);
    // Off from the start, since nothing is known about the results yet. The container receives
    // both the list and this node, so that it can swap them.
    empty.SetActive(false);
    // Keeps at least one placeholder row: a caller's 0 becomes 1, while the 1 and 3 passed by the
    // two views stay as they are.
    settings.loadingPlaceholderRows = std::max(settings.loadingPlaceholderRows, 1);
    settings.cellViewTemplatesEnd = {std::string(ToonsTabTemplates::EndCell)};
    auto& container = panel.AddComponent<MultipageScrollerContainer>();
    // The settings are the function's own copy, so moving them out does not affect the caller.
    // This has to be their last use.
    container.SetParts(std::move(settings), view.scroller, view.refresh, view.list, &empty);
    return container;
}

// The filters button at the sort row's right end: its icon, and the count badge when filters are on.
void FiltersButtonNode(Platform::Node& row, ToonsTab::Parts& parts)
{
    Platform::Node& node = UI::TopLeftNode(row, "FiltersButton", 0, 12, 220, 72);
    // The node is made at the top left and then moved to the top right. Anchors and pivot change
    // first and the position last, because the position is measured from them. The 12 from the top
    // matches the dropdown in the same row.
    node.Transform().SetAnchorMin({1, 1});
    node.Transform().SetAnchorMax({1, 1});
    node.Transform().SetPivot({1, 1});
    node.Transform().SetAnchoredPosition({-40, -12});
    node.AddComponent<Platform::Image>().SetColor(Platform::Color(1, 1, 1, 0));
    auto& button = node.AddComponent<UI::MultiGraphicsButton>();
    // The right margin of 80 ends the label at 220 - 80 = 140, which leaves 12 before the icon at
    // 152.
    Caption(Inset(node, "Label", 0, 0, 80, 0), "catalogue_filters", 32, Ink, Platform::HorizontalTextAlignment::Right);
    parts.filtersInactiveSprite = UI::AppIcons::Sprite(UI::AppIcons::Settings);
    parts.filtersActiveSprite = UI::AppIcons::Sprite(UI::AppIcons::Done);
    Platform::Node& icon = UI::TopLeftNode(node, "Icon", 152, 8, 56, 56);
    auto& iconImage = icon.AddComponent<Platform::Image>();
    // Starts with the inactive sprite. Both sprites are kept in parts, so the tab can switch the
    // icon without looking them up again.
    iconImage.SetSprite(parts.filtersInactiveSprite);
    iconImage.SetColor(Ink);
    iconImage.SetRaycastTarget(false);
    // Runs from 190 to 234 in a button 220 wide and starts 8 above it, so the badge overhangs the
    // corner. The button's 40 from the row's edge leaves room for the extra 14.
    Platform::Node& badge = UI::TopLeftNode(node, "Counter", 190, -8, 44, 44);
    auto& badgeImage = badge.AddComponent<Platform::Image>();
    badgeImage.SetColor(Accent);
    // The badge covers part of the button, so its image must not catch taps meant for the button
    // below.
    badgeImage.SetRaycastTarget(false);
    Platform::Text& count = UI::MiddleText(badge, 28, Bar, Platform::HorizontalTextAlignment::Center);
    Platform::Node& mark = UI::TopLeftNode(node, "ActiveMark", 0, 28, 16, 16);
    auto& markImage = mark.AddComponent<Platform::Image>();
    markImage.SetColor(Accent);
    markImage.SetRaycastTarget(false);
    // The badge is given to two owners of its state: this component and, through parts, the tab. A
    // change to how it is shown has to consider both.
    node.AddComponent<FiltersButton>().SetCounterContainer(&badge);
    parts.filtersButton = &button;
    parts.filtersButtonIcon = &iconImage;
    parts.filtersButtonActiveContainer = &badge;
    parts.activeFiltersCountText = &count;
    parts.filtersImage = &markImage;
}

ToonsTab& BuildToonsPanel(Platform::Node& panel)
{
    // Collects the pieces while the panel is being built. They are moved into the tab at the end,
    // so every field must be filled before that point.
    ToonsTab::Parts parts;
    parts.logoButton = &PanelHeader(panel, "main_tab_catalogue");
    std::vector<TabSelectorButton*> buttons =
        SubTabStrip(panel, {"catalogue_tab_full_screen", "catalogue_tab_grid", "catalogue_tab_search"},
                    {"FullScreenView", "Grid", "Search"}, 3);
    Platform::Node& views = Inset(panel, "Views", 0, T::HeaderHeight + T::SubTabsHeight, 0, 0);
    std::vector<Platform::CanvasGroup*> groups(3, nullptr);

    UI::ScrollerControllerSettings fullScreen;
    fullScreen.dataViewTemplate = std::string(ToonsTabTemplates::FullScreenCard);
    fullScreen.containerTemplate = std::string(ToonsTabTemplates::FullScreenRow);
    fullScreen.baseSize = {ToonsTabTemplates::FullScreenCardWidth, ToonsTabTemplates::FullScreenCardHeight};
    fullScreen.isFullScreenHeight = true;
    fullScreen.loadingPlaceholderRows = 1;
    MultipageScrollerContainer& fullScreenView = CatalogueView(views, "FullScreenView", groups[0], fullScreen);
    // This is the list node that carries the scroller, not the view around it. Scroller() is asked
    // only after CatalogueView has set the container's parts.
    parts.safeAreaTransform = &fullScreenView.Scroller()->GetNode().Transform();

    UI::ScrollerControllerSettings grid;
    grid.dataViewTemplate = std::string(Series::ToonCardTemplates::ToonCardSorted);
    grid.containerTemplate = std::string(ToonsTabTemplates::GridRow);
    grid.baseSize = {ToonsTabTemplates::GridCardWidth, ToonsTabTemplates::GridCardHeight};
    grid.spacing = 16;
    grid.containerPadding = {14, 14, 8, 8};
    grid.loadingPlaceholderRows = 3;
    MultipageScrollerContainer& gridView = CatalogueView(views, "Grid", groups[1], grid);

    // A child of the shared area and not of a single view, so it keeps its place and its chosen
    // order when the user switches between full screen and grid.
    Platform::Node& sortRow = UI::TopBandNode(views, "SortRow", 0, 0, 0, T::SortRowHeight);
    sortRow.AddComponent<Platform::Image>().SetColor(Page);
    parts.sortingDropdown = &SortDropdown(
        sortRow, {"catalogue_sort_title", "catalogue_sort_views", "catalogue_sort_likes", "catalogue_sort_updates"});
    FiltersButtonNode(sortRow, parts);

    // Unlike the two lists it starts at the very top of the area, with no room left for the sort
    // row, and as a later child it is drawn over that row.
    Platform::Node& search = Inset(views, "Search", 0, 0, 0, 0);
    groups[2] = &search.AddComponent<Platform::CanvasGroup>();
    ToonsTabTemplates::BuildSearchView(search);
    // Only the first view is on at first: the others, and the search's requests, start when shown.
    gridView.GetNode().SetActive(false);
    search.SetActive(false);
    // Same order as the buttons and groups. The search view has no scroller container, so its
    // entry is null and users of this list must check for that.
    parts.tabScrollerContainers = {&fullScreenView, &gridView, nullptr};

    // The strip comes before the tab, so that it is ready when the tab first starts.
    auto& selector = panel.AddComponent<TabSelector>();
    selector.SetButtons(buttons);
    selector.SetTabs(groups);
    // The search view and its most-searched block start when the view is first shown.
    selector.SetDisableInactiveTabsObjects(true);
    parts.tabSelector = &selector;
    auto& toons = panel.AddComponent<ToonsTab>();
    toons.SetParts(std::move(parts));
    return toons;
}

// The store's tabs under the panel's header, the logo scrolling the shown tab to its top.
MainScreenShopTab& BuildShopPanel(Platform::Node& panel)
{
    Platform::Button& logoButton = PanelHeader(panel, "main_tab_shop");
    auto& shop = panel.AddComponent<MainScreenShopTab>();
    // The store's tabs start below the header. Both values are set during the build because
    // MainScreenShopTab::Start reads them once, and an empty tab list makes it stop there.
    shop.SetViews(&logoButton, Commerce::ShopScreen::BuildStoreTabs(panel, T::HeaderHeight));
    return shop;
}

// The home feed under the panel's header, the logo scrolling it to its top.
HomeTab& BuildHomePanel(Platform::Node& panel)
{
    Platform::Button& logoButton = PanelHeader(panel, "main_tab_home");
    // The feed builder only learns the header's height, so the header and its logo button are made
    // here and the button is attached afterwards.
    HomeTab& home = HomeTemplates::BuildHomePanel(panel, T::HeaderHeight);
    home.SetLogoButton(&logoButton);
    return home;
}

void BuildMainScreen(Platform::Node& root)
{
    root.SetName(std::string(MainScreen::ScreenType));
    root.Transform().FillParent();
    root.AddComponent<Platform::Image>().SetColor(Page);
    // Library, catalogue, home, shop: this order is shared by the tab bar's buttons and by
    // MainScreen::Tab, whose value is used as an index below. A new panel has to be added at the
    // same place in each.
    std::vector<Platform::CanvasGroup*> panels;
    panels.push_back(&Panel(root, "MyLibraryTab", T::TabBarHeight));
    panels.push_back(&Panel(root, "ToonsTab", T::TabBarHeight));
    panels.push_back(&Panel(root, "HomeTab", T::TabBarHeight));
    panels.push_back(&Panel(root, "ShopTab", T::TabBarHeight));
    MyLibraryTab& library = BuildLibraryPanel(panels[0]->GetNode());
    ToonsTab& toons = BuildToonsPanel(panels[1]->GetNode());
    HomeTab& home = BuildHomePanel(panels[2]->GetNode());
    MainScreenShopTab& shop = BuildShopPanel(panels[3]->GetNode());
    // Built after the panels, so the bar is a later sibling and is drawn over them.
    std::vector<TabSelectorButton*> buttons = BuildTabBar(root);
    auto& selector = root.AddComponent<TabSelector>();
    selector.SetButtons(std::move(buttons));
    selector.SetTabs(panels);
    // The app opens on the home feed.
    selector.SetInitialSelectionIndex(static_cast<int>(MainScreen::Tab::Home));
    // Added last, when the selector and all four tabs exist; the screen receives plain pointers to
    // components that its own node tree owns.
    root.AddComponent<MainScreen>().SetParts(&selector, &library, &toons, &home, &shop);
}

void BuildRow(Platform::Node& root)
{
    root.SetName("LibraryRow");
    // The row is registered empty. Its cards come from the template named in each list's
    // dataViewTemplate, so one row template serves lists with different cards.
    root.AddComponent<UI::ScrollerDataViewsContainer>();
}

void BuildMessageCell(Platform::Node& root, const char* name, const char* key, float height)
{
    root.SetName(name);
    root.AddComponent<Platform::RecyclingScrollerCellView>();
    // The message is stretched to the cell and gives it no height of its own, so the height has to
    // be stated here for the list's layout.
    root.AddComponent<Platform::LayoutElement>().SetPreferredHeight(height);
    Caption(Inset(root, "Message", 80, 0, 80, 0), key, 36, Muted, Platform::HorizontalTextAlignment::Center);
}

void BuildSortOptions(Platform::Node& root)
{
    root.SetName("LibrarySortOptions");
    root.Transform().FillParent();
    // A black layer at 0.3 alpha over the whole parent: it dims what lies behind, and the options
    // box is its child, drawn on top.
    root.AddComponent<Platform::Image>().SetColor(Platform::Color(0, 0, 0, 0.3f));
    auto& group = root.AddComponent<Platform::CanvasGroup>();
    Platform::Node& box = root.CreateChild("Options");
    Platform::RectTransform& rect = box.Transform();
    rect.SetAnchorMin({0.5f, 0.5f});
    rect.SetAnchorMax({0.5f, 0.5f});
    // With the pivot at the top left, the box extends right and down from wherever its position is
    // set.
    rect.SetPivot({0, 1});
    // Four options of 96 make 384, matching the four keys SortDropdown takes, and 600 is the
    // dropdown's own width. Another number of options needs another height here.
    rect.SetSizeDelta({600, 4 * 96});
    box.AddComponent<Platform::Image>().SetColor(Bar);
    auto& layout = box.AddComponent<Platform::VerticalLayoutGroup>();
    layout.SetChildControlWidth(true);
    // The layout stretches the options to the box's width but leaves their height alone, so each
    // keeps the 96 set by its own template.
    layout.SetChildControlHeight(false);
    layout.SetChildForceExpandWidth(true);
    layout.SetChildForceExpandHeight(false);
    auto& options = root.AddComponent<OverlayDropdownOptions>();
    options.SetOptionsContainer(&rect);
    options.SetCanvasGroup(&group);
    options.SetButtonTemplate(std::string(T::SortOption));
}

void BuildSortOption(Platform::Node& root)
{
    root.SetName("LibrarySortOption");
    // The height is set here for the options box, whose layout does not control it, and again as
    // the preferred height. The two should stay equal, and in step with the box's 4 * 96.
    root.Transform().SetSizeDelta({600, 96});
    root.AddComponent<Platform::LayoutElement>().SetPreferredHeight(96);
    Platform::Node& background = Inset(root, "Background", 0, 0, 0, 0);
    background.AddComponent<Platform::Image>().SetColor(Platform::Color(0.93f, 0.92f, 1, 1));
    // The background has a group of its own, so it can be shown or faded for an option without
    // touching the label.
    auto& backgroundGroup = background.AddComponent<Platform::CanvasGroup>();
    Platform::Text& label = UI::MiddleText(Inset(root, "Label", 32, 0, 32, 0), 32, Ink);
    auto& button = root.AddComponent<OverlayDropdownOptionsButton>();
    button.SetButton(&root.AddComponent<Platform::Button>());
    button.SetBackground(&backgroundGroup);
    button.SetLabel(&label);
    button.SetColors(Accent, Ink);
}

} // namespace

// Adds builders under their names; the trees are made only when a template is instantiated. The
// names must be the ones the list settings and dropdowns above refer to.
void MainScreenTemplates::Register(Platform::TemplateRegistry& templates)
{
    templates.Register(std::string(MainScreen::TemplatePath), BuildMainScreen);
    templates.Register(std::string(LibraryRow), BuildRow);
    templates.Register(std::string(LibraryEmpty),
                       [](Platform::Node& root) { BuildMessageCell(root, "LibraryEmpty", "library_empty", 400); });
    templates.Register(std::string(LibraryNoData),
                       [](Platform::Node& root) { BuildMessageCell(root, "LibraryNoData", "library_no_data", 400); });
    templates.Register(std::string(LibraryEnd), [](Platform::Node& root) {
        root.SetName("LibraryEnd");
        root.AddComponent<Platform::RecyclingScrollerCellView>();
        // The recommendations strip closes every list, when the app has it.
        Platform::TemplateRegistry& shared = Platform::TemplateRegistry::Shared();
        const bool strip = shared.Contains(std::string(IYouMayAlsoLike::TemplatePath));
        // The first 48 are empty space under the last row. With the strip the cell grows by
        // exactly TemplateHeight, and the slot below starts at 48, so it ends at the cell's bottom
        // edge.
        root.AddComponent<Platform::LayoutElement>().SetPreferredHeight(strip ? 48 + IYouMayAlsoLike::TemplateHeight
                                                                              : 48);
        if (strip) {
            Platform::Node& slot = UI::TopBandNode(root, "YouMayAlsoLike", 0, 0, 48, IYouMayAlsoLike::TemplateHeight);
            shared.Instantiate(std::string(IYouMayAlsoLike::TemplatePath), &slot).Transform().FillParent();
        }
    });
    templates.Register(std::string(SortOptions), BuildSortOptions);
    templates.Register(std::string(SortOption), BuildSortOption);
    // The catalogue's cards, rows and end cell are registered along with the screen, since
    // BuildToonsPanel names them in its settings.
    ToonsTabTemplates::Register(templates);
}

} // namespace Orvane::Discovery
