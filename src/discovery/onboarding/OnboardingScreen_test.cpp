/*
 * Opens the onboarding selection on a screen-stack fixture and checks what its cards show and what
 * a pick does. The fixture's container binds doubles, and those for the reader and the onboarding
 * manager record their calls as short strings for the tests to compare. Titles and tags are parsed
 * from small JSON texts; Open then creates the screen, hands it titles and configuration, and runs
 * frames before anything is checked. A table-driven test reuses one fixture for its cases, so each
 * case has to close its screens before the next begins.
 */
#include "src/discovery/onboarding/OnboardingScreen.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "src/backend/records/ToonResource.h"
#include "src/commerce/CommerceTestParameters_testsupport.h"
#include "src/core/json/JsonMapper.h"
#include "src/discovery/IOnboardingManager.h"
#include "src/discovery/onboarding/OnboardingTagView.h"
#include "src/discovery/onboarding/OnboardingTemplates.h"
#include "src/discovery/onboarding/OnboardingToonCard.h"
#include "src/reader/IReadPageScreenManager.h"
#include "src/screens/ScreenStackFixture_testsupport.h"

namespace Orvane::Onboarding {
namespace {

// Notes each request as text: title 7 with episode 70 becomes "7/70", followed by " auto" when
// autoUnlock is set.
class ReaderDouble final : public Reader::IReadPageScreenManager {
public:
    void OpenOrUpdateAsync(int toonId, int episodeId, bool autoUnlock) override
    {
        opened.push_back(std::to_string(toonId) + "/" + std::to_string(episodeId) + (autoUnlock ? " auto" : ""));
    }
    std::vector<std::string> opened;
};

// Answers as an enabled onboarding that is neither completed nor skipped. The answers stay fixed
// even after Complete, so one instance serves several picks.
class OnboardingDouble final : public IOnboardingManager {
public:
    bool IsLoaded() const override { return true; }
    bool IsOnboardingEnabled() const override { return true; }
    bool IsOnboardingCompleted() const override { return false; }
    bool IsOnboardingSkipped() const override { return false; }
    bool ShouldLaunchOnboarding() const override { return true; }
    void Complete(const std::string& screenId, OnboardingResultType result) override
    {
        // The result is written as its enum number, so expected texts depend on the enum's values.
        completed.push_back(screenId + " " + std::to_string(static_cast<int>(result)));
    }
    void StartOnboarding(BaseScreen&) override { }
    std::vector<std::string> completed;
};

std::shared_ptr<const Protocol::ToonResource> Toon(const std::string& json)
{
    return std::make_shared<Protocol::ToonResource>(Json::JsonMapper::FromJson<Protocol::ToonResource>(json));
}

// Name and type go into the JSON unescaped, so they must not contain quotes or backslashes. Each
// tag gets the id 1, since the tests tell tags apart by name.
std::string Tag(const std::string& name, const std::string& type = "generic")
{
    return R"({"id":1,"name":")" + name + R"(","type":")" + type + R"("})";
}

// The ids keep their order, which is the order the cards must follow. All entries share one genre
// key and one colour, whose last two hex digits are the alpha.
OnboardingConfig Config(const std::vector<std::string>& semanticIds)
{
    OnboardingConfig config;
    for (const std::string& id : semanticIds)
        config.toonSelectionConfigs.push_back({id, "genre_action", "#10203040"});
    return config;
}

class OnboardingScreenTest : public ::testing::Test {
protected:
    OnboardingScreenTest()
    {
        OnboardingTemplates::Register(stack.templates);
        // Cards make their tag chips from the shared registry, not from the fixture's own, so the
        // templates are needed in both.
        OnboardingTemplates::Register(Platform::TemplateRegistry::Shared());
    }

    OnboardingScreen& Open(const std::vector<std::shared_ptr<const Protocol::ToonResource>>& toons,
                           const OnboardingConfig& config)
    {
        auto* screen = dynamic_cast<OnboardingScreen*>(stack.screens.CreateScreen(OnboardingScreen::ScreenType));
        EXPECT_NE(screen, nullptr);
        // The screen is created empty; titles and configuration arrive only here, so frames have
        // to run after this call for the checks to see laid-out cards.
        screen->Setup(toons, config);
        stack.loop.RunFrames(2);
        return *screen;
    }

    // Reads the chips as a user would see them, in child order. Inactive children are skipped
    // because the card activates a chip only once it has decided to keep it.
    static std::vector<std::string> Chips(const OnboardingToonCard& card)
    {
        std::vector<std::string> chips;
        Platform::Node& row = card.GetParts().tagsContainer->GetNode();
        for (std::size_t i = 0; i < row.ChildCount(); ++i)
            if (Platform::Node* chip = row.GetChild(i); chip && chip->ActiveSelf())
                chips.push_back(chip->GetComponentInChildren<Platform::Text>()->GetText());
        return chips;
    }

    // The doubles are declared ahead of the stack: members are built in order and destroyed in
    // reverse, so they exist when the callback binds them and outlive the stack that uses them.
    ReaderDouble reader;
    OnboardingDouble onboarding;
    Commerce::Testing::EpisodeParametersDouble parameters;
    Testing::ScreenStackFixture stack{[this](Platform::Container& c) {
        c.Bind<IScreenManager>().FromInstance(static_cast<IScreenManager&>(stack.screens));
        c.Bind<Reader::IReadPageScreenManager>().FromInstance(static_cast<Reader::IReadPageScreenManager&>(reader));
        c.Bind<IOnboardingManager>().FromInstance(static_cast<IOnboardingManager&>(onboarding));
        c.Bind<Analytics::IContentParametersCollector>().FromInstance(
            static_cast<Analytics::IContentParametersCollector&>(parameters));
    }};
};

TEST_F(OnboardingScreenTest, CardsFollowTheConfigurationAndTheStartListsItsIds)
{
    // The titles arrive in the opposite order to the configuration, so a card list that followed
    // the titles would fail. The id "unknown" matches no title and still gets a card, with a null
    // title and no cover.
    OnboardingScreen& screen = Open({Toon(R"({"id":2,"semantic_id":"paper-oath-show","type":"show"})"),
                                     Toon(R"({"id":1,"semantic_id":"wild-storm","type":"comic"})")},
                                    Config({"wild-storm", "paper-oath-show", "unknown"}));
    ASSERT_EQ(screen.Cards().size(), 3u);
    EXPECT_EQ(screen.Cards()[0]->Toon()->id, 1);
    EXPECT_EQ(screen.Cards()[1]->Toon()->id, 2);
    EXPECT_EQ(screen.Cards()[2]->Toon(), nullptr);
    // The started event lists the configured ids, including the one without a title.
    EXPECT_NE(std::find(stack.journal.begin(), stack.journal.end(),
                        "onboarding_started screen_id=onboarding_shows_selection "
                        "toons_list=wild-storm;paper-oath-show;unknown"),
              stack.journal.end());
    // The shipped cover, and the configured colour with its alpha.
    const OnboardingToonCard& first = *screen.Cards()[0];
    EXPECT_NE(first.GetParts().cover->GetSprite(), nullptr);
    EXPECT_EQ(screen.Cards()[2]->GetParts().cover->GetSprite(), nullptr);
    const Platform::Color color = first.GetParts().genreText->GetColor();
    // The colour "#10203040" is read as red, green, blue, alpha: red is 0x10 / 255, about 0.063,
    // and alpha is 0x40 / 255, about 0.251.
    EXPECT_NEAR(color.a, 0x40 / 255.0f, 1e-3f);
    EXPECT_NEAR(color.r, 0x10 / 255.0f, 1e-3f);
}

TEST_F(OnboardingScreenTest, TagsFillTheRowInOrderAndAtLeastOneShows)
{
    // Sixty wide letters are meant to exceed the tags row on their own, whatever else is in it.
    const std::string wide(60, 'W');
    struct Case {
        const char* name;
        std::vector<std::string> tags;
        std::vector<std::string> shown;
    };
    // The second and third cases pin the two sides of the fitting rule. An oversized tag is kept
    // when it comes first, yet after "ab" it ends the row, so "cd" is left out although it is
    // short enough to fit.
    for (const Case& c : std::vector<Case>{
             {"short tags all fit", {Tag("ab"), Tag("cd"), Tag("ef")}, {"#ab", "#cd", "#ef"}},
             {"a first tag wider than the row still shows", {Tag(wide), Tag("ab")}, {"#" + wide}},
             {"a narrower tag after one that did not fit stays out", {Tag("ab"), Tag(wide), Tag("cd")}, {"#ab"}},
             {"only generic tags count", {Tag("drama", "genre"), Tag("ab")}, {"#ab"}},
         }) {
        SCOPED_TRACE(c.name);
        std::string tags;
        for (const std::string& tag : c.tags)
            tags += (tags.empty() ? "" : ",") + tag;
        OnboardingScreen& screen =
            Open({Toon(R"({"id":1,"semantic_id":"wild-storm","type":"comic","tags":[)" + tags + "]}")},
                 Config({"wild-storm"}));
        ASSERT_EQ(screen.Cards().size(), 1u);
        EXPECT_EQ(Chips(*screen.Cards()[0]), c.shown);
        // Closing and running frames removes this case's screen before the next one is opened on
        // the same stack.
        screen.CloseScreen(true);
        stack.loop.RunFrames(2);
    }
}

TEST_F(OnboardingScreenTest, APickFinishesOpensTheMainScreenAndTheFirstEpisode)
{
    struct Case {
        const char* name;
        std::string toon;
        std::vector<std::string> opened;
        bool errorLine;
    };
    // The first case has two episodes and must open 70, the first in the list. The second has an
    // empty list, so the reader must stay untouched and one error must be logged.
    for (const Case& c : std::vector<Case>{
             {"a comic opens its first episode in the reader",
              R"({"id":7,"semantic_id":"wild-storm","type":"comic","episodes":[{"id":70},{"id":71}]})",
              {"7/70"},
              false},
             {"a title without episodes opens nothing out of range",
              R"({"id":8,"semantic_id":"wild-storm","type":"comic","episodes":[]})",
              {},
              true},
         }) {
        SCOPED_TRACE(c.name);
        // The records live as long as the fixture, so entries from the previous case would
        // otherwise satisfy or spoil the checks below.
        reader.opened.clear();
        onboarding.completed.clear();
        stack.errors.clear();
        stack.journal.clear();
        OnboardingScreen& screen = Open({Toon(c.toon)}, Config({"wild-storm"}));
        ASSERT_EQ(screen.Cards().size(), 1u);
        // Fires the button's event directly, which goes through the subscription the card made in
        // Awake.
        screen.Cards()[0]->GetParts().button->onClick.Invoke();
        stack.loop.RunFrames(2);
        // Comparing the whole list also proves that the pick completed the onboarding exactly
        // once.
        EXPECT_EQ(onboarding.completed, std::vector<std::string>{"onboarding_shows_selection 4"});
        EXPECT_EQ(reader.opened, c.opened);
        EXPECT_NE(std::find(stack.journal.begin(), stack.journal.end(),
                            "onboarding_toon_selected toon_id=" + std::to_string(Toon(c.toon)->id)),
                  stack.journal.end());
        EXPECT_EQ(stack.screens.GetTopScreen()->AnalyticsScreenId(), "screens/screen");
        // Closing down to the main screen does not reach the onboarding beneath it, so this fails
        // if the card stops closing its own screen.
        EXPECT_EQ(stack.screens.FindScreen<OnboardingScreen>(), nullptr);
        // Only lines of the card's log channel are counted, so errors logged by others do not
        // affect the result.
        EXPECT_EQ(std::count_if(stack.errors.begin(), stack.errors.end(),
                                [](const std::string& line) { return line.starts_with("[OnboardingToonCard]"); }),
                  c.errorLine ? 1 : 0);
        stack.screens.CloseScreensExceptMain();
        stack.loop.RunFrames(2);
    }
}

} // namespace
} // namespace Orvane::Onboarding
