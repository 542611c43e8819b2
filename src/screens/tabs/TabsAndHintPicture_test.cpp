/*
 * Renders a small screen with a tab strip, its panels and a hint over them, then checks the
 * captured frame. The scene is wired while inactive, switched on, and stepped through set-up, the
 * dot and the tab focus that brings up the hint. A few pixels are compared with colours worked out
 * by hand, which tells what went wrong, and the whole frame with a stored picture, which covers
 * the rest. Fixed time and silent analytics keep outside conditions out of the result.
 */
#include "platform/render/SdlRenderer.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/window/FramePresenter.h"
#include "platform/window/ReferencePicture_testsupport.h"
#include "src/core/config/ConfigServices_testsupport.h"
#include "src/core/config/ConfigToolHelper.h"
#include "src/core/time/ITimeManager.h"
#include "src/discovery/IToonsTab.h"
#include "src/engagement/IAnalyticsController.h"
#include "src/screens/hints/Hint.h"
#include "src/screens/hints/HintService.h"
#include "src/screens/hints/SearchScreenHintController.h"
#include "src/screens/tabs/TabSelector.h"
#include "src/screens/tabs/TabSelectorButtonWithColorTransition.h"
#include "src/ui/helpers/PointerClickHelper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Orvane::Testing {
namespace {

constexpr int W = 180;
constexpr int H = 320;
const std::string ReferencePath =
    std::string(QUILLORA_SOURCE_DIR) + "/src/screens/tabs/TabsAndHintPicture_reference.png";

// Both anchors and the pivot sit at the bottom left, so x and y are offsets from the parent's
// corner and the size delta is the size itself.
void Place(Platform::Node& node, float x, float y, float w, float h)
{
    Platform::RectTransform& rect = node.Transform();
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({0, 0});
    rect.SetPivot({0, 0});
    rect.SetAnchoredPosition({x, y});
    rect.SetSizeDelta({w, h});
}

Platform::Color32 PixelAt(const std::vector<std::uint8_t>& frame, int x, int yFromBottom)
{
    // Frame rows run from the top with four bytes a pixel, so y is flipped: (20, 10) lies in row
    // 309 and starts at byte (309 * 180 + 20) * 4 = 222560.
    const std::size_t i = (static_cast<std::size_t>(H - 1 - yFromBottom) * W + x) * 4;
    return {frame[i], frame[i + 1], frame[i + 2], frame[i + 3]};
}

// The using line keeps the base's other SendEvent overloads visible, which the override alone
// would hide.
class NoAnalytics : public Analytics::IAnalyticsController {
public:
    using Analytics::IAnalyticsController::SendEvent;
    void SendEvent(std::string_view, Analytics::AnalyticsOptions, bool,
                   const std::vector<Analytics::EventParameter>&) override
    {
    }
};
// A constant time, so the hint's behaviour cannot depend on when the test runs.
class FixedTime : public ITimeManager {
public:
    DateTime UtcNow() const override { return DateTime(2026, 1, 2, 3, 4, 5, 0, DateTimeKind::Utc); }
    DateTime Now() const override { return UtcNow(); }
};
// The event is public so that the test can raise the tab's focus itself.
class CatalogueTab : public Discovery::IToonsTab {
public:
    Platform::Event<>& OnToonsTabFocusEnter() override { return focus; }
    std::string GetOpenedTabAnalyticsId() const override { return "catalogue"; }
    Platform::Event<> focus;
};

// A catalogue screen: three tabs along the bottom, the third with a new-content dot, the first
// selected (its panel blue, its button red); the scroll hint darkens the screen over a white card.
TEST(TabsAndHintPicture, TabStripWithANewDotUnderAShownHint)
{
    Config::Testing::ConfigServices services(Config::ConfigToolHelper::CollectDefaults());
    services.sdk.remoteConfig.served = {
        {"hints_config", R"({"version":{"major":1,"minor":1},"hints":[{"type":"SearchScreenScrollHint","showLimit":1,)"
                         R"("requiredScreenViewCount":1}]})"}};
    ASSERT_TRUE(services.Start());
    Platform::Screen::SetSize(W, H);
    // The screen size is shared by the whole process; the destructor restores it even when a
    // failed ASSERT returns early.
    struct ScreenReset {
        ~ScreenReset() { Platform::Screen::Reset(); }
    } screenReset;
    NoAnalytics analytics;
    FixedTime time;
    // Declared before the scene, so it outlives the controller there that points to it.
    HintService hintService(*services.gameBalance, analytics, time, *services.preferences);
    hintService.Initialize();
    CatalogueTab catalogue;

    Platform::Scene scene(services.loop);
    Platform::Node& ui = scene.CreateNode("UI");
    ui.SetActive(false);
    ui.AddComponent<Platform::Canvas>();
    ui.AddComponent<Platform::Image>().SetColor(Platform::Color(0.1f, 0.1f, 0.1f));
    const Platform::Color panelColors[] = {{0.2f, 0.4f, 0.8f}, {0.2f, 0.7f, 0.3f}, {0.7f, 0.3f, 0.7f}};
    std::vector<TabSelectorButton*> buttons;
    std::vector<Platform::CanvasGroup*> panels;
    Platform::Node& row = ui.CreateChild("Buttons");
    Place(row, 0, 0, W, 40);
    for (int i = 0; i < 3; ++i) {
        Platform::Node& panel = ui.CreateChild("Panel" + std::to_string(i));
        // The panels share one area above the 40-high row, so their alphas decide which of them is
        // seen.
        Place(panel, 0, 40, W, H - 40);
        panel.AddComponent<Platform::Image>().SetColor(panelColors[i]);
        panels.push_back(&panel.AddComponent<Platform::CanvasGroup>());
        Platform::Node& node = row.CreateChild("Button" + std::to_string(i));
        // Left edges fall at 4, 64 and 124, and the last button ends at 176 of the 180 width.
        Place(node, 4.0f + 60.0f * static_cast<float>(i), 4, 52, 32);
        auto& background = node.AddComponent<Platform::Image>();
        auto& button = node.AddComponent<TabSelectorButtonWithColorTransition>();
        button.SetButton(&node.AddComponent<Platform::Button>());
        button.SetColors(Platform::Color(0.9f, 0.2f, 0.2f), Platform::Color(0.5f, 0.5f, 0.5f));
        button.SetColorChangingElements({&background});
        Platform::Node& dot = node.CreateChild("Dot");
        // Relative to its button: the third dot covers x 166 to 174 and y 26 to 34, with its
        // centre at (170, 30), where it is sampled below.
        Place(dot, 42, 22, 8, 8);
        dot.AddComponent<Platform::Image>().SetColor(Platform::Color(1.0f, 0.6f, 0.0f));
        dot.SetActive(false);
        button.SetNewContentIndicator(&dot);
        buttons.push_back(&button);
    }
    auto& selector = ui.AddComponent<TabSelector>();
    selector.SetButtons(buttons);
    selector.SetTabs(panels);
    // Created after the panels and the row, so the hint is drawn over them.
    Platform::Node& hints = ui.CreateChild("Hints");
    Place(hints, 0, 0, W, H);
    auto& controller = ui.AddComponent<SearchScreenHintController>();
    controller.SetToonsTab(&catalogue);
    controller.SetPreferences(services.preferences.get());
    controller.SetHintService(&hintService);
    controller.SetHintContainer(&hints);
    controller.SetHintTemplates({{HintType::SearchScreenScrollHint, [](Platform::Node& root) {
                                      Place(root, 0, 0, W, H);
                                      // Black at half alpha halves each colour under it, which the
                                      // expected values below rely on.
                                      root.AddComponent<Platform::Image>().SetColor(Platform::Color(0, 0, 0, 0.5f));
                                      auto& hint = root.AddComponent<Hint>();
                                      hint.SetCanvasGroup(&root.AddComponent<Platform::CanvasGroup>());
                                      hint.SetPointerClickHelper(&root.AddComponent<UI::PointerClickHelper>());
                                      Platform::Node& card = root.CreateChild("Card");
                                      // Spans x 30 to 150 and y 150 to 210, so (90, 180) is its
                                      // centre.
                                      Place(card, 30, 150, 120, 60);
                                      card.AddComponent<Platform::Image>().SetColor(Platform::Color(1, 1, 1));
                                  }}});
    ui.SetActive(true);

    auto renderer = Platform::SdlRenderer::Software(W, H);
    Platform::FramePresenter::Options options;
    options.followScreen = true;
    Platform::FramePresenter presenter(services.loop, *renderer, options);
    // Runs the components' set-up before the dot and the focus event use them.
    services.loop.Advance(0);
    selector.SetNewContentIndicatorActive(2, true);
    catalogue.focus.Invoke();
    services.loop.Advance(0);
    // Leaves time for the hint to reach full strength; the frame after it draws the settled
    // screen.
    services.loop.Advance(300);
    services.loop.RunFrames(1);
    ASSERT_TRUE(controller.IsHintShowing());
    int w = 0, h = 0;
    const std::vector<std::uint8_t> frame = presenter.Capture(w, h);
    // PixelAt computes offsets from W and H, so the size is checked before any pixel is read.
    ASSERT_EQ(w, W);
    ASSERT_EQ(h, H);

    // Under the half-dark hint: the blue panel, the red selected button, a grey one, the dot;
    // the hint's card is white.
    const Platform::Color32 panel = PixelAt(frame, 10, 100);
    EXPECT_NEAR(panel.b, 102, 2);
    EXPECT_NEAR(panel.r, 25, 2);
    // The red button's 0.9 * 255 = 229.5 halves to about 115.
    const Platform::Color32 selected = PixelAt(frame, 20, 10);
    EXPECT_NEAR(selected.r, 115, 2);
    EXPECT_NEAR(selected.g, 25, 2);
    // An unselected button: 0.5 * 255 halved is about 64.
    const Platform::Color32 grey = PixelAt(frame, 80, 10);
    EXPECT_NEAR(grey.r, 64, 2);
    EXPECT_NEAR(grey.g, 64, 2);
    // Red 255 halves to about 128 and green 153 to about 77, so the dot was switched on and lies
    // under the hint.
    const Platform::Color32 dot = PixelAt(frame, 170, 30);
    EXPECT_NEAR(dot.r, 128, 2);
    EXPECT_NEAR(dot.g, 77, 2);
    // The card is a child of the dark layer and is drawn over it, so its white is not halved.
    const Platform::Color32 card = PixelAt(frame, 90, 180);
    EXPECT_EQ(card.r, 255);

    Platform::Testing::ExpectFrameMatchesReference(frame, W, H, ReferencePath, "TabsAndHintPicture");
}

} // namespace
} // namespace Orvane::Testing
