/*
 * Tests the continue button and the unlock popup opener against fakes for the screen stack, the
 * reader and the server. ContinueRig builds a button in its own scope; a test sets the access
 * entries, loads a first page of episodes, clicks and then compares what the reader and the popup
 * stack recorded. The opener's test works without the rig and holds back the access answer to
 * control its timing. Results arrive through the fixture's loop, so frames have to run before the
 * checks.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/TaskCompletionSource.h"
#include "platform/scene/Node.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/Button.h"
#include "src/backend/records/EpisodeIncludeFlags.h"
#include "src/backend/requests/FakeGameClient_testsupport.h"
#include "src/backend/requests/catalogue/ListPublishedEpisodesRequest.h"
#include "src/commerce/IUnlockStripPopup.h"
#include "src/reader/IReadPageScreenManager.h"
#include "src/screens/IScreenManager.h"
#include "src/series/SeriesFixture_testsupport.h"
#include "src/series/page/ComicPageContinueReadingButton.h"
#include "src/series/page/ComicPageDiContainer.h"
#include "src/series/page/ComicPageEpisodesListViewBase.h"

namespace Orvane::Series {
namespace {

// The unlock popup as the continue button and the cards hand it over.
class InitRecordingPopup final : public BaseScreen, public Commerce::IUnlockStripPopup {
public:
    void Init(std::shared_ptr<Protocol::EpisodeResource> episode, std::shared_ptr<Protocol::ToonAccessData>,
              bool isAutoUnlockApplicable, std::optional<std::string> coverUrlOverride) override
    {
        initialized.push_back(episode->id);
        autoUnlock = isAutoUnlockApplicable;
        cover = std::move(coverUrlOverride);
    }
    // One id per Init call, so an empty list shows that the popup was created but not initialised.
    std::vector<int> initialized;
    // Starts as true so that the check for false can pass only if Init really delivered false.
    bool autoUnlock = true;
    std::optional<std::string> cover;
};

// A stack that makes unlock popups and nothing else.
class PopupStack final : public IScreenManager {
public:
    explicit PopupStack(Platform::Node& layer) : _layer(layer) { }
    Platform::Node& Layer() override { return _layer; }
    Platform::Event<>& OnScreensStackChanged() override { return _changed; }
    const std::vector<BaseScreen*>& Screens() const override { return _screens; }
    bool HasScreen(const BaseScreen& screen) const override
    {
        return std::find(_screens.begin(), _screens.end(), &screen) != _screens.end();
    }
    BaseScreen* GetTopScreen() const override { return _screens.empty() ? nullptr : _screens.back(); }
    bool IsTopScreenPopup() const override { return !_screens.empty(); }
    bool HasActivePopups() const override { return !_screens.empty(); }
    BaseScreen* CreateScreen(std::string_view screenType) override
    {
        // Null for other screen types, so a test that opens something else by mistake records no
        // popup.
        if (screenType != Commerce::IUnlockStripPopup::ScreenType)
            return nullptr;
        auto& popup = _layer.CreateChild("Popup").AddComponent<InitRecordingPopup>();
        popups.push_back(&popup);
        _screens.push_back(&popup);
        return &popup;
    }
    bool CanOpenScreen(const std::string&) const override { return true; }
    bool IsScreenDelayed(const BaseScreen&) const override { return false; }
    void CloseScreen(BaseScreen& screen, bool, bool) override
    {
        // Only takes the screen off the stack; the node and the component live on, so a test can
        // still examine a closed popup.
        _screens.erase(std::remove(_screens.begin(), _screens.end(), &screen), _screens.end());
    }
    void CloseScreensExceptMain() override { _screens.clear(); }
    void CloseTopPopups() override { _screens.clear(); }
    void FullscreenOpaqueChanged() override { }
    void RegisterCustomScreenManager(std::string_view, ICustomScreenManager&) override { }

    // Keeps closed popups too, unlike _screens, in order of creation.
    std::vector<InitRecordingPopup*> popups;

private:
    Platform::Node& _layer;
    Platform::Event<> _changed;
    std::vector<BaseScreen*> _screens;
};

class ReaderOpens final : public Reader::IReadPageScreenManager {
public:
    // Records the pair of title and episode ids; the flag is ignored.
    void OpenOrUpdateAsync(int toonId, int episodeId, bool) override { opened.emplace_back(toonId, episodeId); }
    std::vector<std::pair<int, int>> opened;
};

// The JSON texts in these tests spell out the same id as a literal 7, so both have to change
// together.
constexpr int ToonId = 7;

// One page of episodes 1 to `count` (ids 101...) of a title with a horizontal cover; the
// episodes themselves have none.
std::string EpisodesPage(int count, int perPage)
{
    std::string data;
    // Covers the first page only: with a count of 5 and 2 per page it writes the ids 101 and 102,
    // while the total below still says 5.
    for (int n = 1; n <= std::min(count, perPage); ++n)
        data += (n > 1 ? "," : "") + std::string(R"({"id":)") + std::to_string(100 + n) + R"(,"number":)" +
                std::to_string(n) +
                R"(,"locales":["en"],"toon":{"id":7,"type":"comic","media":[{"collection":"cover_horizontal",)"
                R"("url":"https://cdn.test/toon-h.webp"}]}})";
    // Division rounded up, and at least one page: 5 episodes at 2 per page give (5 + 1) / 2 = 3,
    // and 0 episodes give 1.
    const int last = std::max(1, (count + perPage - 1) / perPage);
    return R"({"data":[)" + data + R"(],"links":{},"meta":{"current_page":1,"from":1,"to":)" +
           std::to_string(std::min(count, perPage)) + R"(,"per_page":)" + std::to_string(perPage) + R"(,"total":)" +
           std::to_string(count) + R"(,"last_page":)" + std::to_string(last) + "}}";
}

// Holds one button with its surroundings. Access goes before Load, because Load passes the access
// record as it stands to the button's Init.
class ContinueRig {
public:
    ContinueRig()
    {
        // The fakes are bound in a child scope, which is also the scope the button is instantiated
        // with, so its Inject finds this rig's stack.
        Platform::Container& scope = fixture.container.CreateChild([this](Platform::Container& child) {
            child.Bind<IScreenManager>().FromInstance(stack);
            child.Bind<Reader::IReadPageScreenManager>().FromInstance(reader);
        });
        Platform::TemplateRegistry::Shared().Register("Tests/ContinueButton", [](Platform::Node& root) {
            auto& button = root.AddComponent<Platform::Button>();
            root.AddComponent<ComicPageDiContainer>();
            // No label localizer: these tests look only at what a click opens.
            root.AddComponent<ComicPageContinueReadingButton>().SetParts({&button, nullptr});
        });
        continueButton = Platform::TemplateRegistry::Shared().Instantiate<ComicPageContinueReadingButton>(
            "Tests/ContinueButton", &fixture.root, true, &scope);
    }

    // Every episode locked but those given.
    void Access(int count, std::vector<int> open)
    {
        for (int n = 1; n <= count; ++n)
            fixture.access.Entry(ToonId, 100 + n, std::find(open.begin(), open.end(), n) != open.end());
    }
    void Load(int count, int perPage = 20)
    {
        auto request = std::make_shared<Protocol::ListPublishedEpisodesRequest>(ToonId);
        loader = ComicPageBase::EpisodesLoader::Create(request, client);
        // Answers call 0, so it relies on Create having sent the first page's request already and
        // on a client without earlier calls. The frames after it let the loader take in the answer
        // before the button gets it.
        client.Answer(0, 200, EpisodesPage(count, perPage));
        fixture.loop.RunFrames(2);
        continueButton->Init(Testing::SeriesFixture::Toon(ToonId, "comic"), fixture.access.records[ToonId], loader,
                             continueButton->GetNode().GetComponent<ComicPageDiContainer>());
    }
    void Click()
    {
        // Raises the event directly, so the button's interactable state plays no part.
        continueButton->Button()->onClick.Invoke();
        fixture.loop.RunFrames(2);
    }

    // Declared first because the stack below is built on its root node. Members are destroyed in
    // reverse order, so the fixture also outlives the stack and the button pointer's other users
    // here.
    Testing::SeriesFixture fixture;
    PopupStack stack{fixture.root};
    ReaderOpens reader;
    ::Orvane::Testing::FakeGameClient client;
    std::shared_ptr<ComicPageBase::EpisodesLoader> loader;
    ComicPageContinueReadingButton* continueButton = nullptr;
};

TEST(ComicPageContinueButton, WithoutProgressTheFirstOpenEpisodeOpensOrElseTheFirstOnesUnlockPopup)
{
    {
        // Episodes 1 to 3 are locked and 4 and 5 are open. The expected 104 shows that the search
        // passes over locked episodes and stops at the first open one.
        ContinueRig rig;
        rig.Access(6, {4, 5});
        rig.Load(6);
        rig.Click();
        EXPECT_EQ(rig.reader.opened, (std::vector<std::pair<int, int>>{{ToonId, 104}}));
        EXPECT_TRUE(rig.stack.popups.empty());
    }
    {
        // Nothing is open, so the choice falls back to the first episode, and the popup is
        // initialised once, with id 101.
        ContinueRig rig;
        rig.Access(3, {});
        rig.Load(3);
        rig.Click();
        EXPECT_TRUE(rig.reader.opened.empty());
        ASSERT_EQ(rig.stack.popups.size(), 1u);
        EXPECT_EQ(rig.stack.popups[0]->initialized, std::vector<int>{101});
        EXPECT_FALSE(rig.stack.popups[0]->autoUnlock);
        // The episode has no horizontal cover: the title's.
        EXPECT_EQ(rig.stack.popups[0]->cover, "https://cdn.test/toon-h.webp");
    }
}

TEST(ComicPageContinueButton, AClickBeforeEveryPageArrivedLoadsTheRestAndOpensOnce)
{
    ContinueRig rig;
    rig.Access(5, {1, 2, 3, 4, 5});
    // Five episodes at two per page make three pages: 101 and 102, 103 and 104, then 105. Only the
    // first is answered here, so the click finds an incomplete list.
    rig.Load(5, 2);
    ASSERT_FALSE(rig.loader->IsEverythingLoaded());
    rig.Click();
    EXPECT_TRUE(rig.reader.opened.empty()) << "waits for every page";
    // The pages after the first, answered as the loader asks for them.
    for (std::size_t answered = 1; answered < rig.client.calls.size() && answered < 10; ++answered) {
        const std::string& url = rig.client.calls[answered].url;
        // Only page 3 is looked for, and any other request is answered as page 2.
        const int page = url.find("page=3") != std::string::npos ? 3 : 2;
        std::string data;
        // Page 2 runs from 3 to min(5, 4) = 4 and page 3 from 5 to min(5, 6) = 5, so the last page
        // has a single episode.
        for (int n = (page - 1) * 2 + 1; n <= std::min(5, page * 2); ++n)
            data += (data.empty() ? "" : ",") + std::string(R"({"id":)") + std::to_string(100 + n) + R"(,"number":)" +
                    std::to_string(n) + R"(,"locales":["en"],"toon":{"id":7,"type":"comic"}})";
        rig.client.Answer(answered, 200,
                          R"({"data":[)" + data + R"(],"links":{},"meta":{"current_page":)" + std::to_string(page) +
                              R"(,"from":)" + std::to_string((page - 1) * 2 + 1) + R"(,"to":)" +
                              std::to_string(std::min(5, page * 2)) + R"(,"per_page":2,"total":5,"last_page":3}})");
        rig.fixture.loop.RunFrames(2);
    }
    rig.fixture.loop.RunFrames(3);
    ASSERT_TRUE(rig.loader->IsEverythingLoaded());
    // Every episode is accessible, so the first one is expected, and exactly once although several
    // answers came in.
    EXPECT_EQ(rig.reader.opened, (std::vector<std::pair<int, int>>{{ToonId, 101}}));
    // A later reload of the list opens nothing more.
    rig.loader->OnEverythingLoaded().Invoke();
    EXPECT_EQ(rig.reader.opened.size(), 1u);
}

// The access answer arrives after the user closed the popup: the popup is left alone.
class LateAccess final : public Commerce::Testing::ToonsAccessManagerStub {
public:
    // Ignores its arguments and hands out a task that stays pending until the test completes the
    // answer.
    Platform::Task<std::shared_ptr<Protocol::ToonAccessData>> GetToonAccess(int, bool,
                                                                            Platform::CancellationToken) override
    {
        return answer.GetTask();
    }
    const Protocol::EpisodeAccessData* GetEpisodeAccessData(const Protocol::ToonAccessData&, int) const override
    {
        return nullptr;
    }
    std::optional<DateTime> GetAccessExpiresAt(const Protocol::ToonAccessData&, int) const override
    {
        return std::nullopt;
    }
    Platform::Task<bool> UnlockEpisodeSilently(int, int, Commerce::AccessType) override
    {
        return Platform::Task<bool>::FromResult(false);
    }
    // Public so that the test can choose the moment of the answer and put in a new source for each
    // pass.
    Platform::TaskCompletionSource<std::shared_ptr<Protocol::ToonAccessData>> answer;
};

// Runs the opener twice, once with the popup closed before the answer and once with it left open.
// The second pass is the control: without it, an opener that failed to initialise any popup would
// pass as well.
TEST(ComicPageUnlockPopupOpener, APopupClosedBeforeTheAccessAnswerIsNotTouched)
{
    Testing::SeriesFixture fixture;
    PopupStack stack{fixture.root};
    LateAccess access;
    auto toon = Testing::SeriesFixture::Toon(ToonId, "comic");
    auto episode = Testing::SeriesFixture::Episode(101, 1, toon);
    Platform::CancellationTokenSource lifetime;
    for (const bool closeFirst : {true, false}) {
        SCOPED_TRACE(closeFirst ? "closed first" : "still open");
        // A completion source can be completed only once, so each pass needs its own.
        access.answer = {};
        auto opening = EpisodeUnlockPopupOpener::OpenAsync(&stack, &access, episode, toon, lifetime.Token());
        // Checked before the answer is given: the popup must already exist while the access
        // request is pending.
        ASSERT_FALSE(stack.popups.empty());
        // The list keeps the popup of the first pass, so the newest one is at the back. The
        // pointer stays usable after CloseScreen, which does not destroy the component.
        InitRecordingPopup* popup = stack.popups.back();
        if (closeFirst)
            stack.CloseScreen(*popup, true, true);
        access.answer.TrySetResult(std::make_shared<Protocol::ToonAccessData>());
        fixture.loop.RunFrames(2);
        // Holds in both passes: the opener has to finish even when its popup is gone.
        EXPECT_TRUE(opening.IsCompleted());
        // Closed first means no Init call, still open means at least one.
        EXPECT_EQ(popup->initialized.empty(), closeFirst);
    }
}

} // namespace
} // namespace Orvane::Series
