/*
 * Drives the version gate from an answer of the back end to the popup on screen and the address
 * handed to the device. The fixture puts the client harness and a real early screen stack on one
 * loop, so running frames moves both. A test sends requests, calls the manager directly or fires
 * the client's event by hand, then reads the popup on top of the stack. Tests that look at texts
 * install a localization manager through a static setter and set it back to null at their end. The
 * store address check is tested without the fixture.
 */
#include "src/screens/version/AppVersionManager.h"

#include "platform/scene/Scene.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/render/SdlRenderer.h"
#include "platform/scene/Screen.h"
#include "platform/ui/Text.h"
#include "platform/window/FramePresenter.h"
#include "platform/window/ReferencePicture_testsupport.h"
#include "src/backend/client/ClientDoubles_testsupport.h"
#include "src/core/localization/LocalizationExtension.h"
#include "src/screens/BackButtonHandler.h"
#include "src/screens/EarlyScreenManager.h"
#include "src/screens/ScreensRegistryManager.h"
#include "src/screens/ScreenShowRulesRegistry.h"
#include "src/screens/UILayers.h"
#include "src/screens/UniversalPopup.h"
#include "src/screens/version/UpdateGame.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Orvane::Testing {
namespace {

// The early stack with the real universal popup, on the client harness's loop.
class VersionGateTest : public ::testing::Test {
protected:
    // Members are built in the order they are declared, and the later ones take references to the
    // earlier: the layers hang under a node of the scene, the factory takes the container and the
    // templates, and the screen manager comes last because it needs the layers, factory, registry
    // manager and rules.
    struct Stack {
        explicit Stack(Platform::Loop& loop) : scene(loop) { }
        Platform::Scene scene;
        Platform::TemplateRegistry templates;
        Platform::Container container;
        UILayers& layers = UILayers::CreateUnder(scene.CreateNode("UI"));
        EarlyScreensRegistry registry;
        EarlyScreensRegistryManager registryManager{registry};
        ScreenShowRulesRegistry rules;
        ScreenFactoryEarlyInitialization factory{container, templates};
        EarlyScreenManager screens{layers, factory, registryManager, rules};
    };

    void SetUp() override
    {
        // The harness sees "/api" in front of the path given to Send, so "/v1/old" arrives here as
        // "/api/v1/old". That answer is a plain 200 with an empty object, which leaves the
        // x-min-app-version header as the only thing that can raise the gate. Other paths get the
        // default reply.
        h.SetReply([](const std::string& path) {
            if (path == "/api/v1/old")
                return Reply{200, "{}", {{"x-min-app-version", "2.0.1"}}};
            return Reply{};
        });
        h.Start();
        h.settings.Initialize();
        stack = std::make_unique<Stack>(h.loop);
        // The factory works from these templates and this container, so the popup's template is
        // registered and the container built before a test can ask for a popup.
        UniversalPopup::RegisterTemplate(stack->templates);
        stack->container.Build();
        updateGame = std::make_unique<UpdateGame>(h.settings, h.device);
        manager = std::make_unique<AppVersionManager>(stack->screens, *h.client, *updateGame);
        manager->Initialize();
    }
    // Also runs after the test that has already disposed the manager, so Dispose has to stand a
    // second call.
    void TearDown() override { manager->Dispose(); }

    // Null stands for two cases: the stack has no top screen, or the top screen is of another
    // type.
    UniversalPopup* Popup() const
    {
        BaseScreen* top = stack->screens.GetTopScreen();
        return top ? dynamic_cast<UniversalPopup*>(top) : nullptr;
    }

    // Destroyed in reverse order: the manager goes first, then UpdateGame, the stack and the
    // harness, so no object outlives one it holds a reference to.
    ClientHarness h;
    std::unique_ptr<Stack> stack;
    std::unique_ptr<UpdateGame> updateGame;
    std::unique_ptr<AppVersionManager> manager;
};

TEST_F(VersionGateTest, ANewerDemandedVersionShowsOneBlockingPopupWhoseButtonOpensTheStoreEachTime)
{
    // The app is 1.4.2; the back end demands 2.0.1 on two answers in a row.
    auto first = h.Send("/v1/old");
    // Sent without waiting for the first, so the second demand can come in while the popup of the
    // first is up or on its way.
    auto second = h.Send("/v1/old");
    ASSERT_TRUE(h.WaitUntil([&] { return h.Received().size() == 2 && Popup() != nullptr; }));
    // The wait ends as soon as one popup is there; the extra frames give a second one time to
    // appear before the screens are counted.
    h.loop.RunFrames(3);
    EXPECT_EQ(stack->screens.Screens().size(), 1u);
    // The calls stopped by the gate stay pending: the app is unusable until updated.
    EXPECT_FALSE(first.IsCompleted());
    EXPECT_FALSE(second.IsCompleted());

    UniversalPopup* popup = Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Images(), std::vector<UniversalPopupImageType>{UniversalPopupImageType::Warning});
    EXPECT_EQ(popup->HeaderKey(), "update_need_title");
    EXPECT_EQ(popup->BodyKey(), "update_need_subtitle");
    EXPECT_EQ(popup->AnalyticsScreenId(), "error_popup");
    ASSERT_EQ(popup->Buttons().size(), 1u);
    EXPECT_EQ(popup->Buttons()[0].type, UniversalPopupButtonType::YesTextButton);
    EXPECT_EQ(popup->Buttons()[0].localizationKey, "ok_btn");
    EXPECT_FALSE(popup->IsCloseButtonActive());

    // Two taps on the same popup have to give two openings. The 30 frames after them leave time
    // for a closing to finish, so finding the same pointer on top shows that the tap closed
    // nothing.
    popup->PressButton(0);
    popup->PressButton(0);
    h.loop.RunFrames(30);
    // Taken from the settings instead of being spelled out, so the test holds when the configured
    // address changes.
    const std::string store = h.settings.Data().externalsSettings.androidPlayMarketLink;
    EXPECT_EQ(h.device.OpenedUrls(), (std::vector<std::string>{store, store}));
    EXPECT_EQ(Popup(), popup);

    // Neither the back key nor a deep link takes it away.
    EarlyScreensBackButtonHandler back(stack->screens, [] { return false; });
    back.OnBackKey();
    EXPECT_FALSE(popup->CanBeClosedByDeepLink());
    // The popup is the only screen on the stack, so its refusal alone has to make the whole stack
    // refuse.
    EXPECT_FALSE(stack->screens.CanCloseScreensExceptMainByDeepLink());
    h.loop.RunFrames(30);
    EXPECT_EQ(Popup(), popup);
}

// Writes a key with its substitutions, so a label shows what it was asked for.
class EchoTexts : public FakeLocalizationManager {
public:
    // Without pairs the result is the bare key; a pair without a substitution leaves its name and
    // the equals sign, as in "key version=".
    std::string GetStringByKey(const std::string& key, const std::vector<Localization::LocPair>& pairs) const override
    {
        std::string text = key;
        for (const Localization::LocPair& pair : pairs)
            text += " " + pair.Key + "=" + pair.Substitution.value_or("");
        return text;
    }
};

TEST_F(VersionGateTest, TheBodyNamesTheDemandedVersion)
{
    EchoTexts texts;
    Localization::LocalizationExtension::SetLocalizationManager(&texts);
    // Called directly, so neither a request nor the event is needed, and 3.1.0 differs from the
    // 2.0.1 the replies carry.
    UniversalPopup* popup = manager->ShowUnsupportedVersionPopup(Version{3, 1, 0});
    ASSERT_NE(popup, nullptr);
    h.loop.RunFrames(2);
    ASSERT_NE(popup->BodyText(), nullptr);
    EXPECT_EQ(popup->BodyText()->TextComponent()->GetText(), "update_need_subtitle version=3.1.0");
    Localization::LocalizationExtension::SetLocalizationManager(nullptr);
}

// The English texts of the update popup, with their placeholders filled.
class UpdateTexts : public FakeLocalizationManager {
public:
    // An unknown key empties the value as well as returning false, so no text from an earlier
    // lookup stays in it.
    bool TryGetLocalizedValue(const std::string& key, bool, std::string& value) const override
    {
        const auto found = texts.find(key);
        value = found != texts.end() ? found->second : std::string();
        return found != texts.end();
    }
    bool TryGetLocalizedValue(const std::string& key, std::string& value) const override
    {
        return TryGetLocalizedValue(key, true, value);
    }
    std::string GetStringByKey(const std::string& key, const std::vector<Localization::LocPair>& pairs) const override
    {
        std::string value;
        // A key missing from the map shows up in brackets in the picture, where the comparison
        // with the reference can catch it.
        if (!TryGetLocalizedValue(key, value))
            return "[" + key + "]";
        // With the pair "version" and "2.0.1" the placeholder is "${version}", and the body
        // becomes "Please update the app to version 2.0.1 or newer to continue." Only the first
        // occurrence of a placeholder is replaced, and a pair the text does not mention is passed
        // over.
        for (const Localization::LocPair& pair : pairs) {
            const std::string placeholder = "${" + pair.Key + "}";
            if (const auto at = value.find(placeholder); at != std::string::npos)
                value.replace(at, placeholder.size(), pair.Substitution.value_or(""));
        }
        return value;
    }
    std::map<std::string, std::string> texts{
        {"update_need_title", "Update required"},
        {"update_need_subtitle", "Please update the app to version ${version} or newer to continue."},
        {"ok_btn", "OK"},
    };
};

TEST_F(VersionGateTest, UpdatePopupPicture)
{
    constexpr int W = 360;
    constexpr int H = 640;
    UpdateTexts texts;
    Localization::LocalizationExtension::SetLocalizationManager(&texts);
    // The size is static state that the presenter follows through followScreen, so it is set
    // before the canvas and presenter are made and reset at the end for the tests that come after.
    Platform::Screen::SetSize(W, H);
    UILayers::AddCanvas(*stack->layers.LoadscreenPopups().Parent());
    std::unique_ptr<Platform::SdlRenderer> renderer = Platform::SdlRenderer::Software(W, H);
    Platform::FramePresenter::Options options;
    options.followScreen = true;
    Platform::FramePresenter presenter(h.loop, *renderer, options);

    ASSERT_NE(manager->ShowUnsupportedVersionPopup(Version{2, 0, 1}), nullptr);
    // The fade-in, then the button's change from its disabled look while it ran.
    h.loop.Advance(400);
    h.loop.Advance(400);
    h.loop.RunFrames(2);
    int w = 0, h2 = 0;
    const std::vector<std::uint8_t> frame = presenter.Capture(w, h2);
    // The comparison is told W and H, not the captured size, so a frame of another size has to
    // stop the test here.
    ASSERT_EQ(w, W);
    ASSERT_EQ(h2, H);
    Platform::Testing::ExpectFrameMatchesReference(
        frame, W, H, std::string(QUILLORA_SOURCE_DIR) + "/src/screens/version/UpdatePopupPicture_reference.png",
        "UpdatePopupPicture");
    Platform::Screen::Reset();
    Localization::LocalizationExtension::SetLocalizationManager(nullptr);
}

TEST_F(VersionGateTest, AfterDisposeTheGateNoLongerListens)
{
    manager->Dispose();
    // The manager compares no versions itself, so whatever version is fired here would raise the
    // popup if the handler were still subscribed.
    h.client->OnShowUnsupportedVersionPopup().Invoke(Version{9, 0, 0});
    EXPECT_EQ(Popup(), nullptr);
}

TEST(UpdateGame, OpensOnlyAnHttpsStorePage)
{
    struct Case {
        const char* link;
        bool opened;
    };
    // The https link is the one case that opens; plain http, a script scheme and an empty link
    // each have to leave the list of opened addresses empty.
    for (const Case& c : std::vector<Case>{{"https://play.example.com/store/apps/details?id=app", true},
                                           {"http://play.example.com/app", false},
                                           {"javascript:alert(1)", false},
                                           {"", false}}) {
        SCOPED_TRACE(c.link);
        // A new harness for each case starts with no opened addresses, so the count at the end
        // belongs to this link alone.
        ClientHarness h;
        AppSettings settings;
        settings.Initialize();
        // Data() gives read-only access, so the cast is what lets the test put its own link in.
        // The settings object is local to the case, and the change ends with it.
        auto& data = const_cast<AppSettingsVO&>(settings.Data());
        data.externalsSettings.androidPlayMarketLink = c.link;
        UpdateGame updateGame(settings, h.device);
        updateGame.OpenStorePage();
        EXPECT_EQ(h.device.OpenedUrls().size(), c.opened ? 1u : 0u);
    }
}

} // namespace
} // namespace Orvane::Testing
