/*
 * Compares the app's popups, drawn with fixed English texts, with reference pictures, and checks
 * that a popup scales with the window. The picture fixture sets the shared localization manager
 * and screen size, puts a plain shop screen on the stack and leaves each test to open its popup;
 * ExpectPicture then runs the clock, captures a frame and compares it. The last test needs no
 * picture: it measures the laid-out nodes at three window sizes.
 */
#include "platform/render/SdlRenderer.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Screen.h"
#include "platform/ui/Text.h"
#include "platform/window/FramePresenter.h"
#include "platform/window/ReferencePicture_testsupport.h"
#include "src/backend/client/FakeLocalizationManager_testsupport.h"
#include "src/core/localization/LocalizationExtension.h"
#include "src/screens/ScreenStackFixture_testsupport.h"
#include "src/screens/UniversalPopupHelper.h"
#include "src/screens/network/FailedRequestPopup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>

namespace Orvane::Testing {
namespace {

constexpr int W = 360;
constexpr int H = 640;

// English texts for the keys the pictured popups use.
class PictureTexts : public FakeLocalizationManager {
public:
    bool TryGetLocalizedValue(const std::string& key, bool, std::string& value) const override
    {
        const auto found = texts.find(key);
        // A miss clears the output as well as returning false, so no earlier text is left in it.
        value = found != texts.end() ? found->second : std::string();
        return found != texts.end();
    }
    bool TryGetLocalizedValue(const std::string& key, std::string& value) const override
    {
        return TryGetLocalizedValue(key, true, value);
    }
    std::string GetStringByKey(const std::string& key, const std::vector<Localization::LocPair>&) const override
    {
        std::string value;
        // An unknown key shows up in the picture as the key in brackets, for example "[ok_btn]".
        // The replacement pairs are ignored.
        return TryGetLocalizedValue(key, value) ? value : "[" + key + "]";
    }
    std::map<std::string, std::string> texts{
        {"oops_popup", "Oops!"},
        {"no_connection_popup", "Something went wrong. Check your connection and try again."},
        {"ok_btn", "OK"},
        {"error_payment_title", "Payment not confirmed"},
        {"error_payment_subtitle", "We could not confirm your payment."},
        {"contact_us_btn", "Contact us"},
    };
};

// Supplies the user id the popup helper asks for, the same on each run.
class NoUser : public StorageSystem::ICurrentUserIdProvider {
public:
    int GetCurrentUserId() const override { return 1207; }
};

// Drops the message, so no mail leaves the test.
class NoMail : public Analytics::ISupportEmailSender {
public:
    void Send(Analytics::SupportEmailSource, const std::vector<std::pair<std::string, std::string>>&) override { }
};

class StandardPopupPicture : public ::testing::Test {
protected:
    StandardPopupPicture()
    {
        // Set before the popups are created, so their texts come from the table above.
        Localization::LocalizationExtension::SetLocalizationManager(&texts);
        Platform::Screen::SetSize(W, H);
        t.UseAppCanvas();
        t.templates.Register("Screens/ShopScreen", [this](Platform::Node& root) {
            root.SetName("shop");
            Platform::RectTransform& rect = root.Transform();
            // Anchors at opposite corners with no extra size make the screen fill its parent,
            // whatever units the canvas uses.
            rect.SetAnchorMin({0, 0});
            rect.SetAnchorMax({1, 1});
            rect.SetSizeDelta({0, 0});
            root.AddComponent<ShopScreen>().journal = &t.journal;
            root.AddComponent<Platform::Image>().SetColor(Platform::Color(0.93f, 0.9f, 0.86f));
        });
        // The popups' own templates, so that the pictures show their real layout and not the
        // fixture's bare popup.
        UniversalPopup::RegisterTemplate(t.templates);
        FailedRequestPopup::RegisterTemplate(t.templates);
        t.Open<ShopScreen>("shop");
    }
    ~StandardPopupPicture() override
    {
        // Both settings are shared by the whole process. The manager must be cleared here because
        // texts is destroyed right after this body.
        Platform::Screen::Reset();
        Localization::LocalizationExtension::SetLocalizationManager(nullptr);
    }

    // The frame once the popup has faded in, compared with the reference beside this test.
    void ExpectPicture(const std::string& name)
    {
        // The fade-in, then the buttons' change from their disabled look while it ran.
        t.loop.Advance(400);
        // A second step, since the buttons' change begins when the fade-in has ended.
        t.loop.Advance(400);
        t.loop.RunFrames(2);
        int w = 0, h = 0;
        const std::vector<std::uint8_t> frame = presenter.Capture(w, h);
        ASSERT_EQ(w, W);
        ASSERT_EQ(h, H);
        // "FailedRequestPopupPicture" leads to FailedRequestPopupPicture_reference.png in
        // src/screens.
        const std::string path = std::string(QUILLORA_SOURCE_DIR) + "/src/screens/" + name + "_reference.png";
        Platform::Testing::ExpectFrameMatchesReference(frame, W, H, path, name);
    }

    PictureTexts texts;
    // Declared ahead of the presenter, which refers to this fixture's loop and to the renderer and
    // so has to be destroyed first.
    ScreenStackFixture t;
    std::unique_ptr<Platform::SdlRenderer> renderer = Platform::SdlRenderer::Software(W, H);
    // The lambda is called on the spot because the options need a field set inside a member
    // initializer.
    Platform::FramePresenter presenter{t.loop, *renderer, [] {
                                           Platform::FramePresenter::Options options;
                                           options.followScreen = true;
                                           return options;
                                       }()};
};

TEST_F(StandardPopupPicture, FailedRequestPopup)
{
    auto* popup = t.screens.CreateScreen<FailedRequestPopup>();
    ASSERT_NE(popup, nullptr);
    // Called before the clock moves, so the popup has its content by the time it is drawn.
    popup->Initialize(500);
    ExpectPicture("FailedRequestPopupPicture");
}

TEST_F(StandardPopupPicture, FailedValidationPopup)
{
    // The user and mail objects stay in scope until the picture has been taken.
    NoUser user;
    NoMail mail;
    UniversalPopupHelper helper(t.screens, user, texts, mail);
    ASSERT_NE(helper.ShowFailedValidationPopup("E-402", "tx-93"), nullptr);
    ExpectPicture("FailedValidationPopupPicture");
}

// On the app's canvas a popup keeps its share of the window and its text grows with it.
TEST(UniversalPopupOnTheAppCanvas, KeepsItsProportionsInEveryPhoneSizedWindow)
{
    struct Case {
        int width, height;
    };
    // A new fixture for each size, made after the size is set, so nothing carries over from the
    // previous window.
    for (const Case c : {Case{360, 640}, Case{540, 960}, Case{1080, 1920}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        Platform::Screen::SetSize(c.width, c.height);
        ScreenStackFixture t;
        t.UseAppCanvas();
        // Comes after the fixture's constructor, which registers a bare popup for the same row.
        UniversalPopup::RegisterTemplate(t.templates);
        BaseScreen& popup = t.OpenEarly("popup");
        // The frames lay out the canvas before its nodes are measured.
        t.loop.RunFrames(2);
        const Platform::Node* panel = popup.GetNode().Find("Panel");
        ASSERT_NE(panel, nullptr);
        // The canvas is 1080 units wide, so a 360-pixel window gives 1/3: the panel's 900 units
        // become 300 pixels and the header's 60 become 20. At 540 they are 450 and 30.
        const float scale = static_cast<float>(c.width) / UILayers::CanvasSize.x;
        EXPECT_NEAR(panel->Transform().GetWorldRect().width, 900.0f * scale, 0.5f);
        const Platform::Node* header = panel->Find("Header");
        ASSERT_NE(header, nullptr);
        // 20 px on a 360-wide phone.
        EXPECT_NEAR(header->GetComponent<Platform::Text>()->FontSize() * header->Transform().LossyScale().y,
                    60.0f * scale, 0.01f);
        Platform::Screen::Reset();
    }
}

} // namespace
} // namespace Orvane::Testing
