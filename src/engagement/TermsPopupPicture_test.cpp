/*
 * Shows the terms popup as a new user meets it and checks its picture, its contrast and its links.
 * The fixture drives the consent harness through sign-in and a server answer until the popup has
 * settled, so each test starts from the same screen. The localization manager and the screen size
 * are global state, set in the constructor and put back in the destructor.
 */
#include "platform/render/SdlRenderer.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Screen.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/window/FramePresenter.h"
#include "platform/window/ReferencePicture_testsupport.h"
#include "src/core/localization/LocalizationExtension.h"
#include "src/core/localization/LocalizationManager.h"
#include "src/core/storage/AppFilesUtility.h"
#include "src/engagement/ConsentHarness_testsupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace Orvane::Testing {
namespace {

constexpr int W = 360;
constexpr int H = 640;

// The terms popup of a fresh install, in English from the app's built-in texts.
class TermsPopupPicture : public ::testing::Test {
protected:
    TermsPopupPicture()
    {
        // The global pointer is set before the popup is made, so its texts can be looked up; the
        // destructor clears it before the texts member is destroyed.
        Localization::LocalizationExtension::SetLocalizationManager(&texts);
        Platform::Screen::SetSize(W, H);
        h.t.UseAppCanvas();
        h.StartAuth();
        h.StartChain();
        h.Frames();
        nlohmann::json status = ConsentHarness::Status(false, true, std::nullopt);
        // One document gets an address that is not a web page, so that the link test can see it
        // refused while the other one opens.
        status["documents"][0]["url"] = "file:///etc/passwd";
        h.AnswerStatus(status);
        // The fade-in, then the buttons' change from their disabled look while it ran.
        h.t.loop.Advance(400);
        h.t.loop.Advance(400);
        h.t.loop.RunFrames(2);
    }
    ~TermsPopupPicture() override
    {
        Platform::Screen::Reset();
        Localization::LocalizationExtension::SetLocalizationManager(nullptr);
    }

    // Taps the first glyph of the body's link; false when the body has no such link.
    bool TapLink(const std::string& link)
    {
        // The tap goes through the text's real layout: a point inside a glyph is tested against
        // the link, then turned into a screen position for the click handlers. Wording or line
        // breaks can therefore change without changing the test.
        Platform::Text* body = h.Popup()->BodyText()->GetComponent<Platform::Text>();
        const Platform::TextLayout& layout = body->Layout();
        const Platform::Rect rect = body->GetNode().Transform().GetRect();
        for (const Platform::LaidOutGlyph& glyph : layout.glyphs) {
            // The small offsets move the point off the glyph's origin and baseline, into its body.
            const float x = glyph.x + 1.0f;
            const float y = layout.lines[glyph.line].baseline + 4.0f;
            if (layout.LinkAt(x, y) != link)
                continue;
            Platform::PointerEventData tap;
            tap.button = Platform::PointerButton::Left;
            // Layout positions count from the left edge and the YMax edge of the rectangle, so
            // those are added before the transform to screen space.
            tap.position =
                body->GetNode().Transform().TransformPoint(Platform::Vector3(rect.XMin() + x, rect.YMax() + y)).XY();
            // The handlers are called directly, so the tap does not depend on what else lies at
            // that point.
            for (auto* handler : body->GetNode().GetComponents<Platform::IPointerClickHandler>())
                handler->OnPointerClick(tap);
            return true;
        }
        return false;
    }

    // The harness comes first because the members below are built from its folders, preferences
    // and loop, and are destroyed before it. The renderer likewise precedes the presenter that
    // uses it.
    ConsentHarness h;
    StorageSystem::AppFilesUtility appFiles{h.folders};
    Localization::LocalizationManager texts{h.preferences, appFiles, Platform::SystemLanguage::English};
    std::unique_ptr<Platform::SdlRenderer> renderer = Platform::SdlRenderer::Software(W, H);
    Platform::FramePresenter presenter{h.t.loop, *renderer, [] {
                                           Platform::FramePresenter::Options options;
                                           options.followScreen = true;
                                           return options;
                                       }()};
};

TEST_F(TermsPopupPicture, TermsPopup)
{
    ASSERT_NE(h.Popup(), nullptr);
    h.t.loop.RunFrames(2);
    int w = 0, h_ = 0;
    const std::vector<std::uint8_t> frame = presenter.Capture(w, h_);
    // The size is checked before the pixels, since the comparison below reads the frame as W by H.
    ASSERT_EQ(w, W);
    ASSERT_EQ(h_, H);
    const std::string path = std::string(QUILLORA_SOURCE_DIR) + "/src/engagement/TermsPopupPicture_reference.png";
    Platform::Testing::ExpectFrameMatchesReference(frame, W, H, path, "TermsPopupPicture");
}

// WCAG's relative luminance of a colour.
double Luminance(const Platform::Color& color)
{
    // Each channel is made linear before weighting. The weights add up to 1, so white gives 1 and
    // black 0.
    const auto channel = [](float c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(color.r) + 0.7152 * channel(color.g) + 0.0722 * channel(color.b);
}

TEST_F(TermsPopupPicture, TheTermsCanBeReadOnThePanel)
{
    ASSERT_NE(h.Popup(), nullptr);
    Platform::Node& bodyNode = h.Popup()->BodyText()->GetNode();
    ASSERT_TRUE(bodyNode.ActiveInHierarchy());
    const Platform::Text* body = bodyNode.GetComponent<Platform::Text>();
    const Platform::Image* panel = bodyNode.Parent()->GetComponent<Platform::Image>();
    ASSERT_NE(panel, nullptr);
    // The 0.05 on both sides belongs to the contrast ratio: white on black gives 1.05 / 0.05 = 21,
    // equal colours give 1.
    double light = Luminance(body->GetColor()) + 0.05;
    double dark = Luminance(panel->GetColor()) + 0.05;
    // The lighter colour goes on top, so the ratio is at least 1 for dark text on a light panel
    // and the reverse.
    if (light < dark)
        std::swap(light, dark);
    EXPECT_GE(light / dark, 4.5) << "the body text does not stand out from its panel";
}

TEST_F(TermsPopupPicture, TheBodyLinksOpenTheReceivedDocumentsWhenTheyAreWebPages)
{
    ASSERT_NE(h.Popup(), nullptr);
    ASSERT_TRUE(TapLink("terms"));
    // The privacy address of this answer is no web page: it stays closed.
    ASSERT_TRUE(TapLink("policy"));
    // The whole list is compared, so an address opened by the second tap would fail the test too.
    // Reading the documents must not count as accepting them, which the next check covers.
    EXPECT_EQ(h.device.OpenedUrls(), std::vector<std::string>{"https://legal.example/terms"});
    EXPECT_FALSE(h.gdpr.IsGdprApplied());
}

} // namespace
} // namespace Orvane::Testing
