/*
 * Checks the registry tables, the creation of a screen from each row, and the rules on what may
 * show over what. The tables are compared with their expected order, folders and ids. The creation
 * test then runs the rows through the fixture's regular stack with bare templates, and the rules
 * test feeds hand-made rules to the registry and compares its answers case by case.
 */
#include "src/screens/ScreensRegistry.h"

#include "src/screens/ScreenShowRulesRegistry.h"
#include "src/screens/ScreenStackFixture_testsupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace Orvane::Testing {
namespace {

TEST(ScreensRegistry, FortyTwoRowsUnderTheirFoldersWithEmptyIds)
{
    ScreensRegistry registry;
    const auto& types = registry.Types();
    ASSERT_EQ(types.size(), 42u);
    // The list counts entries and the map distinct names, so equal sizes show that no type was
    // entered twice.
    ASSERT_EQ(registry.Registry().size(), 42u);
    EXPECT_EQ(types.front(), "MainScreen");
    EXPECT_EQ(types.back(), "WalletScreen");
    std::vector<std::string> popups;
    for (const std::string& type : types) {
        const ScreenInfo& info = registry.Registry().at(type);
        EXPECT_TRUE(info.id.empty());
        // Splits the 42 rows by folder: 11 popups are collected in order and compared below, and
        // the other 31 must sit under "Screens/".
        if (info.path.starts_with("Popups/"))
            popups.push_back(type);
        else
            EXPECT_EQ(info.path, "Screens/" + type);
    }
    EXPECT_EQ(popups, (std::vector<std::string>{
                          "UniversalPopup", "AccountDeletionPopup", "AccountDeletionConfirmationPopup",
                          "TagFiltersPopup", "FailedRequestPopup", "UnlockStripPopup", "UnlockAllEpisodesPopup",
                          "NoAdsPopup", "RateUsPopup", "RateUsFeedbackPopup", "LoginMethodsPopup"}));
    EXPECT_EQ(registry.Registry().at("ReadPageScreen").path, "Screens/ReadPageScreen");
    EXPECT_EQ(registry.Registry().at("ComicPreviewScreen").path, "Screens/ComicPreviewScreen");

    EarlyScreensRegistry early;
    EXPECT_EQ(early.Types(), std::vector<std::string>{"UniversalPopup"});
    EXPECT_EQ(early.Registry().at("UniversalPopup").path, "Popups/UniversalPopup");
}

// Bare classes that serve many rows; the type name a screen reports must therefore come from the
// row it was created by.
class AnyScreen : public BaseScreen { };
class AnyPopup : public PopupScreen { };

TEST(ScreensRegistry, EveryRowButTheSearchViewCreatesItsScreen)
{
    ScreenStackFixture t;
    // Replaces the template of each row before the first creation, so the result does not depend
    // on the fixture's own test screens.
    for (const std::string& type : t.registry.Types()) {
        const std::string& path = t.registry.Registry().at(type).path;
        if (type == "SearchScreen") {
            // The catalogue's search view: a template without a screen.
            t.templates.Register(path, [](Platform::Node& root) { root.SetName("search view"); });
        } else if (path.starts_with("Popups/") || type == "ComicPreviewScreen") {
            // ComicPreviewScreen has its template under "Screens/" but is given a popup component
            // here.
            t.templates.Register(path, [](Platform::Node& root) { root.AddComponent<AnyPopup>(); });
        } else {
            t.templates.Register(path, [](Platform::Node& root) { root.AddComponent<AnyScreen>(); });
        }
    }
    int created = 0;
    for (const std::string& type : t.registry.Types()) {
        SCOPED_TRACE(type);
        BaseScreen* screen = t.screens.CreateScreen(type);
        if (type == "SearchScreen") {
            // The failed creation gives null, and the loop goes on to show that later rows still
            // work on the same stack.
            EXPECT_EQ(screen, nullptr);
            continue;
        }
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->TypeName(), type);
        EXPECT_TRUE(screen->Id().empty());
        ++created;
    }
    // The 42 rows less the search view.
    EXPECT_EQ(created, 41);
    // Comparing the whole list also shows that the other 41 creations logged no error.
    EXPECT_EQ(t.errors,
              std::vector<std::string>{
                  "[ScreenFactory] Unable to create a screen, the template at Screens/SearchScreen has none"});
}

// A show rule whose answers are fixed by its constructor.
class Rule : public ScreenShowRuleBase {
public:
    Rule(std::string id, Mode screens, std::optional<std::set<std::string>> ids, Mode popups = Mode::Blacklist)
        : _id(std::move(id)), _screensMode(screens), _ids(std::move(ids)), _popupsMode(popups)
    {
    }
    std::string AppliesToId() const override { return _id; }
    Mode ScreensRule() const override { return _screensMode; }
    // Null when no set was given, which is a different case from an empty set. The pointer leads
    // into this rule, so it is valid as long as the rule lives.
    const std::set<std::string>* Screens() const override { return _ids ? &*_ids : nullptr; }
    Mode PopupsRule() const override { return _popupsMode; }

private:
    std::string _id;
    Mode _screensMode;
    std::optional<std::set<std::string>> _ids;
    Mode _popupsMode;
};

TEST(ScreenShowRules, ListsAllowAndRefuseByTheIdBelow)
{
    using Mode = ScreenShowRuleBase::Mode;
    Rule black("black", Mode::Blacklist, std::set<std::string>{"reader"});
    Rule white("white", Mode::Whitelist, std::set<std::string>{"main"}, Mode::Whitelist);
    Rule unset("unset", Mode::Whitelist, std::nullopt);
    // A mode outside the enumeration, for the exception checked at the end.
    Rule broken("broken", static_cast<Mode>(7), std::nullopt);
    // The registry keeps plain pointers, so the rules are declared before it and outlive it.
    ScreenShowRulesRegistry rules({&black, &white, &unset, &broken});
    struct Case {
        const char* created;
        const char* below;
        bool belowIsPopup;
        bool allowed;
    };
    // The kind of screen below picks the list. "black" lists "reader" for screens, so it refuses
    // "reader" and allows "main"; over a popup called "reader" the popup mode decides instead, and
    // a blacklist without a set allows it. A whitelist without a set refuses, as "unset" shows.
    for (const Case& c : std::vector<Case>{{"", "reader", false, true},
                                           {"no rule", "reader", false, true},
                                           {"black", "reader", false, false},
                                           {"black", "main", false, true},
                                           {"black", "reader", true, true}, // popups: blacklist without a set
                                           {"white", "main", false, true},
                                           {"white", "reader", false, false},
                                           {"white", "main", true, false}, // popups: whitelist without a set
                                           {"unset", "main", false, false}}) {
        SCOPED_TRACE(std::string(c.created) + " over " + c.below);
        EXPECT_EQ(rules.CanShowOnTopOf(c.created, c.below, c.belowIsPopup), c.allowed);
    }
    // The inner catch compares the message and rethrows, so that EXPECT_THROW can still check the
    // type. The registry was built with this rule without complaint; the exception comes when the
    // rule is asked.
    EXPECT_THROW(
        {
            try {
                (void)rules.CanShowOnTopOf("broken", "main", false);
            } catch (const std::logic_error& e) {
                EXPECT_STREQ(e.what(), "Unknown rule: 7");
                throw;
            }
        },
        std::logic_error);
}

} // namespace
} // namespace Orvane::Testing
