#include "tests/e2e/E2eTest_testsupport.h"

#include "src/core/localization/LocalizationManager.h"
#include "src/core/storage/AccountSpecificStorage.h"
#include "src/ui/ContentLoaderPool.h"

#include "platform/render/SdlRenderer.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "platform/window/FramePresenter.h"
#include "platform/window/ReferencePicture_testsupport.h"
#include "src/backend/records/ToonIncludeFlags.h"
#include "src/backend/records/ToonTypeFlags.h"
#include "src/backend/requests/catalogue/ListPublishedToonsRequest.h"
#include "src/reader/controls/ReadPageAutoScrollController.h"
#include "src/reader/screen/ReadPageScreenTemplate.h"
#include "src/reader/screen/ReaderScreenRig_testsupport.h"
#include "src/reader/settings/AutoScrollSettingDropdownValueProvider.h"
#include "src/reader/settings/ReadPageOverlayDropdown.h"
#include "src/reader/settings/ReadPageOverlayOption.h"
#include "src/reader/settings/ReadPageOverlayOptions.h"
#include "src/reader/settings/ReadPageOverlaySectionFoldout.h"
#include "src/ui/helpers/PointerClickHelper.h"

#include <gtest/gtest.h>

namespace Orvane::E2e {
namespace {

constexpr int W = 360;
constexpr int H = 640;
constexpr std::string_view PanelPath = "Tests/ReaderSettingsPanel";
constexpr std::string_view RowPath = "Tests/ReaderSettingsRow";
constexpr float HeaderHeight = 56.0f;
constexpr float RowHeight = 40.0f;

const Platform::Color Panel{0.97f, 0.97f, 0.98f, 1.0f};
const Platform::Color Ink{0.13f, 0.13f, 0.16f, 1.0f};
const Platform::Color Muted{0.45f, 0.45f, 0.5f, 1.0f};
const Platform::Color Accent{0.96f, 0.55f, 0.1f, 1.0f};

class NoEvents final : public Analytics::IAnalyticsController {
public:
    using Analytics::IAnalyticsController::SendEvent;
    void SendEvent(std::string_view, Analytics::AnalyticsOptions, bool,
                   const std::vector<Analytics::EventParameter>&) override
    {
    }
};

void Fill(Platform::Node& node, float left = 0, float right = 0)
{
    Platform::RectTransform& rect = node.Transform();
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetOffsetMin({left, 0});
    rect.SetOffsetMax({-right, 0});
}

void Top(Platform::Node& node, float y, float height)
{
    Platform::RectTransform& rect = node.Transform();
    rect.SetAnchorMin({0, 1});
    rect.SetAnchorMax({1, 1});
    rect.SetPivot({0.5f, 1});
    rect.SetAnchoredPosition({0, -y});
    rect.SetSizeDelta({0, height});
}

Platform::Text& Label(Platform::Node& node, float size, Platform::Color color)
{
    auto& text = node.AddComponent<Platform::Text>();
    text.SetFontSize(size);
    text.SetColor(color);
    text.SetAlignment(Platform::HorizontalTextAlignment::Left, Platform::VerticalTextAlignment::Middle);
    text.SetRaycastTarget(false);
    return text;
}

void BuildRow(Platform::Node& root)
{
    root.SetName("Option");
    Top(root, 0, RowHeight);
    auto& row = root.AddComponent<Reader::ReadPageOverlayOption>();
    auto& toggle = root.AddComponent<Platform::Toggle>();
    root.AddComponent<Platform::Image>().SetColor(Panel);
    Platform::Node& label = root.CreateChild("Label");
    Fill(label, 24);
    row.SetToggle(&toggle);
    row.SetLabelField(&Label(label, 16, Ink));
    row.SetColors(Muted, Accent);
}

// The reader's settings panel with its auto-scroll section over the reader's own provider.
void BuildPanel(Platform::Node& root, Reader::ReadPageAutoScrollController& autoScroll,
                Localization::ILocalizationManager& localization)
{
    root.SetName("SettingsPanel");
    Fill(root);
    auto& panel = root.AddComponent<Reader::ReadPageOverlayOptions>();
    panel.SetCanvasGroup(&root.AddComponent<Platform::CanvasGroup>());
    Platform::Node& background = root.CreateChild("Background");
    Fill(background);
    background.AddComponent<Platform::Image>().SetColor(Platform::Color(0, 0, 0, 0.45f));
    panel.SetBackgroundClickHelper(&background.AddComponent<UI::PointerClickHelper>());
    Platform::Node& column = root.CreateChild("Container");
    Top(column, 0, 0);
    column.Transform().SetOffsetMin({12, column.Transform().OffsetMin().y});
    column.Transform().SetOffsetMax({-12, column.Transform().OffsetMax().y});
    auto& layout = column.AddComponent<Platform::VerticalLayoutGroup>();
    layout.SetChildControlHeight(false);
    layout.SetChildForceExpandHeight(false);
    column.AddComponent<Platform::ContentSizeFitter>().SetVerticalFit(
        Platform::ContentSizeFitter::FitMode::PreferredSize);
    panel.SetOptionsContainer(&column.Transform());

    Platform::Node& sectionNode = column.CreateChild("AutoScroll");
    Top(sectionNode, 0, HeaderHeight);
    sectionNode.AddComponent<Platform::Image>().SetColor(Panel);
    sectionNode.AddComponent<Platform::RectMask2D>();
    sectionNode.AddComponent<Reader::AutoScrollSettingDropdownValueProvider>().SetServices(&autoScroll, &localization);
    auto& section = sectionNode.AddComponent<Reader::ReadPageOverlaySectionFoldout>();
    Platform::Node& header = sectionNode.CreateChild("Header");
    Top(header, 0, HeaderHeight);
    auto& headerToggle = header.AddComponent<Platform::Toggle>();
    header.AddComponent<Platform::Image>().SetColor(Panel);
    Platform::Node& title = header.CreateChild("Title");
    Fill(title, 16);
    Label(title, 17, Ink).SetText("Auto-scroll");
    Platform::Node& value = header.CreateChild("Value");
    Fill(value, 230, 40);
    Platform::Node& arrow = header.CreateChild("Arrow");
    arrow.Transform().SetAnchorMin({1, 0.5f});
    arrow.Transform().SetAnchorMax({1, 0.5f});
    arrow.Transform().SetAnchoredPosition({-20, 0});
    arrow.Transform().SetSizeDelta({10, 10});
    Platform::Node& scrollNode = sectionNode.CreateChild("Scroll");
    Top(scrollNode, HeaderHeight, 0);
    scrollNode.SetActive(false);
    auto& scroll = scrollNode.AddComponent<Platform::ScrollRect>();
    scroll.SetHorizontal(false);
    Platform::Node& viewport = scrollNode.CreateChild("Viewport");
    Fill(viewport);
    viewport.AddComponent<Platform::RectMask2D>();
    Platform::Node& content = viewport.CreateChild("Content");
    Top(content, 0, 0);
    auto& rows = content.AddComponent<Platform::VerticalLayoutGroup>();
    rows.SetPadding({0, 0, 4, 8});
    rows.SetChildControlHeight(false);
    rows.SetChildForceExpandHeight(false);
    content.AddComponent<Platform::ContentSizeFitter>().SetVerticalFit(
        Platform::ContentSizeFitter::FitMode::PreferredSize);
    scroll.SetViewport(&viewport.Transform());
    scroll.SetContent(&content.Transform());
    section.SetToggle(&headerToggle);
    section.SetOptionsLayout(&rows);
    section.SetCanvasGroup(&scrollNode.AddComponent<Platform::CanvasGroup>());
    section.SetToggleGroup(&content.AddComponent<Platform::ToggleGroup>());
    section.SetValueField(&Label(value, 16, Accent));
    section.SetOptionsScrollRect(&scroll);
    section.SetFoldButtonImage(&arrow.AddComponent<Platform::Image>());
    section.SetOptionTemplate(std::string(RowPath));
    section.SetStates({Muted, Muted, 1.0f}, {Accent, Accent, -1.0f});
    panel.SetSectionFoldouts({&section});
}

// A novel chapter in the reader with its settings panel open and the auto-scroll section
// unfolded on the speed the reader is scrolling at.
class ReaderSettingsPictureTest : public E2eTest {
protected:
    void SetUp() override
    {
        StartSignedIn();
        rig = std::make_unique<Reader::Testing::ReaderRig>(
            run->loop, run->Client(), run->Get<Localization::LocalizationManager>(),
            run->Get<StorageSystem::AccountSpecificStorage>(), run->Profile(), run->Profile(), events,
            run->Get<UI::ContentLoaderPool>(), nullptr, W, H);
    }
    void TearDown() override
    {
        rig.reset();
        Platform::TemplateRegistry::Shared().Unregister(PanelPath);
        Platform::TemplateRegistry::Shared().Unregister(RowPath);
        E2eTest::TearDown();
    }

    std::shared_ptr<Protocol::ToonResource> FirstNovel()
    {
        auto request = std::make_shared<Protocol::ListPublishedToonsRequest>();
        request->typeFilter = Protocol::ToonTypeFlags::All;
        request->includeFlags = Protocol::ToonIncludeFlags::Episodes;
        request->perPage = 50;
        auto sending = request->SendAsync(run->Client());
        EXPECT_TRUE(run->WaitFor(sending) && sending.IsCompletedSuccessfully());
        for (const auto& t : *sending.GetResult()->data)
            if (t->type == "novel" && t->episodes && !t->episodes->empty())
                return t;
        return nullptr;
    }

    NoEvents events;
    std::unique_ptr<Reader::Testing::ReaderRig> rig;
};

TEST_F(ReaderSettingsPictureTest, ANovelChapterWithTheSettingsOverlayOpen)
{
    const auto novel = FirstNovel();
    ASSERT_NE(novel, nullptr);
    auto renderer = Platform::SdlRenderer::Software(W, H);
    Platform::FramePresenter::Options options;
    options.followScreen = true;
    Platform::FramePresenter presenter(run->loop, *renderer, options);
    rig->Manager().OpenOrUpdateAsync(novel->id, novel->episodes->front()->id, false);
    ASSERT_TRUE(run->WaitUntil([&] { return rig->Screen() && !rig->Manager().IsLoading() && !rig->Blocked(); }));

    // The reader's auto-scroll and its settings button, placed on the open screen.
    Platform::Node& screenNode = rig->Screen()->GetNode();
    Platform::Node& controls = screenNode.CreateChild("Controls");
    controls.SetActive(false);
    Fill(controls);
    auto& autoScroll = controls.AddComponent<Reader::ReadPageAutoScrollController>();
    autoScroll.SetScreenParts(rig->Screen()->Scroller(), rig->Screen()->ViewModelProviderController(), nullptr);
    autoScroll.Construct(nullptr, &rig->time, rig->Manager().GetToonResourceWrapper().get());
    controls.SetActive(true);
    auto& templates = Platform::TemplateRegistry::Shared();
    templates.Register(std::string(RowPath), [](Platform::Node& root) { BuildRow(root); });
    templates.Register(std::string(PanelPath), [&](Platform::Node& root) {
        BuildPanel(root, autoScroll, run->Get<Localization::LocalizationManager>());
    });
    Platform::Node& buttonNode = screenNode.CreateChild("SettingsButton");
    Platform::RectTransform& buttonRect = buttonNode.Transform();
    buttonRect.SetAnchorMin({1, 1});
    buttonRect.SetAnchorMax({1, 1});
    buttonRect.SetPivot({1, 1});
    buttonRect.SetSizeDelta({36, 36});
    buttonRect.SetAnchoredPosition({-54, -10});
    buttonNode.AddComponent<Platform::Image>();
    auto& button = buttonNode.AddComponent<Platform::Button>();
    Platform::Node& target = screenNode.CreateChild("OptionsTarget");
    Top(target, Reader::ReadPageScreenTemplate::TitleBarHeight + 4, 0);
    Platform::Node& dropdownNode = screenNode.CreateChild("SettingsDropdown");
    dropdownNode.SetActive(false);
    auto& dropdown = dropdownNode.AddComponent<Reader::ReadPageOverlayDropdown>();
    dropdown.SetButton(&button);
    dropdown.SetOptionsTemplate(std::string(PanelPath));
    dropdown.SetOptionsTargetPosition(&target.Transform());
    dropdown.SetStateColors(Muted, Accent);
    dropdown.SetUiLayers(&rig->layers);
    dropdown.Inject(rig->container);
    dropdownNode.SetActive(true);

    autoScroll.TrySetScrollOption("one", true);
    button.onClick.Invoke();
    run->loop.Advance(350);
    ASSERT_NE(dropdown.Options(), nullptr);
    auto* section = dropdown.Options()->GetNode().GetComponentInChildren<Reader::ReadPageOverlaySectionFoldout>();
    ASSERT_NE(section, nullptr);
    section->GetNode().GetComponentInChildren<Platform::Toggle>()->SetIsOn(true);
    run->loop.Advance(350);
    run->loop.RunFrames(2);
    EXPECT_GT(rig->Screen()->Scroller()->ScrollPosition(), 0.0f) << "the chapter scrolls under the panel";
    // Independent of the reference: the section shows the reader's speed among its four options.
    std::vector<std::string> labels;
    std::vector<Platform::Text*> texts;
    section->GetNode().GetComponentsInChildren<Platform::Text>(texts, false);
    labels.reserve(texts.size());
    for (const Platform::Text* text : texts)
        labels.push_back(text->GetText());
    EXPECT_EQ(labels, (std::vector<std::string>{"Auto-scroll", "1", "Off", "0.5", "1", "1.5"}));

    int w = 0, h = 0;
    const std::vector<std::uint8_t> frame = presenter.Capture(w, h);
    ASSERT_EQ(w, W);
    ASSERT_EQ(h, H);
    Platform::Testing::ExpectFrameMatchesReference(
        frame, W, H, std::string(QUILLORA_SOURCE_DIR) + "/tests/e2e/ReaderSettingsPicture_reference.png",
        "ReaderSettingsPicture");
}

} // namespace
} // namespace Orvane::E2e
