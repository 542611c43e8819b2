/*
 * Puts a reader screen with a settings button on a phone-sized canvas and hands tests the means to
 * drive the overlay panel behind it. The constructor registers a row and a panel template in the
 * shared registry and wires a dropdown to the button; the first click creates the panel, which
 * runs BuildPanel and, through it, BuildSection for each option list. Those calls fill the pointer
 * vectors the accessors read. Tests then edit a provider's fields, raise its onUpdate and run the
 * loop, and the destructor takes the nodes down before the templates.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/di/Container.h"
#include "platform/runtime/Loop.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/LayoutRebuilder.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "src/reader/IReadPageScreenSettingDropdownValueProvider.h"
#include "src/reader/settings/ReadPageOverlayDropdown.h"
#include "src/reader/settings/ReadPageOverlayOption.h"
#include "src/reader/settings/ReadPageOverlayOptions.h"
#include "src/reader/settings/ReadPageOverlaySectionFoldout.h"
#include "src/backend/client/FakeLocalizationManager_testsupport.h"
#include "src/engagement/ISupportEmailSender.h"
#include "src/screens/ScreenStackFixture_testsupport.h"
#include "src/screens/UILayers.h"
#include "src/screens/UniversalPopup.h"
#include "src/screens/UniversalPopupHelper.h"

namespace Orvane::Reader::Testing {

// A dropdown setting the test owns: its list, its value and the values set through it.
class RecordingDropdownProvider : public Platform::Component, public IReadPageScreenSettingDropdownValueProvider {
public:
    [[nodiscard]] Platform::Subscription SubscribeOnUpdate(Platform::Handler<> handler) override
    {
        return onUpdate.Subscribe(std::move(handler));
    }
    std::string GetValue() const override { return value; }
    // Stores the value without raising onUpdate, so a label that changes after a pick was
    // refreshed by the section itself. The sets list keeps order and repeats, which lets a test
    // tell one call from two.
    void SetValue(std::string key) override
    {
        sets.push_back(key);
        value = key;
    }
    // Hands out the live vector: a test that assigns values changes what the next call returns,
    // with no event to announce it.
    const std::vector<ReadPageSettingOption>& GetValues() override { return values; }

    std::vector<ReadPageSettingOption> values;
    std::string value;
    std::vector<std::string> sets;
    Platform::Event<> onUpdate;
};

class NoUser : public StorageSystem::ICurrentUserIdProvider {
public:
    int GetCurrentUserId() const override { return 7; }
};

class NoMail : public Analytics::ISupportEmailSender {
public:
    void Send(Analytics::SupportEmailSource, const std::vector<std::pair<std::string, std::string>>&) override { }
};

// The panel's column follows its sections as they unfold, as the reader's template lays it out.
class RelayoutParentOnResize : public Platform::Component {
public:
    // The column stacks its sections but leaves their heights alone, so a section that changes its
    // own height has to ask for a new stacking. Without the mark, the sections below would keep
    // their old positions while one unfolds.
    void OnRectTransformDimensionsChange() override
    {
        if (Platform::RectTransform* parent = Transform().ParentRect())
            Platform::LayoutRebuilder::MarkLayoutForRebuild(*parent);
    }
};

// Options named "Option 0" .. with keys "k0" ..
inline std::vector<ReadPageSettingOption> NumberedOptions(int count)
{
    std::vector<ReadPageSettingOption> options;
    // The count must not be negative: the cast would turn it into a huge size and reserve would
    // throw. Zero gives an empty list.
    options.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        options.push_back({"k" + std::to_string(i), "Option " + std::to_string(i)});
    return options;
}

// The panel builder and the height sums in the tests share these sizes, so a change here moves
// both sides together.
constexpr float RowHeight = 40.0f;
constexpr float HeaderHeight = 60.0f;
constexpr float RowsPaddingTop = 8.0f;
constexpr float RowsPaddingBottom = 8.0f;
constexpr float RowsSpacing = 4.0f;

// Stretches a node across its parent's width and hangs it y below the parent's top edge. Both
// anchors sit on that edge, so the size delta's height is the real height, and y is negated
// because positive positions go up. PlaceTop(target, 64, 0), for instance, gives a line without
// height 64 below the top.
inline void PlaceTop(Platform::Node& node, float y, float height)
{
    Platform::RectTransform& rect = node.Transform();
    rect.SetAnchorMin({0, 1});
    rect.SetAnchorMax({1, 1});
    rect.SetPivot({0.5f, 1});
    rect.SetAnchoredPosition({0, -y});
    rect.SetSizeDelta({0, height});
}

inline Platform::Text& Label(Platform::Node& node, float size, Platform::Color color)
{
    auto& text = node.AddComponent<Platform::Text>();
    text.SetFontSize(size);
    text.SetColor(color);
    text.SetAlignment(Platform::HorizontalTextAlignment::Left, Platform::VerticalTextAlignment::Middle);
    text.SetRaycastTarget(false);
    return text;
}

// The settings panel as the reader's template builds it, on a phone-sized canvas: a dimmed
// background, a column of sections (each a dropdown section over a recording provider) below
// the settings button, rows from a row template.
class SettingsOverlayFixture {
public:
    static constexpr std::string_view RowPath = "Test/ReadPageOverlayOption";
    static constexpr std::string_view PanelPath = "Test/ReadPageOverlayOptions";
    static constexpr float Width = 360.0f;
    static constexpr float Height = 640.0f;

    // Takes one option list per section, in the order the sections appear, and the row limit that
    // BuildSection passes on. The lists are kept in a member because the sections are not built
    // until the panel is first opened.
    explicit SettingsOverlayFixture(std::vector<std::vector<ReadPageSettingOption>> sections, int maxItems = 7)
        : _sectionOptions(std::move(sections)), _maxItems(maxItems)
    {
        Platform::RectTransform& ui = uiNode.Transform();
        ui.SetAnchorMin({0, 0});
        ui.SetAnchorMax({0, 0});
        ui.SetPivot({0, 0});
        ui.SetSizeDelta({Width, Height});
        uiNode.AddComponent<Platform::Canvas>();
        UniversalPopup::RegisterTemplate(t.templates);
        services.Bind<UILayers>().FromInstance(*layers);
        services.Bind<UniversalPopupHelper>().FromInstance(popups);
        services.Build();
        auto& templates = Platform::TemplateRegistry::Shared();
        templates.Register(std::string(RowPath), [](Platform::Node& root) { BuildRow(root); });
        // The lambda holds this, because BuildPanel reads the option lists and fills the pointer
        // vectors. The registry outlives the fixture, so the entry has to be removed before the
        // fixture is gone, which the destructor does. The row template captures nothing.
        templates.Register(std::string(PanelPath), [this](Platform::Node& root) { BuildPanel(root); });
        Platform::Node& screen = layers->Screens().CreateChild("ReadPageScreen");
        screen.Transform().FillParent();
        screen.AddComponent<Platform::Image>().SetColor(Platform::Color(0.11f, 0.11f, 0.11f));
        Platform::Node& topBar = screen.CreateChild("TopBar");
        PlaceTop(topBar, 0, 56);
        topBar.AddComponent<Platform::Image>().SetColor(Platform::Color(0.16f, 0.16f, 0.17f));
        Platform::Node& buttonNode = topBar.CreateChild("SettingsButton");
        Platform::RectTransform& buttonRect = buttonNode.Transform();
        buttonRect.SetAnchorMin({1, 0.5f});
        buttonRect.SetAnchorMax({1, 0.5f});
        buttonRect.SetAnchoredPosition({-32, 0});
        buttonRect.SetSizeDelta({36, 36});
        button = &buttonNode.AddComponent<Platform::Button>();
        buttonNode.AddComponent<Platform::Image>();
        Platform::Node& target = screen.CreateChild("OptionsTarget");
        // The panel's column is expected to open here: 64 down leaves 8 under the top bar, which
        // is 56 high.
        PlaceTop(target, 64, 0);
        Platform::Node& dropdownNode = screen.CreateChild("SettingsDropdown");
        // Keeps the component from being enabled before its button, template, target, colors and
        // services are set; SetActive(true) below then enables it fully wired.
        dropdownNode.SetActive(false);
        dropdown = &dropdownNode.AddComponent<ReadPageOverlayDropdown>();
        dropdown->SetButton(button);
        dropdown->SetOptionsTemplate(std::string(PanelPath));
        dropdown->SetOptionsTargetPosition(&target.Transform());
        dropdown->SetStateColors(Inactive, Active);
        dropdown->Inject(services);
        dropdownNode.SetActive(true);
        loop.RunFrames(1);
    }
    // Nodes go first and a frame runs while the loop, the services and the templates still exist.
    // The two registry entries go last, so the next fixture can register the same paths. The
    // lookup result is used unchecked, so a test must leave ReadPageScreen in place under that
    // name.
    ~SettingsOverlayFixture()
    {
        layers->Screens().Find("ReadPageScreen")->Destroy();
        for (const auto& child : layers->Overlay().Children())
            child->Destroy();
        loop.RunFrames(1);
        Platform::TemplateRegistry::Shared().Unregister(RowPath);
        Platform::TemplateRegistry::Shared().Unregister(PanelPath);
    }

    void Click() { button->onClick.Invoke(); }
    // Null until the first click creates the panel, so PanelAlpha may be called only after that.
    ReadPageOverlayOptions* Panel() const { return dropdown->Options(); }
    float PanelAlpha() const { return Panel()->CanvasGroup()->Alpha(); }
    // The vectors are empty until the panel exists, so before the first click these at calls throw
    // std::out_of_range.
    ReadPageOverlaySectionFoldout& Section(std::size_t i) const { return *sections.at(i); }
    RecordingDropdownProvider& Provider(std::size_t i) const { return *providers.at(i); }
    Platform::Toggle& Header(std::size_t i) const { return *headers.at(i); }
    // The row's toggle turning on, as a tap on it does.
    void Pick(std::size_t section, std::size_t row) { Section(section).Options().at(row)->Toggle()->SetIsOn(true); }
    Platform::RectTransform& Viewport(std::size_t i) const { return *viewports.at(i); }

    static inline const Platform::Color Inactive{1, 1, 1, 1};
    static inline const Platform::Color Active{1.0f, 0.78f, 0.2f, 1};

    Orvane::Testing::FakeLocalizationManager texts;
    // Declared before loop, uiNode, layers and popups, which refer into it; members are
    // initialised in this order and destroyed in reverse, so the references stay valid throughout.
    Orvane::Testing::ScreenStackFixture t;
    Platform::Loop& loop = t.loop;
    Platform::Node& uiNode = *t.layers.Screens().Parent();
    UILayers* layers = &t.layers;
    NoUser user;
    NoMail mail;
    UniversalPopupHelper popups{t.screens, user, texts, mail};
    Platform::Container services;
    Platform::Button* button = nullptr;
    ReadPageOverlayDropdown* dropdown = nullptr;
    // These four vectors own nothing: the components belong to their nodes. BuildSection appends
    // to all of them together, so index i means the same section in each. Nothing clears them, so
    // a second panel built in one fixture would land after the first one's entries.
    std::vector<ReadPageOverlaySectionFoldout*> sections;
    std::vector<RecordingDropdownProvider*> providers;
    std::vector<Platform::Toggle*> headers;
    std::vector<Platform::RectTransform*> viewports;

private:
    static void BuildRow(Platform::Node& root)
    {
        root.SetName("Option");
        root.Transform().SetAnchorMin({0, 1});
        root.Transform().SetAnchorMax({1, 1});
        root.Transform().SetPivot({0.5f, 1});
        // The row fixes its own height, because the list's layout group is told not to control it.
        root.Transform().SetSizeDelta({0, RowHeight});
        auto& row = root.AddComponent<ReadPageOverlayOption>();
        auto& toggle = root.AddComponent<Platform::Toggle>();
        root.AddComponent<Platform::Image>().SetColor(Platform::Color(0.2f, 0.2f, 0.22f));
        Platform::Node& label = root.CreateChild("Label");
        label.Transform().FillParent();
        label.Transform().SetOffsetMin({20, 0});
        row.SetToggle(&toggle);
        row.SetLabelField(&Label(label, 16, Platform::Color(1, 1, 1)));
        row.SetColors(Platform::Color(0.75f, 0.75f, 0.75f), Active);
    }

    void BuildPanel(Platform::Node& root)
    {
        root.SetName("SettingsPanel");
        root.Transform().FillParent();
        auto& panel = root.AddComponent<ReadPageOverlayOptions>();
        panel.SetCanvasGroup(&root.AddComponent<Platform::CanvasGroup>());
        // Created before the column, so as the earlier sibling it is drawn behind the sections.
        Platform::Node& background = root.CreateChild("Background");
        background.Transform().FillParent();
        background.AddComponent<Platform::Image>().SetColor(Platform::Color(0, 0, 0, 0.5f));
        panel.SetBackgroundClickHelper(&background.AddComponent<UI::PointerClickHelper>());
        Platform::Node& container = root.CreateChild("Container");
        PlaceTop(container, 0, 0);
        // Insets the column by 16 on both sides and puts the y offsets back as they were, since
        // the setters take both axes. A parent 360 wide leaves 328 for the sections.
        container.Transform().SetOffsetMin({16, container.Transform().OffsetMin().y});
        container.Transform().SetOffsetMax({-16, container.Transform().OffsetMax().y});
        auto& column = container.AddComponent<Platform::VerticalLayoutGroup>();
        // Sections set their own height as they unfold; with control on, the group would set it
        // too and work against them.
        column.SetChildControlHeight(false);
        column.SetChildForceExpandHeight(false);
        column.SetSpacing(2);
        container.AddComponent<Platform::ContentSizeFitter>().SetVerticalFit(
            Platform::ContentSizeFitter::FitMode::PreferredSize);
        panel.SetOptionsContainer(&container.Transform());
        std::vector<IOverlaySectionFoldout*> foldouts;
        for (std::size_t i = 0; i < _sectionOptions.size(); ++i)
            foldouts.push_back(&BuildSection(container, i));
        panel.SetSectionFoldouts(std::move(foldouts));
        Platform::Node& info = container.CreateChild("AutoUnlockInfo");
        PlaceTop(info, 0, 0);
        panel.SetAutoUnlockInfoButton(&info.AddComponent<Platform::Button>());
    }

    ReadPageOverlaySectionFoldout& BuildSection(Platform::Node& container, std::size_t index)
    {
        // Tests find nodes by this name, as in Container/Section0/Header/Value, and the section's
        // log channel ends in it.
        Platform::Node& root = container.CreateChild("Section" + std::to_string(index));
        PlaceTop(root, 0, HeaderHeight);
        root.AddComponent<Platform::Image>().SetColor(Platform::Color(0.2f, 0.2f, 0.22f));
        // Clips the list to the section's current height, so rows do not show outside it part way
        // through unfolding.
        root.AddComponent<Platform::RectMask2D>();
        root.AddComponent<RelayoutParentOnResize>();
        auto& provider = root.AddComponent<RecordingDropdownProvider>();
        provider.values = _sectionOptions[index];
        // Starts in the middle of the list: 3 options give index 1, k1, and 20 give index 10, k10.
        // The check for an empty list is needed because 0 / 2 would still read element 0.
        provider.value = provider.values.empty() ? std::string() : provider.values[provider.values.size() / 2].Key;
        auto& section = root.AddComponent<ReadPageOverlaySectionFoldout>();
        Platform::Node& header = root.CreateChild("Header");
        PlaceTop(header, 0, HeaderHeight);
        auto& headerToggle = header.AddComponent<Platform::Toggle>();
        header.AddComponent<Platform::Image>().SetColor(Platform::Color(0.24f, 0.24f, 0.26f));
        Platform::Node& title = header.CreateChild("Title");
        title.Transform().FillParent();
        title.Transform().SetOffsetMin({16, 0});
        Label(title, 18, Platform::Color(1, 1, 1)).SetText("Setting " + std::to_string(index));
        Platform::Node& value = header.CreateChild("Value");
        value.Transform().FillParent();
        value.Transform().SetOffsetMin({200, 0});
        Platform::Node& arrow = header.CreateChild("Arrow");
        arrow.Transform().SetAnchorMin({1, 0.5f});
        arrow.Transform().SetAnchorMax({1, 0.5f});
        arrow.Transform().SetAnchoredPosition({-20, 0});
        arrow.Transform().SetSizeDelta({12, 12});
        Platform::Node& scrollNode = root.CreateChild("Scroll");
        PlaceTop(scrollNode, HeaderHeight, 0);
        scrollNode.SetActive(false);
        auto& scroll = scrollNode.AddComponent<Platform::ScrollRect>();
        scroll.SetHorizontal(false);
        Platform::Node& viewport = scrollNode.CreateChild("Viewport");
        viewport.Transform().FillParent();
        viewport.AddComponent<Platform::RectMask2D>();
        Platform::Node& content = viewport.CreateChild("Content");
        PlaceTop(content, 0, 0);
        auto& rows = content.AddComponent<Platform::VerticalLayoutGroup>();
        // With the fitter below, three rows make the content 8 + 3 * 40 + 2 * 4 + 8 = 144 high.
        rows.SetPadding({0, 0, RowsPaddingTop, RowsPaddingBottom});
        rows.SetSpacing(RowsSpacing);
        rows.SetChildControlHeight(false);
        rows.SetChildForceExpandHeight(false);
        content.AddComponent<Platform::ContentSizeFitter>().SetVerticalFit(
            Platform::ContentSizeFitter::FitMode::PreferredSize);
        scroll.SetViewport(&viewport.Transform());
        scroll.SetContent(&content.Transform());
        auto& body = scrollNode.AddComponent<Platform::CanvasGroup>();
        section.SetToggle(&headerToggle);
        section.SetOptionsLayout(&rows);
        section.SetCanvasGroup(&body);
        // One group per section, so choosing a row in one list leaves the rows of the others
        // alone.
        section.SetToggleGroup(&content.AddComponent<Platform::ToggleGroup>());
        section.SetValueField(&Label(value, 16, Platform::Color(0.7f, 0.7f, 0.7f)));
        section.SetOptionsScrollRect(&scroll);
        section.SetFoldButtonImage(&arrow.AddComponent<Platform::Image>());
        section.SetOptionTemplate(std::string(RowPath));
        section.SetMaxItemsCount(_maxItems);
        ReadPageOverlaySectionFoldout::State folded{Platform::Color(0.7f, 0.7f, 0.7f),
                                                    Platform::Color(0.7f, 0.7f, 0.7f), 1.0f};
        ReadPageOverlaySectionFoldout::State unfolded{Active, Active, -1.0f};
        section.SetStates(folded, unfolded);
        sections.push_back(&section);
        providers.push_back(&provider);
        headers.push_back(&headerToggle);
        viewports.push_back(&viewport.Transform());
        return section;
    }

    std::vector<std::vector<ReadPageSettingOption>> _sectionOptions;
    int _maxItems;
};

} // namespace Orvane::Reader::Testing
