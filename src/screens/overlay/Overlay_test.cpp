/*
 * Drives the dropdown, its list, the overlay menu and the options panel through real nodes and
 * templates. OverlayTest registers the templates, builds the container and opens a shop screen;
 * its tests make a dropdown or a list, tap it and step the loop through the fades before reading
 * states, colours and sprites. OverlayMenuTest adds a menu and its button to the same screen.
 * Screen and menu events share one journal, which shows who received a back key. The options panel
 * test stands apart, with a loop and scene of its own.
 */
#include "src/screens/overlay/OverlayDropdown.h"
#include "src/screens/overlay/OverlayDropdownOptions.h"
#include "src/screens/overlay/OverlayDropdownOptionsButton.h"
#include "src/screens/overlay/OverlayMenu.h"
#include "src/screens/overlay/OverlayMenuButton.h"
#include "src/screens/overlay/OverlayDropdownVideoScreen.h"
#include "src/screens/overlay/OverlayOptionsPanel.h"

#include "platform/scene/RectTransform.h"
#include "platform/scene/TemplateRegistry.h"
#include "src/backend/client/FakeLocalizationManager_testsupport.h"
#include "src/screens/BackButtonHandler.h"
#include "src/screens/ScreenStackFixture_testsupport.h"

#include <gtest/gtest.h>

namespace Orvane::Testing {
namespace {

// Keys in the shared template registry. The fixture adds them in its constructor and removes them
// in its destructor, so every test registers its own builders.
constexpr std::string_view OptionsPath = "Test/OverlayDropdownOptions";
constexpr std::string_view RowPath = "Test/OverlayDropdownOptionsButton";
constexpr std::string_view DropdownPath = "Test/OverlayDropdown";

// Each call makes a separate sprite, so comparing pointers is enough to tell which one an image
// shows.
std::shared_ptr<Platform::Sprite> MakeSprite()
{
    return Platform::Sprite::Create(Platform::Texture2D::Create(4, 4), {0, 0, 4, 4}, {0.5f, 0.5f});
}

const Platform::Color Off{0.5f, 0.5f, 0.5f, 1.0f};
const Platform::Color On{1.0f, 0.8f, 0.0f, 1.0f};

// Reports that no web view is open, which keeps web views out of the back-key tests.
class NoWebView : public Ugmc::IWebViewService {
public:
    bool IsWebViewOpened() const override { return false; }
    void ProcessBackButtonPress() override { }
};

// Texts show which language made them, so a localized key differs from a literal name.
class TaggedTexts : public FakeLocalizationManager {
public:
    // With the code "en", the key "sort_rating" reads "en:sort_rating", while a literal name stays
    // without a prefix.
    std::string GetStringByKey(const std::string& key) const override { return code + ":" + key; }
    std::string GetStringByKey(const std::string& key, const std::vector<Localization::LocPair>&) const override
    {
        return code + ":" + key;
    }
};

// A shop screen with a dropdown on it; the list, its rows and the dropdown are templates that
// the container injects with the overlay layer and the back-key handler.
class OverlayTest : public ::testing::Test {
protected:
    OverlayTest()
    {
        services.Bind<UILayers>().FromInstance(t.layers);
        services.Bind<BackButtonHandler>().FromInstance(backKey);
        services.Bind<Localization::ILocalizationManager>().FromInstance(texts);
        services.Build();
        auto& templates = Platform::TemplateRegistry::Shared();
        templates.Register(std::string(OptionsPath), [](Platform::Node& root) {
            auto& list = root.AddComponent<OverlayDropdownOptions>();
            list.SetCanvasGroup(&root.AddComponent<Platform::CanvasGroup>());
            list.SetOptionsContainer(&root.CreateChild("Container").Transform());
            list.SetButtonTemplate(std::string(RowPath));
        });
        templates.Register(std::string(RowPath), [](Platform::Node& root) {
            auto& row = root.AddComponent<OverlayDropdownOptionsButton>();
            row.SetButton(&root.AddComponent<Platform::Button>());
            row.SetBackground(&root.CreateChild("Background").AddComponent<Platform::CanvasGroup>());
            row.SetLabel(&root.CreateChild("Label").AddComponent<Platform::Text>());
            row.SetIcons(&root.CreateChild("IconOn").AddComponent<Platform::Image>(),
                         &root.CreateChild("IconOff").AddComponent<Platform::Image>());
            // Rows take the selected colour first; the dropdown below takes its closed colour
            // first, hence the opposite order there.
            row.SetColors(On, Off);
        });
        // The builder captures this because the arrow sprites and the change counter live in the
        // fixture. It runs at each instantiation, not at registration.
        templates.Register(std::string(DropdownPath), [this](Platform::Node& root) {
            auto& dropdown = root.AddComponent<OverlayDropdown>();
            // Each option has a key and an empty literal name, so a label can only come from the
            // localized key.
            dropdown.SetOptions({{"sort_new", "", nullptr, nullptr},
                                 {"sort_popular", "", nullptr, nullptr},
                                 {"sort_rating", "", nullptr, nullptr}});
            dropdown.SetSelectedOnAwakeIndex(2);
            dropdown.SetOptionsTemplate(std::string(OptionsPath));
            dropdown.SetOptionsTemplateTargetPosition(&root.CreateChild("Target").Transform());
            Platform::Node& label = root.CreateChild("Label");
            label.AddComponent<Platform::Text>();
            dropdown.SetLabel(&label.AddComponent<Localization::TextLocalizer>());
            dropdown.SetArrow(&root.CreateChild("Arrow").AddComponent<Platform::Image>(), down, up);
            dropdown.SetColors(Off, On);
            // Subscribed while the template is being built, so the change raised during creation
            // is counted too. Making another dropdown replaces the subscription to the previous
            // one.
            selectionChanges = dropdown.OnSelectionChanged().Subscribe([this] { ++changes; });
        });
        screen = &t.Open<ShopScreen>("shop");
        // Drops whatever opening the screen recorded, so journal checks start from an empty list.
        t.journal.clear();
    }
    ~OverlayTest() override
    {
        // Lists and menus unregister from the back-key handler as they die, before it goes.
        for (const auto& child : t.layers.Overlay().Children())
            child->Destroy();
        for (const auto& child : screen->GetNode().Children())
            child->Destroy();
        // Destroyed nodes go away when a frame runs, so one is run here, while the members they
        // use still exist.
        t.loop.RunFrames(1);
        // The shared registry outlives the fixture, and a builder left behind would hold a
        // dangling this.
        for (std::string_view path : {OptionsPath, RowPath, DropdownPath})
            Platform::TemplateRegistry::Shared().Unregister(path);
    }

    OverlayDropdown& MakeDropdown()
    {
        return *Platform::TemplateRegistry::Shared().Instantiate<OverlayDropdown>(DropdownPath, &screen->GetNode(),
                                                                                  true, &services);
    }
    void Tap(Platform::IPointerClickHandler& target)
    {
        // Calls the handler directly, so no hit test decides where the tap lands.
        Platform::PointerEventData click{nullptr};
        target.OnPointerClick(click);
    }
    // Gives null once the list has left the overlay layer, which is how the tests see that a
    // fade-out has ended.
    OverlayDropdownOptions* OpenList() { return t.layers.Overlay().GetComponentInChildren<OverlayDropdownOptions>(); }
    Platform::Image& Arrow(const OverlayDropdown& dropdown)
    {
        return *dropdown.GetNode().Find("Arrow")->GetComponent<Platform::Image>();
    }
    std::string Label(const OverlayDropdown& dropdown)
    {
        return dropdown.GetNode().Find("Label")->GetComponent<Platform::Text>()->GetText();
    }

    // The order of these members matters: backKey is built from t and webView, so both come before
    // it, and since members die in reverse order it goes before them.
    ScreenStackFixture t;
    NoWebView webView;
    BackButtonHandler backKey{t.screens, t.earlyScreens, webView};
    TaggedTexts texts;
    Platform::Container services;
    ShopScreen* screen = nullptr;
    std::shared_ptr<Platform::Sprite> down = MakeSprite();
    std::shared_ptr<Platform::Sprite> up = MakeSprite();
    int changes = 0;
    Platform::Subscription selectionChanges;
};

// The single change comes from applying index 2 while the dropdown is created. The third option is
// sort_rating, and the arrow has the closed sprite and colour.
TEST_F(OverlayTest, TheSelectionGivenByTheTemplateIsRaisedOnceWhenTheDropdownIsCreated)
{
    OverlayDropdown& dropdown = MakeDropdown();
    EXPECT_EQ(dropdown.SelectedIndex(), 2);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Label(dropdown), "en:sort_rating");
    EXPECT_EQ(Arrow(dropdown).GetSprite(), down);
    EXPECT_EQ(Arrow(dropdown).GetColor(), Off);
}

TEST_F(OverlayTest, ATapOpensTheListInTheOverlayLayerWithTheCurrentRowOnAndFadesItIn)
{
    OverlayDropdown& dropdown = MakeDropdown();
    Tap(dropdown);
    OverlayDropdownOptions* list = OpenList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Buttons().size(), 3u);
    std::vector<float> states;
    for (const OverlayDropdownOptionsButton* row : list->Buttons())
        states.push_back(row->State());
    // Index 2 is selected, so only the third row starts fully on; a state runs from 0 for off to 1
    // for on.
    EXPECT_EQ(states, (std::vector<float>{0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(Arrow(dropdown).GetSprite(), up);
    EXPECT_EQ(Arrow(dropdown).GetColor(), On);
    Platform::CanvasGroup& group = *list->GetNode().GetComponent<Platform::CanvasGroup>();
    EXPECT_FLOAT_EQ(group.Alpha(), 0.0f);
    // A step of 150 lands inside the fade and the further 200, 350 in total, lands past its end.
    // The wide band from 0.2 to 0.8 asks only that the fade is under way, not for an exact curve.
    t.loop.Advance(150);
    EXPECT_GT(group.Alpha(), 0.2f);
    EXPECT_LT(group.Alpha(), 0.8f);
    t.loop.Advance(200);
    EXPECT_FLOAT_EQ(group.Alpha(), 1.0f);
}

TEST_F(OverlayTest, ClosingTheListReportsOnlyARealChange)
{
    struct Case {
        const char* name;
        // Index 2 is the selection each dropdown starts with, so row 2 stands for choosing the
        // same option again.
        int chosenRow; // -1: a tap outside the rows
        int selectedAfter;
        int changesAfter;
    };
    const std::vector<Case> cases{
        {"outside tap", -1, 2, 1},
        {"current row", 2, 2, 1},
        {"other row", 0, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset before the dropdown exists, because creating it raises one change. A close that
        // keeps index 2 therefore ends at 1, and choosing row 0 ends at 2.
        changes = 0;
        OverlayDropdown& dropdown = MakeDropdown();
        Tap(dropdown);
        // Lets the fade-in finish, so the times measured below belong to the fade-out alone.
        t.loop.Advance(350);
        OverlayDropdownOptions* list = OpenList();
        ASSERT_NE(list, nullptr);
        // A tap outside the rows lands on the list itself, while a row is chosen through the click
        // event of its own button.
        if (c.chosenRow < 0)
            Tap(*list);
        else
            list->Buttons()[static_cast<std::size_t>(c.chosenRow)]
                ->GetNode()
                .GetComponent<Platform::Button>()
                ->onClick.Invoke();
        // The selection, the change event and the arrow are checked before the loop moves on: they
        // must follow the choice at once and not wait for the fade.
        EXPECT_EQ(dropdown.SelectedIndex(), c.selectedAfter);
        EXPECT_EQ(changes, c.changesAfter);
        EXPECT_EQ(Arrow(dropdown).GetSprite(), down);
        // These two steps bracket the fade-out: after 250 the same list is still there, and after
        // 350 it is gone.
        t.loop.Advance(250);
        EXPECT_EQ(OpenList(), list) << "still fading out";
        t.loop.Advance(100);
        EXPECT_EQ(OpenList(), nullptr);
        // Removes this case's dropdown, with a frame to carry it out, before the next case puts a
        // new one on the same screen.
        dropdown.GetNode().Destroy();
        t.loop.RunFrames(1);
    }
}

TEST_F(OverlayTest, ChoosingARowFadesTheRowsTowardTheirNewStates)
{
    MakeDropdown();
    Tap(*screen->GetNode().GetComponentInChildren<OverlayDropdown>());
    t.loop.Advance(350);
    OverlayDropdownOptions* list = OpenList();
    ASSERT_NE(list, nullptr);
    // Row 2 was selected, so choosing row 0 sends row 0 from 0 up to 1 and row 2 from 1 down to 0.
    // At 150 both are near the middle, between 0.4 and 0.6, while row 1 changes nothing and stays
    // at exactly 0.
    list->Buttons()[0]->GetNode().GetComponent<Platform::Button>()->onClick.Invoke();
    t.loop.Advance(150);
    EXPECT_NEAR(list->Buttons()[0]->State(), 0.5f, 0.1f);
    EXPECT_NEAR(list->Buttons()[2]->State(), 0.5f, 0.1f);
    EXPECT_FLOAT_EQ(list->Buttons()[1]->State(), 0.0f);
}

TEST_F(OverlayTest, TheBackKeyClosesTheOpenListBeforeItReachesTheScreen)
{
    OverlayDropdown& dropdown = MakeDropdown();
    Tap(dropdown);
    backKey.OnBackKey();
    // An empty journal shows that the list used up the first press and the screen never heard of
    // it.
    EXPECT_EQ(t.journal, Journal{});
    EXPECT_EQ(Arrow(dropdown).GetSprite(), down);
    // The loop has not moved since the first press, so the list is still fading out. It must have
    // stopped taking the back key when it began to close, not when it is destroyed.
    backKey.OnBackKey();
    ASSERT_FALSE(t.journal.empty());
    EXPECT_EQ(t.journal.front(), "shop back");
}

TEST_F(OverlayTest, ASecondCloseDuringTheFadeOutReportsNothingAndDoesNotRestartTheFade)
{
    // Made directly, without a dropdown, so the reports go straight into a vector where a second
    // one would show.
    OverlayDropdownOptions& list = *Platform::TemplateRegistry::Shared().Instantiate<OverlayDropdownOptions>(
        OptionsPath, &t.layers.Overlay(), true, &services);
    std::vector<int> reported;
    list.Init({{"a", "", nullptr, nullptr}, {"b", "", nullptr, nullptr}}, 1, {}, [&](int i) { reported.push_back(i); });
    t.loop.Advance(350);
    Tap(list);
    t.loop.Advance(200);
    // Comes 200 into the fade-out that the tap began. If it restarted the fade, the list would
    // still be there 150 later; as it is, 200 + 150 = 350 passes the end of the first fade.
    list.OnBackButtonPressed();
    // The outside tap reports the index that was already selected, 1, and the back press adds no
    // second entry.
    EXPECT_EQ(reported, std::vector<int>{1});
    t.loop.Advance(150);
    EXPECT_EQ(OpenList(), nullptr) << "gone when the first fade ended";
}

TEST_F(OverlayTest, RowsShowTheirLiteralNameOnlyWithoutAKeyAndTakeTheGivenIcons)
{
    auto sprite = MakeSprite();
    struct Case {
        OverlayDropdown::Option option;
        std::string label;
        bool iconOn;
        bool iconOff;
    };
    // The first case has both a key and a name, and the key wins. The other two show the order of
    // the icon fields: the third field of an option is the off icon and the fourth is the on icon.
    const std::vector<Case> cases{
        {{"sort_new", "New", nullptr, nullptr}, "en:sort_new", false, false},
        {{"", "New", sprite, nullptr}, "New", false, true},
        {{"", "", nullptr, sprite}, "", true, false},
    };
    for (const Case& c : cases) {
        auto& row = *Platform::TemplateRegistry::Shared().Instantiate<OverlayDropdownOptionsButton>(
            RowPath, &t.layers.Overlay(), true, &services);
        // Every row is initialized as selected, so the colour and background checks at the end of
        // the loop hold for all cases.
        row.Init(c.option, true);
        const Platform::Node& node = row.GetNode();
        EXPECT_EQ(node.Find("Label")->GetComponent<Platform::Text>()->GetText(), c.label);
        // Compares whether the image holds this very sprite with the expected flag; false means
        // only that it holds something else or nothing.
        EXPECT_EQ(node.Find("IconOn")->GetComponent<Platform::Image>()->GetSprite() == sprite, c.iconOn);
        EXPECT_EQ(node.Find("IconOff")->GetComponent<Platform::Image>()->GetSprite() == sprite, c.iconOff);
        // Selected: label in the on colour, the off icon invisible, the background shown.
        EXPECT_EQ(node.Find("Label")->GetComponent<Platform::Text>()->GetColor(), On);
        EXPECT_FLOAT_EQ(node.Find("IconOff")->GetComponent<Platform::Image>()->GetColor().a, 0.0f);
        EXPECT_FLOAT_EQ(node.Find("Background")->GetComponent<Platform::CanvasGroup>()->Alpha(), 1.0f);
    }
}

class OverlayMenuTest : public OverlayTest {
protected:
    // Both nodes are kept inactive while their components are added and set up. The button's Awake
    // subscribes to the menu only if it has one by then, so the node is activated after the
    // setters. No SetButton call is made, which leaves Awake to find the Button on its own node.
    OverlayMenuTest()
    {
        Platform::Node& menuNode = screen->GetNode().CreateChild("Menu");
        menuNode.SetActive(false);
        menu = &menuNode.AddComponent<OverlayMenu>();
        menu->SetCanvasGroup(&menuNode.AddComponent<Platform::CanvasGroup>());
        menu->SetContainer(&menuNode.CreateChild("Content").Transform());
        menu->SetUiLayers(&t.layers);
        menu->SetBackButtonHandler(&backKey);
        Platform::Node& buttonNode = screen->GetNode().CreateChild("MenuButton");
        buttonNode.SetActive(false);
        buttonNode.AddComponent<Platform::Button>();
        activeState = &buttonNode.CreateChild("Active");
        activeState->SetActive(false);
        auto& button = buttonNode.AddComponent<OverlayMenuButton>();
        button.SetOverlayMenu(menu);
        button.SetActiveState(activeState);
        Platform::Node& target = screen->GetNode().CreateChild("Target");
        // An offset away from the origin, so a menu left at a default position would fail the
        // position check.
        target.Transform().SetAnchoredPosition({40, 70});
        button.SetOverlayMenuTargetPosition(&target.Transform());
        buttonNode.SetActive(true);
        // Goes into the journal the screens write to, so a test can see whether the menu or the
        // screen reacted first.
        hides = menu->OnHide.Subscribe([this] { t.journal.push_back("menu hide"); });
    }
    void TapButton() { screen->GetNode().Find("MenuButton")->GetComponent<Platform::Button>()->onClick.Invoke(); }
    float Alpha() const { return menu->GetNode().GetComponent<Platform::CanvasGroup>()->Alpha(); }

    OverlayMenu* menu = nullptr;
    Platform::Node* activeState = nullptr;
    Platform::Subscription hides;
};

TEST_F(OverlayMenuTest, TheButtonShowsTheMenuOnTopOfTheOverlayLayerAtItsTarget)
{
    // With a child already in the layer, sibling index 1 proves that the menu was put last; in an
    // empty layer, any placement would give 0.
    t.layers.Overlay().CreateChild("Earlier");
    TapButton();
    EXPECT_TRUE(menu->GetNode().ActiveInHierarchy());
    EXPECT_EQ(menu->GetNode().Parent(), &t.layers.Overlay());
    EXPECT_EQ(menu->GetNode().GetSiblingIndex(), 1);
    // The target lies under the screen and the content under the menu, so their positions are
    // compared and not their anchored offsets.
    const Platform::Vector3 target = screen->GetNode().Find("Target")->Transform().Position();
    EXPECT_EQ(menu->GetNode().Find("Content")->Transform().Position(), target);
    EXPECT_TRUE(activeState->ActiveSelf());
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
    t.loop.Advance(350);
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
}

TEST_F(OverlayMenuTest, HideInstantlyStillFadesAVisibleMenuAndASecondOneEndsTheFade)
{
    TapButton();
    t.loop.Advance(350);
    // On a fully visible menu even an instant hide starts a fade. The hide event and the marker
    // don't wait for it: both are checked before the loop advances.
    menu->Hide(true);
    EXPECT_TRUE(menu->IsHiding());
    EXPECT_EQ(t.journal, Journal{"menu hide"});
    EXPECT_FALSE(activeState->ActiveSelf());
    t.loop.Advance(150);
    EXPECT_TRUE(menu->GetNode().ActiveSelf());
    EXPECT_GT(Alpha(), 0.2f);
    // The click handler returns early while the menu is hiding, so the marker stays off and the
    // fade goes on.
    TapButton();
    EXPECT_TRUE(menu->IsHiding()) << "a tap during the fade-out does nothing";
    EXPECT_FALSE(activeState->ActiveSelf());
    // The second call arrives during the fade and ends it on the spot. The journal keeps its
    // single entry, since the hide was already reported.
    menu->Hide(true);
    EXPECT_FALSE(menu->GetNode().ActiveSelf());
    EXPECT_FALSE(menu->IsHiding());
    EXPECT_EQ(t.journal, Journal{"menu hide"});
}

TEST_F(OverlayMenuTest, TheBackKeyHidesAnOpenMenuFirst)
{
    TapButton();
    backKey.OnBackKey();
    EXPECT_EQ(t.journal, Journal{"menu hide"});
    t.loop.Advance(350);
    EXPECT_FALSE(menu->GetNode().ActiveSelf());
    backKey.OnBackKey();
    // One entry is the menu's hide; the three after it come from the second press, beginning with
    // the shop's own.
    ASSERT_EQ(t.journal.size(), 4u);
    EXPECT_EQ(t.journal[1], "shop back");
}

TEST_F(OverlayMenuTest, DestroyingTheButtonDestroysTheMenuInTheOverlayLayer)
{
    TapButton();
    // Taken beforehand because menu can't be used once its node is gone. Showing the menu moved it
    // out of the screen into the overlay layer, so it goes only because the button's OnDestroy
    // destroys it.
    const Platform::WeakRef<Platform::Node> menuNode = menu->GetNode().Weak();
    screen->GetNode().Find("MenuButton")->Destroy();
    t.loop.RunFrames(1);
    EXPECT_FALSE(menuNode.IsAlive());
}

// Counts the calls, so the panel's folding can be read without building a real section.
class RecordingSection : public IOverlaySectionFoldout {
public:
    void Fold() override { ++folds; }
    int folds = 0;
};

TEST(OverlayOptionsPanel, ReportsBackgroundTapsOnlyWhileEnabledAndFoldsItsSectionsWhenDisabled)
{
    Platform::Loop loop;
    Platform::Scene scene{loop};
    for (bool foldOnDisable : {false, true}) {
        Platform::Node& root = scene.CreateNode("panel");
        // Inactive until the setters have run, because OnEnable subscribes only if the background
        // helper is already known.
        root.SetActive(false);
        auto& panel = root.AddComponent<OverlayDropdownVideoScreen>();
        auto& background = root.CreateChild("Background").AddComponent<UI::PointerClickHelper>();
        // The panel keeps raw pointers to these two, so it has to be gone before they leave scope;
        // the destroy and the frame at the end of the loop body see to that.
        RecordingSection a;
        RecordingSection b;
        panel.SetSectionFoldouts({&a, &b});
        panel.SetBackgroundClickHelper(&background);
        panel.SetFoldAllSectionsOnDisable(foldOnDisable);
        int clicks = 0;
        auto subscription = panel.OnBackgroundClick().Subscribe([&] { ++clicks; });
        root.SetActive(true);
        Platform::PointerEventData click{nullptr};
        background.OnPointerClick(click);
        root.SetActive(false);
        // This tap comes after the panel was disabled, so the count must stay at the 1 from the
        // tap before.
        background.OnPointerClick(click);
        EXPECT_EQ(clicks, 1);
        // With folding on, each of the two sections folds once, which makes 2; with it off, the
        // sum stays 0.
        EXPECT_EQ(a.folds + b.folds, foldOnDisable ? 2 : 0);
        root.Destroy();
        loop.RunFrames(1);
    }
}

} // namespace
} // namespace Orvane::Testing
