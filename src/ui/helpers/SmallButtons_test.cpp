/*
 * Tests the small button and display helpers on real scene nodes, with fakes for the legal
 * documents and the consent manager. Each test wires the components by hand, drives them through
 * clicks, taps or frames, and then checks node visibility, texts, opened addresses and logged
 * errors. The fixture supplies the loop, scene and device and collects error messages, so a test
 * can prove both that an address was refused and which reason was logged. The address rules have a
 * plain table test that needs no fixture.
 */
#include "src/ui/helpers/InputFieldCancelButton.h"
#include "src/ui/helpers/LimitCounter.h"
#include "src/ui/helpers/PrivacyButtonController.h"
#include "src/ui/helpers/ProgressBar.h"
#include "src/ui/helpers/SafeUrl.h"
#include "src/ui/helpers/TextLinksProcessor.h"
#include "src/ui/helpers/UrlButton.h"

#include "platform/device/DeviceFolders.h"
#include "platform/device/DeviceInfo.h"
#include "platform/device/TempFolder_testsupport.h"
#include "platform/runtime/Loop.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "src/core/logging/Vessik.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Orvane::UI {
namespace {

// Shared setting for the scene tests. Member order matters: the scene takes the loop, the folders
// take the temporary path and the device takes the folders, so each must be declared after what it
// uses.
class SmallButtonsTest : public ::testing::Test {
protected:
    SmallButtonsTest()
    {
        logs = Logging::Vessik::SubscribeLogMessageReceived(
            [this](Platform::LogType type, const std::string& message, const std::string& channel) {
                // Keeps errors only, with the channel in front, so tests can compare whole strings
                // such as "[UrlButton] ...".
                if (type == Platform::LogType::Error)
                    errors.push_back("[" + channel + "] " + message);
            });
    }

    Platform::Loop loop;
    Platform::Scene scene{loop};
    Platform::Testing::TempFolder folder;
    Platform::DeviceFolders folders{folder.Path()};
    Platform::DeviceInfo device{folders, Platform::DeviceInfoOptions()};
    std::vector<std::string> errors;
    // Declared after errors, so it is destroyed before the list its callback writes to.
    Platform::Subscription logs;
};

TEST(SafeUrl, OnlyHttpsAddressesWithAHostAreOpenable)
{
    struct Case {
        const char* url;
        bool wellFormed;
        bool openable;
    };
    for (const Case& c : std::vector<Case>{{"https://example.com/terms?x=1", true, true},
                                           {"HTTPS://Example.com", true, true},
                                           {"http://example.com", true, false},
                                           {"javascript:alert(1)", true, false},
                                           {"file:///etc/passwd", true, false},
                                           {"intent://scan/#Intent;scheme=zxing;end", true, false},
                                           {"quillora://open", true, false},
                                           {"https:///nohost", true, false},
                                           {"/terms", false, false},
                                           {"https://exa mple.com", false, false},
                                           {"", false, false}}) {
        // Names the address in the output when a row fails.
        SCOPED_TRACE(c.url);
        EXPECT_EQ(SafeUrl::IsWellFormedAbsolute(c.url), c.wellFormed);
        EXPECT_EQ(SafeUrl::IsOpenableWebAddress(c.url), c.openable);
    }
}

TEST_F(SmallButtonsTest, UrlButtonShowsWithAnAddressAndOpensOnlyWebPages)
{
    Platform::Node& node = scene.CreateNode("Help");
    auto& button = node.AddComponent<Platform::Button>();
    auto& url = node.AddComponent<UrlButton>();
    url.SetDeviceInfo(&device);
    url.SetUp("https://old.example.com");
    // An empty address hides the button even though an earlier one was set.
    url.SetUp("");
    EXPECT_FALSE(node.ActiveSelf());
    url.SetUp("https://example.com/help");
    EXPECT_TRUE(node.ActiveSelf());
    button.onClick.Invoke();
    // "/help" has no scheme and gives the "not valid" error; the other three are well formed but
    // not https and give the second message.
    for (const char* refused : {"/help", "javascript:alert(1)", "file:///etc/passwd", "quillora://x"}) {
        url.SetUp(refused);
        button.onClick.Invoke();
    }
    // Five clicks give one opening and four errors, so the repeated SetUp calls have not stacked
    // up click handlers.
    EXPECT_EQ(device.OpenedUrls(), std::vector<std::string>{"https://example.com/help"});
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(errors[0], "[UrlButton] Url is not valid on button Help");
    EXPECT_EQ(errors[1], "[UrlButton] Url is not an https address on button Help, not opened");
}

// Serves addresses from a map the test fills in as it goes; a type without an entry gives an empty
// string, which is what triggers the "Empty url" error.
class FakeDocuments : public Analytics::IGdprController {
public:
    Platform::Task<> GdprApplyTask() const override { return {}; }
    std::string GetDocumentUrl(Protocol::LegalDocumentType type) const override
    {
        const auto found = urls.find(type);
        return found == urls.end() ? std::string() : found->second;
    }
    std::map<Protocol::LegalDocumentType, std::string> urls;
};

TEST_F(SmallButtonsTest, TappedLinkOpensItsLegalDocumentWhenItIsAWebPage)
{
    Platform::Node& canvas = scene.CreateNode("Canvas");
    canvas.AddComponent<Platform::Canvas>();
    canvas.Transform().SetSizeDelta({800, 600});
    Platform::Node& node = canvas.CreateChild("Label");
    node.Transform().SetSizeDelta({400, 200});
    auto& text = node.AddComponent<Platform::Text>();
    text.SetFontSize(40);
    auto& links = node.AddComponent<TextLinksProcessor>();
    FakeDocuments documents;
    links.SetGdprController(&documents);
    links.SetDeviceInfo(&device);

    // Taps just inside the first glyph: 1 unit right of its left edge and 4 above the baseline,
    // measured from the top left corner of the label's rectangle and then transformed by its node.
    // The layout is read after the text is set, so it belongs to the new markup.
    auto tapFirstGlyph = [&](const char* markup, Platform::PointerButton pointerButton) {
        text.SetText(markup);
        const Platform::TextLayout& layout = text.Layout();
        const Platform::Rect rect = node.Transform().GetRect();
        Platform::PointerEventData tap;
        tap.button = pointerButton;
        tap.position = node.Transform()
                           .TransformPoint(Platform::Vector3(rect.XMin() + layout.glyphs[0].x + 1.0f,
                                                             rect.YMax() + layout.lines[0].baseline + 4.0f))
                           .XY();
        links.OnPointerClick(tap);
    };
    // No address is stored yet, so this link logs the empty url; the message calls the "policy"
    // link's type privacy.
    tapFirstGlyph("<link=\"policy\">Privacy</link>", Platform::PointerButton::Left);
    documents.urls[Protocol::LegalDocumentType::Terms] = "javascript:alert(document.cookie)";
    tapFirstGlyph("<link=\"terms\">Terms</link>", Platform::PointerButton::Left);
    documents.urls[Protocol::LegalDocumentType::SubscriptionTerms] = "https://example.com/subscription";
    // A valid address, but the right button: neither an opening nor an error is expected.
    tapFirstGlyph("<link=\"subscription\">Subscription</link>", Platform::PointerButton::Right);
    // An id without a document is ignored silently, which the exact list of two errors below
    // confirms.
    tapFirstGlyph("<link=\"other\">Other</link>", Platform::PointerButton::Left);
    EXPECT_TRUE(device.OpenedUrls().empty());
    // The same link as before with the left button, so only the button explains the different
    // result.
    tapFirstGlyph("<link=\"subscription\">Subscription</link>", Platform::PointerButton::Left);
    EXPECT_EQ(device.OpenedUrls(), std::vector<std::string>{"https://example.com/subscription"});
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "[TextLinksProcessor] Empty url for legacy document:privacy",
                          "[TextLinksProcessor] Url is not an https address for type terms, not opened"}));
}

// The test sets subject directly, empty standing for an answer that has not arrived; shown counts
// how often the form was requested.
class FakeCmp : public Analytics::ICmpManager {
public:
    std::optional<bool> IsUserSubjectToCmp() const override { return subject; }
    void ShowCmpForExistingUser() override { ++shown; }
    std::optional<bool> subject;
    int shown = 0;
};

TEST_F(SmallButtonsTest, PrivacyButtonShowsOnlyForUsersSubjectToConsent)
{
    FakeCmp cmp;
    Platform::Node& root = scene.CreateNode("Settings");
    Platform::Node& buttonNode = root.CreateChild("Privacy");
    auto& button = buttonNode.AddComponent<Platform::Button>();
    // Inactive while the controller is added and wired, so that its first OnEnable already sees
    // the manager and the button.
    root.SetActive(false);
    // Sits on the parent, because the controller switches the button's own node off and must still
    // be enabled itself.
    auto& controller = root.AddComponent<PrivacyButtonController>();
    controller.SetCmpManager(&cmp);
    controller.SetPrivacyButton(&button);
    for (std::optional<bool> subject : {std::optional<bool>(), std::optional<bool>(false), std::optional<bool>(true)}) {
        cmp.subject = subject;
        // Activating the parent runs OnEnable, which reads the subject set just above;
        // deactivating it afterwards readies the next round.
        root.SetActive(true);
        EXPECT_EQ(buttonNode.ActiveSelf(), subject.value_or(false));
        root.SetActive(false);
    }
    root.SetActive(true);
    button.onClick.Invoke();
    // The subject is still true from the last round. One click after four enablings counts once,
    // so old subscriptions do not linger.
    EXPECT_EQ(cmp.shown, 1);
}

TEST_F(SmallButtonsTest, CancelButtonClearsAndDeselectsTheField)
{
    Platform::Node& node = scene.CreateNode("Field");
    auto& field = node.AddComponent<Platform::InputField>();
    Platform::Node& cancelNode = node.CreateChild("Cancel");
    auto& cancel = cancelNode.AddComponent<Platform::Button>();
    // No field is set, so Start has to find the one on the same node.
    auto& decoration = node.AddComponent<InputFieldCancelButton>();
    decoration.SetCancelButton(&cancel);
    // Typed before the first frame, so the button's visibility comes from Start's check of the
    // text and not from a select event.
    field.SetText("typed");
    loop.RunFrames(1);
    EXPECT_TRUE(cancelNode.ActiveSelf());
    // Focused first, so that the click has a selection to end as well as text to clear.
    field.ActivateInputField();
    cancel.onClick.Invoke();
    EXPECT_EQ(field.GetText(), "");
    EXPECT_FALSE(field.IsFocused());
    EXPECT_FALSE(cancelNode.ActiveSelf());
}

TEST_F(SmallButtonsTest, ProgressBarClampsAndCounterFormatsAgainstTheLimit)
{
    Platform::Node& container = scene.CreateNode("Container");
    container.Transform().SetSizeDelta({200, 10});
    Platform::Node& bar = container.CreateChild("Bar");
    auto& progress = container.AddComponent<ProgressBar>();
    progress.SetRects(&container.Transform(), &bar.Transform());
    // Above the range: 1.5 is clamped to 1, which fills the container's 200 units.
    progress.SetValue(1.5f);
    EXPECT_FLOAT_EQ(progress.Value(), 1.0f);
    EXPECT_FLOAT_EQ(bar.Transform().GetRect().width, 200.0f);
    progress.SetValue(0.25f);
    // A quarter of 200.
    EXPECT_FLOAT_EQ(bar.Transform().GetRect().width, 50.0f);

    auto& text = scene.CreateNode("Views").AddComponent<Platform::Text>();
    auto& counter = text.GetNode().AddComponent<LimitCounter>();
    counter.SetText(&text);
    counter.SetViewsAndLimit(2, 5);
    EXPECT_EQ(text.GetText(), "2/5");
    // The plain count replaces the whole text, limit included.
    counter.SetViews(3);
    EXPECT_EQ(text.GetText(), "3");
}

} // namespace
} // namespace Orvane::UI
