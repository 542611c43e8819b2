/*
 * Tests the bot strip and the all-bots screen it opens. Typically a test calls Init, which leaves
 * a request pending in the client double, answers it by index, runs frames so that cards appear,
 * and reads the result from the node tree. What the taps lead to shows up in the facade's list of
 * strings and the login double's prompts. The fixture binds these doubles into the container with
 * which the panel is instantiated. The picture tests compare a rendered frame with a stored image.
 */
#include "src/community/BotPanelView.h"

#include "platform/net/HttpClient.h"
#include "platform/runtime/TaskCompletionSource.h"
#include "platform/render/SdlRenderer.h"
#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "platform/window/FramePresenter.h"
#include "platform/window/ReferencePicture_testsupport.h"
#include "src/community/AllBotsScreen.h"
#include "src/community/BotCardView.h"
#include "src/community/BotTemplates.h"
#include "src/community/BotView.h"
#include "src/community/CreateBotButton.h"
#include "src/community/IUgmcClient.h"
#include "src/community/IUgmcFacade.h"
#include "src/core/localization/LocalizationHarness_testsupport.h"
#include "src/core/localization/LocalizationManager.h"
#include "src/screens/ScreenStackFixture_testsupport.h"
#include "src/ui/ContentLoaderPool.h"
#include "src/ui/LoadableImage.h"
#include "tests/doubles/LoginControllerDouble.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Orvane::Ugmc::Testing {
namespace {

// A community client whose calls wait until the test answers them, oldest first.
class PendingUgmcClient : public IUgmcClient {
public:
    struct Call {
        std::string url;
        bool showPopupOnFailure = true;
        Platform::TaskCompletionSource<Protocol::NetworkResponse> answer;
    };

    Platform::Event<int>& OnShowRequestErrorPopup() override { return popup; }
    void InvokeOnReloadFailedRequests() override { reload.Invoke(); }
    Platform::Event<>& OnReloadFailedRequests() override { return reload; }
    // Completes nothing itself: the returned task stays pending until Answer is called for it or
    // the caller's token is cancelled. The HTTP method, the headers and the two optional strings
    // are dropped, so no test can check them.
    Platform::Task<Protocol::NetworkResponse> SendRequest(Network::HttpMethod, std::string url,
                                                          Protocol::RequestHeaders, bool showPopupOnFailure,
                                                          Platform::CancellationToken token, std::optional<std::string>,
                                                          std::optional<std::string>) override
    {
        // Each Call lives on the heap because the cancellation callback below keeps a reference to
        // it; growing the vector moves the pointers, not the calls.
        calls.push_back(std::make_unique<Call>());
        Call& call = *calls.back();
        call.url = std::move(url);
        call.showPopupOnFailure = showPopupOnFailure;
        // Whichever comes first, cancellation or answer, settles the task; the Try form lets the
        // later one pass without effect. The registration is stored so that it lives as long as
        // the client.
        _cancellations.push_back(token.Register([&call] { call.answer.TrySetCanceled(); }));
        return call.answer.GetTask();
    }

    // Calls are never removed, so an index keeps its meaning for the whole test, and answers may
    // come out of order. at() throws for an index that was not sent.
    void Answer(std::size_t index, int status, std::string text)
    {
        calls.at(index)->answer.TrySetResult(Protocol::NetworkResponse{status, std::move(text)});
    }

    Platform::Event<int> popup;
    Platform::Event<> reload;
    std::vector<std::unique_ptr<Call>> calls;

protected:
    Utils::GenericListeners& GlobalRequestListeners() override { return _listeners; }
    Utils::GenericListeners& GlobalResponseListeners() override { return _listeners; }

private:
    Utils::GenericListeners _listeners;
    // Declared after calls, so it is destroyed first, while the Call objects its callbacks refer
    // to still exist.
    std::vector<Platform::CancellationRegistration> _cancellations;
};

// Records what was opened, as "bot <handle> <screen id> <source>" and the like.
class RecordingUgmcFacade : public IUgmcFacade {
public:
    Platform::Task<> OpenUrl(std::string url, std::string screenId, std::string source, bool, bool,
                             std::function<void()>, bool) override
    {
        opened.push_back("url " + url + " " + screenId + " " + source);
        return Platform::Task<>::CompletedTask();
    }
    Platform::Task<> OpenProfileUrl(std::string, std::string) override { return Platform::Task<>::CompletedTask(); }
    Platform::Task<> OpenCommunityUrl(std::string) override { return Platform::Task<>::CompletedTask(); }
    Platform::Task<> OpenBotUrl(Bots::BotData bot, std::string screenId, std::string source) override
    {
        // The story group comes right after the handle, for example "bot boris sg-1 comic_read
        // open_bot_button".
        opened.push_back("bot " + bot.handle + " " + bot.storyGroupId + " " + screenId + " " + source);
        return Platform::Task<>::CompletedTask();
    }
    Platform::Task<> OpenCreateBotUrl(std::string screenId, std::string source) override
    {
        opened.push_back("create " + screenId + " " + source);
        return Platform::Task<>::CompletedTask();
    }
    std::string GetCreateBotUrl() const override { return "/my-space/creations?create-bot=1"; }
    void SetCallbackOnLoginUrl(std::optional<std::string>) override { }
    void ClearCallbackOnLoginUrl() override { }

    std::vector<std::string> opened;
};

std::string BotStripTexts()
{
    // Reads the app's own text file, so labels carry real strings. A file that cannot be opened
    // gives an empty string, with no error from this function.
    std::ifstream in(std::string(QUILLORA_SOURCE_DIR) + "/resources/Localization/localization.json", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Built before the stacks' container, which takes them.
struct BotDoubles {
    Localization::Testing::LocalizationHarness harness{BotStripTexts()};
    // Made from harness, so it has to stay declared after it: members are initialised in
    // declaration order.
    std::unique_ptr<Localization::LocalizationManager> localization =
        harness.MakeManager(Platform::SystemLanguage::English);
    PendingUgmcClient client;
    RecordingUgmcFacade facade;
    Login::Testing::LoginControllerDouble login;
};

// The bots carry neither a story group nor an avatar address. A test that finds "sg-1" on them
// therefore knows that it came from the argument of Init.
constexpr const char* ThreeStripBots = R"json([
  {"id": "1", "handle": "anna", "name": "Anna", "profileInfo": "The heroine", "semanticId": "s-anna"},
  {"id": "2", "handle": "boris", "name": "Boris", "profileInfo": "Her rival", "semanticId": "s-boris"},
  {"id": "3", "handle": "vera", "name": "Vera", "profileInfo": "The narrator", "semanticId": "s-vera"}
])json";

class BotPanelTest : public ::testing::Test, protected BotDoubles, protected Orvane::Testing::ScreenStackFixture {
protected:
    BotPanelTest()
        : ScreenStackFixture([this](Platform::Container& c) {
              c.Bind<IUgmcClient>().FromInstance(client);
              c.Bind<IUgmcFacade>().FromInstance(facade);
              c.Bind<Login::ILoginController>().FromInstance(login);
              c.Bind<IScreenManager>().FromInstance(screens);
              c.Bind<UI::ContentLoaderPool>().FromInstance(pool);
              c.Bind<Localization::LocalizationManager>().As<Localization::ILocalizationManager>().FromInstance(
                  *localization);
          })
    {
        BotTemplates::Register(Platform::TemplateRegistry::Shared());
        BotTemplates::Register(templates);
        // The screen size is process-wide state, hence the Reset in the destructor; without it a
        // later test could inherit this size.
        Platform::Screen::SetSize(W, H);
        UseAppCanvas();
        // Under the app's canvas, below the screens, as a host screen would carry it.
        Platform::Node& host = layers.Screens().Parent()->CreateChild("Host");
        host.Transform().FillParent();
        host.SetSiblingIndex(0);
        panel = Platform::TemplateRegistry::Shared().Instantiate<BotPanelView>(BotPanelView::TemplatePath, &host, true,
                                                                               &container);
        loop.RunFrames(1);
    }
    ~BotPanelTest() override { Platform::Screen::Reset(); }

    // Keeps only lines that begin with the panel's own tag, so errors from other components do not
    // upset the counts. rfind with position 0 can match only at the start.
    std::vector<std::string> PanelErrors() const
    {
        std::vector<std::string> own;
        for (const std::string& line : errors)
            if (line.rfind("[BotPanelView]", 0) == 0)
                own.push_back(line);
        return own;
    }

    // The panel shows and hides this child and not its own node, so tests look here to see whether
    // the strip is visible.
    Platform::Node& Root() const { return *panel->GetNode().FindInChildren("Root"); }

    std::vector<std::string> CardNames() const
    {
        std::vector<std::string> names;
        for (BotView* card : panel->GetNode().GetComponentsInChildren<BotView>())
            if (card->Bot() != nullptr)
                names.push_back(card->Bot()->name);
        return names;
    }

    // Renders in software and compares the frame with the stored image, for example
    // src/community/StripPicture_reference.png. It runs its own frames, so callers need none after
    // their last step.
    void ExpectPicture(const char* name)
    {
        std::unique_ptr<Platform::SdlRenderer> renderer = Platform::SdlRenderer::Software(W, H);
        Platform::FramePresenter::Options options;
        options.followScreen = true;
        Platform::FramePresenter presenter(loop, *renderer, options);
        loop.Advance(400);
        loop.RunFrames(2);
        int w = 0, h = 0;
        const std::vector<std::uint8_t> frame = presenter.Capture(w, h);
        // A failed ASSERT leaves only this helper, not the calling test, which is enough as long
        // as the call is the test's last statement. The sizes must hold first, because the
        // comparison takes the buffer as W by H.
        ASSERT_EQ(w, W);
        ASSERT_EQ(h, H);
        Platform::Testing::ExpectFrameMatchesReference(
            frame, W, H, std::string(QUILLORA_SOURCE_DIR) + "/src/community/" + name + "_reference.png", name);
    }

    // The canvas is 1080 units wide, so at this width three units make one pixel: the 180-unit
    // avatar of a strip card is 60 pixels wide.
    static constexpr int W = 360;
    static constexpr int H = 640;
    // Declared before pool, which is given its address; the pool is then also destroyed first.
    Platform::HttpClient http{loop};
    UI::ContentLoaderPool pool{&http};
    BotPanelView* panel = nullptr;
};

// Init sends its request without waiting for a frame, and shows the strip with its loading shapes
// while the answer is outstanding. It also asks the client for no popup on failure.
TEST_F(BotPanelTest, ThreeBotsShowThreeCardsInTheAnswersOrderEachAsWideAsTheTemplate)
{
    panel->Init("sg-1", "comic_read");
    ASSERT_EQ(client.calls.size(), 1u);
    EXPECT_EQ(client.calls[0]->url, "/ql/bot/storyGroupBots?storyGroupId=sg-1");
    EXPECT_FALSE(client.calls[0]->showPopupOnFailure);
    EXPECT_TRUE(Root().ActiveSelf());
    EXPECT_TRUE(panel->GetNode().FindInChildren("Root")->FindInChildren("Loading")->ActiveSelf());

    client.Answer(0, 200, ThreeStripBots);
    loop.RunFrames(2);

    EXPECT_EQ(CardNames(), (std::vector<std::string>{"Anna", "Boris", "Vera"}));
    EXPECT_FLOAT_EQ(panel->GetCellViewSize(*panel->GetNode().GetComponentInChildren<Platform::RecyclingScroller>(), 0),
                    BotTemplates::BotViewWidth);
    EXPECT_FALSE(Root().FindInChildren("Loading")->ActiveSelf());
    EXPECT_TRUE(Root().FindInChildren("SeeAll")->ActiveSelf());
    EXPECT_TRUE(panel->GetNode().GetComponent<Platform::CanvasGroup>()->Interactable());
    // An empty list would pass this loop unnoticed, but the names checked above rule that out.
    for (const Bots::BotData& bot : panel->LoadedData())
        EXPECT_EQ(bot.storyGroupId, "sg-1");
}

// A handler added on each rebind instead of replaced would show here as several facade entries for
// one click, and opened would exceed 1.
TEST_F(BotPanelTest, ATapOpensTheBotWithTheHostsScreenIdAndRaisesOnBotOpenedOnce)
{
    int opened = 0;
    Platform::Subscription watch = panel->OnBotOpened.Subscribe([&opened] { ++opened; });
    panel->Init("sg-1", "comic_read");
    client.Answer(0, 200, ThreeStripBots);
    loop.RunFrames(2);
    // Reloads rebind the recycled cards; a card still has one handler.
    panel->OnEnable();
    panel->OnEnable();

    for (BotView* card : panel->GetNode().GetComponentsInChildren<BotView>())
        if (card->Bot() != nullptr && card->Bot()->handle == "boris")
            card->GetNode().GetComponentInChildren<Platform::Button>()->onClick.Invoke();

    EXPECT_EQ(facade.opened, (std::vector<std::string>{"bot boris sg-1 comic_read open_bot_button"}));
    EXPECT_EQ(opened, 1);
}

// The second Init cancels the token of the first, which settles call 0 as cancelled through the
// client's registration. Answering call 0 afterwards finds the task already settled, so its three
// bots never reach the strip. The empty error list shows that a cancelled load is not reported as
// a failure.
TEST_F(BotPanelTest, OnlyTheLatestInitChangesTheStrip)
{
    panel->Init("sg-a", "comic_read");
    panel->Init("sg-b", "comic_read");
    ASSERT_EQ(client.calls.size(), 2u);
    client.Answer(1, 200, R"([{"handle": "b1", "name": "B one"}])");
    client.Answer(0, 200, ThreeStripBots); // cancelled: changes nothing
    loop.RunFrames(2);

    EXPECT_EQ(CardNames(), (std::vector<std::string>{"B one"}));
    EXPECT_EQ(panel->LoadedData().size(), 1u);
    EXPECT_TRUE(PanelErrors().empty());
}

// No frame runs before the checks, so Init itself has to hide the root, not a later update.
TEST_F(BotPanelTest, AnEmptyIdHidesTheStripAndSendsNothing)
{
    panel->Init("", "comic_read");
    EXPECT_TRUE(client.calls.empty());
    EXPECT_FALSE(Root().ActiveSelf());
}

// A failed status and broken JSON count as errors and log one line each. An empty array and an
// empty body both mean that there are no bots: the strip hides just the same, but nothing is
// logged.
TEST_F(BotPanelTest, AFailedOrEmptyLoadHidesTheStripWithoutAPopup)
{
    const struct {
        int status;
        const char* body;
        bool logged;
    } cases[] = {
        {503, "Service Unavailable", true},
        {200, "[{\"handle\": ", true},
        {200, "[]", false},
        {200, "", false},
    };
    int popups = 0;
    // The client double never raises this event itself, so a count above zero could only come from
    // the code under test.
    Platform::Subscription watch = client.popup.Subscribe([&popups](int) { ++popups; });
    for (const auto& c : cases) {
        errors.clear();
        panel->Init("sg-1", "comic_read");
        // Earlier calls stay in the list, so the newest is the last: index 0 for the first case, 3
        // for the fourth.
        client.Answer(client.calls.size() - 1, c.status, c.body);
        loop.RunFrames(2);
        EXPECT_FALSE(Root().ActiveSelf()) << c.body;
        const std::vector<std::string> logged = PanelErrors();
        if (c.logged) {
            ASSERT_EQ(logged.size(), 1u) << c.body;
            EXPECT_EQ(logged.back().rfind("[BotPanelView] Unable to get bot info, exception = ", 0), 0u)
                << logged.back();
        } else {
            EXPECT_TRUE(logged.empty()) << c.body;
        }
    }
    EXPECT_EQ(popups, 0);
}

TEST_F(BotPanelTest, ABotWithoutAvatarShowsItsNameAndText)
{
    panel->Init("sg-1", "comic_read");
    client.Answer(0, 200, R"([{"handle": "x", "name": "Xenia", "profileInfo": "No picture yet", "avatarUrl": ""}])");
    loop.RunFrames(2);

    BotView* card = nullptr;
    for (BotView* view : panel->GetNode().GetComponentsInChildren<BotView>())
        if (view->Bot() != nullptr)
            card = view;
    ASSERT_NE(card, nullptr);
    std::vector<std::string> texts;
    for (Platform::Text* text : card->GetNode().GetComponentsInChildren<Platform::Text>())
        texts.push_back(text->GetText());
    EXPECT_EQ(texts, (std::vector<std::string>{"Xenia", "No picture yet"}));
    EXPECT_EQ(card->GetNode().GetComponentInChildren<UI::LoadableImage>()->Url(), "");
}

// The screen has to own its list. If it referred to the panel's data, a later Init on the panel
// would change the bots under the open screen.
TEST_F(BotPanelTest, SeeAllOpensTheAllBotsScreenWithItsOwnCopyAndItsCardsOpenBots)
{
    panel->Init("sg-1", "comic_read");
    client.Answer(0, 200, ThreeStripBots);
    loop.RunFrames(2);
    Root().FindInChildren("SeeAll")->GetComponent<Platform::Button>()->onClick.Invoke();
    loop.RunFrames(2);

    auto* screen = screens.FindScreen<AllBotsScreen>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->AnalyticsScreenId(), "all_bots_page");
    ASSERT_EQ(screen->Bots().size(), 3u);

    panel->Init("sg-2", "comic_read"); // the strip refills; the screen keeps its bots
    EXPECT_EQ(screen->Bots().size(), 3u);

    std::vector<BotCardView*> cards = screen->GetNode().GetComponentsInChildren<BotCardView>();
    ASSERT_EQ(cards.size(), 3u);
    // Index 2 is Vera, third in the answer. The entry names sg-1 although the panel has moved on
    // to sg-2, and the all-bots page in place of the strip's comic_read.
    cards[2]->GetNode().GetComponent<Platform::Button>()->onClick.Invoke();
    EXPECT_EQ(facade.opened, (std::vector<std::string>{"bot vera sg-1 all_bots_page open_bot_button"}));
}

TEST_F(BotPanelTest, TheCreateBotButtonAsksForASignInWhenTheConfigurationWantsOne)
{
    panel->Init("sg-1", "comic_read");
    client.Answer(0, 200, ThreeStripBots);
    loop.RunFrames(2);
    Root().FindInChildren("SeeAll")->GetComponent<Platform::Button>()->onClick.Invoke();
    loop.RunFrames(2);
    auto* screen = screens.FindScreen<AllBotsScreen>();
    ASSERT_NE(screen, nullptr);
    CreateBotButton* create = screen->GetNode().GetComponentInChildren<CreateBotButton>();
    ASSERT_NE(create, nullptr);

    login.signedIn = false;
    login.botCreateLoginRequired = true;
    create->OnClick();
    ASSERT_EQ(login.prompts.size(), 1u);
    EXPECT_EQ(login.prompts[0].openingSource, "create_bot_button");
    EXPECT_EQ(login.prompts[0].callbackUrl, "/my-space/creations?create-bot=1");
    EXPECT_TRUE(facade.opened.empty());

    login.AcceptLogIn();
    create->OnClick();
    // One entry in all: the sign-in alone opened nothing, and the second click went straight
    // through without a new prompt.
    EXPECT_EQ(facade.opened, (std::vector<std::string>{"create all_bots_page create_bot_button"}));
    EXPECT_EQ(login.prompts.size(), 1u);
}

// The request is left unanswered, so the grey placeholder cards are what gets drawn.
TEST_F(BotPanelTest, StripLoadingPicture)
{
    panel->Init("sg-1", "comic_read");
    ExpectPicture("StripLoadingPicture");
}

TEST_F(BotPanelTest, StripPicture)
{
    panel->Init("sg-1", "comic_read");
    client.Answer(0, 200, ThreeStripBots);
    ExpectPicture("StripPicture");
}

TEST_F(BotPanelTest, AllBotsScreenPicture)
{
    panel->Init("sg-1", "comic_read");
    client.Answer(0, 200, ThreeStripBots);
    // The strip needs its bots before the tap, since they are what it passes on to the screen.
    loop.RunFrames(2);
    Root().FindInChildren("SeeAll")->GetComponent<Platform::Button>()->onClick.Invoke();
    ExpectPicture("AllBotsScreenPicture");
}

} // namespace
} // namespace Orvane::Ugmc::Testing
