/*
 * Builds the settings panel, its option rows and its theme swatches as node trees, together with
 * the button that opens the panel. Register stores the three builders under their paths, while
 * Build makes only the button, an anchor and a dropdown that knows the panel by its path, so the
 * builders have to be registered before the panel is created. BuildPanel stacks section cards in a
 * column, and in each section the value provider is added before the component that works with it.
 * Sections are wired to each other and to the panel by plain pointers and references to nodes and
 * components of the same tree.
 */
#include "src/reader/screen/ReadPageSettingsPanelTemplate.h"

#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/LayoutRebuilder.h"
#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "src/reader/settings/AutoScrollSettingDropdownValueProvider.h"
#include "src/reader/settings/AutoUnlockSettingValuesProvider.h"
#include "src/reader/settings/FontSizeSettingValueProvider.h"
#include "src/reader/settings/LanguageSettingDropdownValueProvider.h"
#include "src/reader/settings/LineSpacingSettingValueProvider.h"
#include "src/reader/settings/ReadPageOverlayDropdown.h"
#include "src/reader/settings/ReadPageOverlayDropdownThemeSelector.h"
#include "src/reader/settings/ReadPageOverlayOption.h"
#include "src/reader/settings/ReadPageOverlayOptions.h"
#include "src/reader/settings/ReadPageOverlaySectionFoldout.h"
#include "src/reader/settings/ReadPageOverlaySectionVisibilityController.h"
#include "src/reader/settings/ReadPageOverlayStepper.h"
#include "src/reader/settings/ReadPageOverlayToggle.h"
#include "src/reader/settings/ReadPageThemeSelectorValueProvider.h"
#include "src/ui/helpers/AppIcons.h"
#include "src/ui/helpers/PointerClickHelper.h"
#include "src/ui/helpers/TemplateNodes.h"

namespace Orvane::Reader {

namespace {

using Self = ReadPageSettingsPanelTemplate;

const Platform::Color Dim{0.0f, 0.0f, 0.0f, 0.5f};
const Platform::Color CardFill{0.2f, 0.2f, 0.22f, 1.0f};
const Platform::Color HeaderFill{0.24f, 0.24f, 0.26f, 1.0f};
const Platform::Color White{1.0f, 1.0f, 1.0f, 1.0f};
const Platform::Color Grey{0.7f, 0.7f, 0.7f, 1.0f};
const Platform::Color RowText{0.75f, 0.75f, 0.75f, 1.0f};
// The second colour in each pair of state colours below, and the tint of the "on" switch, so one
// change here recolours the selected rows, the section headers' second state and the settings
// button alike.
const Platform::Color Active{1.0f, 0.78f, 0.2f, 1.0f};
const Platform::Color ButtonIdle{0.4f, 0.4f, 0.43f, 1.0f};
// The title bar's ink, for the settings button on it.
const Platform::Color BarInk{0.13f, 0.13f, 0.16f, 1.0f};
// Serves as the panel's side margin, the titles' left indent and the controls' distance from the
// right edge; the offsets added to it below assume the control widths used there.
constexpr float Inset = 48.0f;
constexpr float TitleSize = 54.0f;
constexpr float ValueSize = 48.0f;

// The panel's column follows its sections as they unfold.
class RelayoutParentOnResize : public Platform::Component {
public:
    void OnRectTransformDimensionsChange() override
    {
        // The column leaves heights to its children, so a card that grows or shrinks has to ask
        // for a new layout of its parent, or the cards below it would keep their old places.
        if (Platform::RectTransform* parent = Transform().ParentRect())
            Platform::LayoutRebuilder::MarkLayoutForRebuild(*parent);
    }
};

// Full width at a distance from the parent's top.
void PlaceTop(Platform::Node& node, float y, float height)
{
    Platform::RectTransform& rect = node.Transform();
    rect.SetAnchorMin({0, 1});
    rect.SetAnchorMax({1, 1});
    rect.SetPivot({0.5f, 1});
    // Anchored positions grow upwards, hence the minus: y = 168 puts the node's top edge 168 units
    // below the parent's. A size delta of 0 across makes it exactly as wide as the parent.
    rect.SetAnchoredPosition({0, -y});
    rect.SetSizeDelta({0, height});
}

// A box of a fixed size at the right edge, centred vertically, `right` from the edge.
void PlaceRight(Platform::Node& node, float right, Platform::Vector2 size)
{
    Platform::RectTransform& rect = node.Transform();
    rect.SetAnchorMin({1, 0.5f});
    rect.SetAnchorMax({1, 0.5f});
    rect.SetPivot({1, 0.5f});
    // The pivot is on the node's right edge, so `right` measures the free space beside it: a box
    // 180 wide at 168 covers the strip from 168 to 348 units from the parent's edge.
    rect.SetAnchoredPosition({-right, 0});
    rect.SetSizeDelta(size);
}

void Title(Platform::Node& parent, const char* text)
{
    Platform::Node& title = parent.CreateChild("Title");
    title.Transform().FillParent();
    title.Transform().SetOffsetMin({Inset, 0});
    UI::MiddleText(title, TitleSize, White).SetText(text);
}

// A section card of a fixed height, named after its setting.
Platform::Node& Card(Platform::Node& column, const char* name, float height)
{
    Platform::Node& root = column.CreateChild(name);
    // The zero is only a starting value: in the panel, the column's layout group sets the card's
    // vertical place and keeps the height given here.
    PlaceTop(root, 0, height);
    root.AddComponent<Platform::Image>().SetColor(CardFill);
    return root;
}

// One row of a drop-down list, registered under OptionPath. The text stays empty here and the row
// component gets its label, toggle and colours, so it can be filled in after the row is made.
void BuildOption(Platform::Node& root)
{
    root.SetName("Option");
    PlaceTop(root, 0, Self::RowHeight);
    auto& row = root.AddComponent<ReadPageOverlayOption>();
    auto& toggle = root.AddComponent<Platform::Toggle>();
    root.AddComponent<Platform::Image>().SetColor(CardFill);
    Platform::Node& label = root.CreateChild("Label");
    label.Transform().FillParent();
    // Starts the label 60 units from the left, 12 further in than the section titles, so options
    // read as belonging to the header above.
    label.Transform().SetOffsetMin({Inset + 12, 0});
    row.SetToggle(&toggle);
    row.SetLabelField(&UI::MiddleText(label, ValueSize, White));
    row.SetColors(RowText, Active);
}

// One theme choice as a square, registered under ThemeSwatchPath. The background image and the
// toggle sit on the same node, so the whole square is both the sample and the touch area.
void BuildThemeSwatch(Platform::Node& root)
{
    root.SetName("Theme");
    root.Transform().SetSizeDelta({120, 120});
    auto& swatch = root.AddComponent<ReadPageOverlayDropdownThemeSelectorItem>();
    auto& background = root.AddComponent<Platform::Image>();
    swatch.SetBackground(&background);
    swatch.SetToggle(&root.AddComponent<Platform::Toggle>());
}

} // namespace

Platform::Node& Self::SectionCard(Platform::Node& column, const char* name)
{
    // The card starts at header height, which is its folded state. The mask cuts off whatever
    // reaches past the card's current height, and the resize component makes the column follow
    // when that height changes.
    Platform::Node& root = Card(column, name, Self::HeaderHeight);
    root.AddComponent<Platform::RectMask2D>();
    root.AddComponent<RelayoutParentOnResize>();
    return root;
}

// Completes a card made by SectionCard: a header that is itself the toggle, and below it a
// scrollable list that starts hidden. The section component is added first but receives its
// references at the end, once the nodes they point to exist. It is also appended to `foldouts`, so
// the caller can hand all the drop-down sections to the panel together.
ReadPageOverlaySectionFoldout& Self::FinishDropdownSection(Platform::Node& root, const char* title,
                                                           std::vector<IOverlaySectionFoldout*>& foldouts)
{
    auto& section = root.AddComponent<ReadPageOverlaySectionFoldout>();
    Platform::Node& header = root.CreateChild("Header");
    PlaceTop(header, 0, Self::HeaderHeight);
    auto& headerToggle = header.AddComponent<Platform::Toggle>();
    header.AddComponent<Platform::Image>().SetColor(HeaderFill);
    Title(header, title);
    Platform::Node& value = header.CreateChild("Value");
    value.Transform().FillParent();
    // Ends the value text 120 units before the right edge; the arrow takes 36 to 96 there, which
    // leaves a gap of 24 between them.
    value.Transform().SetOffsetMax({-120, 0});
    Platform::Node& arrow = header.CreateChild("Arrow");
    PlaceRight(arrow, 36, {60, 60});
    Platform::Node& scrollNode = root.CreateChild("Scroll");
    // Folded, the list has no height and is inactive; its top edge already lies at the header's
    // bottom, so unfolding only has to give it a height.
    PlaceTop(scrollNode, Self::HeaderHeight, 0);
    scrollNode.SetActive(false);
    auto& scroll = scrollNode.AddComponent<Platform::ScrollRect>();
    scroll.SetHorizontal(false);
    Platform::Node& viewport = scrollNode.CreateChild("Viewport");
    viewport.Transform().FillParent();
    viewport.AddComponent<Platform::RectMask2D>();
    Platform::Node& content = viewport.CreateChild("Content");
    PlaceTop(content, 0, 0);
    auto& rows = content.AddComponent<Platform::VerticalLayoutGroup>();
    rows.SetPadding({0, 0, 24, 24});
    rows.SetSpacing(12);
    // Rows keep the height BuildOption gives them, and the fitter sizes the content from their
    // sum: five rows take 5 * 120 + 4 * 12 = 648 units, plus the padding.
    rows.SetChildControlHeight(false);
    rows.SetChildForceExpandHeight(false);
    content.AddComponent<Platform::ContentSizeFitter>().SetVerticalFit(
        Platform::ContentSizeFitter::FitMode::PreferredSize);
    scroll.SetViewport(&viewport.Transform());
    scroll.SetContent(&content.Transform());
    section.SetToggle(&headerToggle);
    section.SetOptionsLayout(&rows);
    section.SetCanvasGroup(&scrollNode.AddComponent<Platform::CanvasGroup>());
    // The group sits on the node that holds the rows, separate from the header's toggle, which
    // opens the list and must not count as one of the options.
    section.SetToggleGroup(&content.AddComponent<Platform::ToggleGroup>());
    section.SetValueField(&UI::MiddleText(value, ValueSize, Grey, Platform::HorizontalTextAlignment::Right));
    section.SetOptionsScrollRect(&scroll);
    section.SetFoldButtonImage(
        &UI::AppIcons::SetIcon(arrow.AddComponent<Platform::Image>(), UI::AppIcons::Unfold, Grey));
    // Rows are made from this registered template rather than here, as their number comes from the
    // provider.
    section.SetOptionTemplate(std::string(Self::OptionPath));
    section.SetMaxItemsCount(Self::MaxVisibleRows);
    section.SetStates({Grey, Grey, 1.0f}, {Active, Active, -1.0f});
    foldouts.push_back(&section);
    return section;
}

// Makes only the card and its title. The switch is left to FinishSwitchSection so that the caller
// can put the value provider on the card in between.
Platform::Node& Self::SwitchCard(Platform::Node& column, const char* name, const char* title)
{
    Platform::Node& root = Card(column, name, Self::HeaderHeight);
    Title(root, title);
    return root;
}

void Self::FinishSwitchSection(Platform::Node& root)
{
    Platform::Node& switchNode = root.CreateChild("Switch");
    PlaceRight(switchNode, Inset, {168, 96});
    // Clear, it takes the taps; the "on" switch covers the "off" one while on.
    switchNode.AddComponent<Platform::Image>().SetColor(White.WithAlpha(0));
    // The "off" icon is created before the "on" icon of the same size and place, so that the
    // latter is drawn above it. Only the "on" icon is tied to the toggle; the "off" one stays
    // visible underneath.
    UI::AppIcons::AddIcon(switchNode, UI::AppIcons::SwitchOff, Grey, 168, {0.5f, 0.5f}, {0, 0});
    Platform::Image& on = UI::AppIcons::AddIcon(switchNode, UI::AppIcons::SwitchOn, Active, 168, {0.5f, 0.5f}, {0, 0});
    auto& switchToggle = switchNode.AddComponent<Platform::Toggle>();
    switchToggle.SetMarkGraphic(&on);
    root.AddComponent<ReadPageOverlayToggle>().SetToggle(&switchToggle);
}

namespace {

// A round button showing only its icon.
Platform::Button& SmallButton(Platform::Node& parent, const char* name, std::string_view icon, float right)
{
    Platform::Node& node = parent.CreateChild(name);
    PlaceRight(node, right, {108, 108});
    UI::AppIcons::SetPicture(node.AddComponent<Platform::Image>(), icon, White, ButtonIdle);
    return node.AddComponent<Platform::Button>();
}

// A card with a value between two buttons. Counted from the right edge, Add covers 48 to 156, the
// value 168 to 348 and Subtract 360 to 468, which leaves 12 units between neighbours; a change to
// one width has to move the offsets after it.
template <class Provider>
Platform::Node& StepperSection(Platform::Node& column, const char* name, const char* title)
{
    Platform::Node& root = Card(column, name, Self::HeaderHeight);
    Title(root, title);
    root.AddComponent<Provider>();
    auto& stepper = root.AddComponent<ReadPageOverlayStepper>();
    Platform::Button& add = SmallButton(root, "Add", UI::AppIcons::Add, Inset);
    Platform::Node& value = root.CreateChild("Value");
    PlaceRight(value, Inset + 120, {180, 108});
    stepper.SetValueField(&UI::MiddleText(value, ValueSize, Grey, Platform::HorizontalTextAlignment::Center));
    Platform::Button& subtract = SmallButton(root, "Subtract", UI::AppIcons::Subtract, Inset + 312);
    stepper.SetButtons(&add, &subtract);
    return root;
}

// Builds the whole panel under an empty root. The order of the section calls is the order of the
// cards on screen, as the column lays out its children in sequence.
void BuildPanel(Platform::Node& root)
{
    root.SetName("SettingsPanel");
    root.Transform().FillParent();
    auto& panel = root.AddComponent<ReadPageOverlayOptions>();
    panel.SetCanvasGroup(&root.AddComponent<Platform::CanvasGroup>());
    // The dimmed background fills the panel and is created before the column, so the cards lie
    // over it and its click helper gets the taps that land beside them.
    Platform::Node& background = root.CreateChild("Background");
    background.Transform().FillParent();
    background.AddComponent<Platform::Image>().SetColor(Dim);
    panel.SetBackgroundClickHelper(&background.AddComponent<UI::PointerClickHelper>());
    Platform::Node& column = root.CreateChild("Container");
    PlaceTop(column, 0, 0);
    // PlaceTop made the column as wide as its parent; these two lines pull in the sides and keep
    // the vertical offsets. Under a parent 1080 wide the cards become 1080 - 2 * 48 = 984 wide.
    column.Transform().SetOffsetMin({Inset, column.Transform().OffsetMin().y});
    column.Transform().SetOffsetMax({-Inset, column.Transform().OffsetMax().y});
    auto& layout = column.AddComponent<Platform::VerticalLayoutGroup>();
    layout.SetChildControlHeight(false);
    layout.SetChildForceExpandHeight(false);
    layout.SetSpacing(6);
    column.AddComponent<Platform::ContentSizeFitter>().SetVerticalFit(
        Platform::ContentSizeFitter::FitMode::PreferredSize);
    panel.SetOptionsContainer(&column.Transform());

    std::vector<IOverlaySectionFoldout*> foldouts;
    Self::DropdownSection<AutoScrollSettingDropdownValueProvider>(column, "AutoScrollSection", "Auto-scroll", foldouts);

    Platform::Node& autoUnlock = Self::SwitchCard(column, "AutoUnlockSection", "Auto-unlock");
    // The provider has to be on the card before FinishSwitchSection adds the toggle component, the
    // same order SwitchSection keeps.
    autoUnlock.AddComponent<AutoUnlockSettingValuesProvider>();
    Self::FinishSwitchSection(autoUnlock);
    // The switch covers 48 to 216 units from the right edge, so an offset of 48 + 192 = 240 leaves
    // 24 between it and the info button.
    panel.SetAutoUnlockInfoButton(&SmallButton(autoUnlock, "Info", UI::AppIcons::Info, Inset + 192));

    Platform::Node& fontSize = StepperSection<FontSizeSettingValueProvider>(column, "FontSizeSection", "Font size");
    Platform::Node& lineSpacing =
        StepperSection<LineSpacingSettingValueProvider>(column, "LineSpacingSection", "Line spacing");

    // Put together by hand, because its choices are shown side by side on the card itself: it
    // neither folds nor steps, and so is not added to `foldouts`.
    Platform::Node& theme = Card(column, "ThemeSection", Self::HeaderHeight);
    Title(theme, "Theme");
    auto& themeProvider = theme.AddComponent<ReadPageThemeSelectorValueProvider>();
    Platform::Node& swatches = theme.CreateChild("Swatches");
    PlaceRight(swatches, Inset, {540, 120});
    auto& row = swatches.AddComponent<Platform::HorizontalLayoutGroup>();
    row.SetSpacing(24);
    row.SetChildControlWidth(false);
    row.SetChildForceExpandWidth(false);
    auto& selector = theme.AddComponent<ReadPageOverlayDropdownThemeSelector>();
    selector.SetSelectorContainer(&swatches);
    // The swatches are made from the template at this path inside the container, and share the
    // toggle group placed on that container.
    selector.SetSelectorItemTemplate(std::string(Self::ThemeSwatchPath));
    selector.SetSelectorToggleGroup(&swatches.AddComponent<Platform::ToggleGroup>());
    selector.SetValueProvider(&themeProvider);

    auto& language =
        Self::DropdownSection<LanguageSettingDropdownValueProvider>(column, "LanguageSection", "Language", foldouts);
    // DropdownSection returns the provider and not the section, so the close invoker goes to the
    // language provider.
    language.SetDropdownOptionsCloseInvoker(&panel.OptionsCloseInvoker());
    // Comes after the last drop-down section, since the vector is moved into the panel and holds
    // nothing dependable afterwards.
    panel.SetSectionFoldouts(std::move(foldouts));

    // Typography is a novel's only.
    auto& novelOnly = root.AddComponent<ReadPageOverlaySectionVisibilityController>();
    novelOnly.SetToonType("novel");
    novelOnly.SetSections({&fontSize, &lineSpacing, &theme});
}

} // namespace

// Puts the button and the opening position into the title bar, but the dropdown itself under
// `root`. The panel is not built here: the dropdown gets its template path and returns to the
// caller for further wiring.
ReadPageOverlayDropdown& ReadPageSettingsPanelTemplate::Build(Platform::Node& root, Platform::Node& titleBar)
{
    Platform::Node& buttonNode = titleBar.CreateChild("SettingsButton");
    Platform::RectTransform& buttonRect = buttonNode.Transform();
    buttonRect.SetAnchorMin({1, 0.5f});
    buttonRect.SetAnchorMax({1, 0.5f});
    buttonRect.SetPivot({1, 0.5f});
    // 108 + 60 = 168 units from the right edge stay free for the close button; this button then
    // covers 168 to 276.
    buttonRect.SetAnchoredPosition({-ButtonSize - 60, 0});
    buttonRect.SetSizeDelta({ButtonSize, ButtonSize});
    // The dropdown tints the icon by its open state.
    UI::AppIcons::SetIcon(buttonNode.AddComponent<Platform::Image>(), UI::AppIcons::Settings, BarInk);
    auto& button = buttonNode.AddComponent<Platform::Button>();
    // The panel opens right below the title bar.
    Platform::Node& target = titleBar.CreateChild("SettingsPanelTarget");
    Platform::RectTransform& targetRect = target.Transform();
    // A marker without height along the bar's bottom edge. With its pivot at the top and the
    // offset of -24, the panel's opening position lies 24 units below the bar.
    targetRect.SetAnchorMin({0, 0});
    targetRect.SetAnchorMax({1, 0});
    targetRect.SetPivot({0.5f, 1});
    targetRect.SetSizeDelta({0, 0});
    targetRect.SetAnchoredPosition({0, -24});
    Platform::Node& dropdownNode = root.CreateChild("SettingsDropdown");
    auto& dropdown = dropdownNode.AddComponent<ReadPageOverlayDropdown>();
    dropdown.SetButton(&button);
    dropdown.SetOptionsTemplate(std::string(PanelPath));
    dropdown.SetOptionsTargetPosition(&targetRect);
    dropdown.SetStateColors(BarInk, Active);
    return dropdown;
}

void ReadPageSettingsPanelTemplate::Register(Platform::TemplateRegistry& templates)
{
    templates.Register(std::string(PanelPath), [](Platform::Node& root) { BuildPanel(root); });
    templates.Register(std::string(OptionPath), [](Platform::Node& root) { BuildOption(root); });
    templates.Register(std::string(ThemeSwatchPath), [](Platform::Node& root) { BuildThemeSwatch(root); });
}

} // namespace Orvane::Reader
