/*
 * Checks the settings overlay from the outside: how the dropdown opens, fades and closes its
 * panel, how a section sizes, scrolls and refreshes its list, and how the stepper and toggle
 * widgets mirror their providers. The panel and section tests click the fixture's button, advance
 * the loop by hand and then read nodes, alpha and recorded calls. A fade is under way at 150 after
 * the click and over by 350, hence the recurring wait of 350. The widget tests need no fixture and
 * build a small scene of their own.
 */
#include "src/reader/settings/SettingsOverlayFixture_testsupport.h"

#include "src/core/logging/Vessik.h"
#include "src/reader/settings/ReadPageOverlayStepper.h"
#include "src/reader/settings/ReadPageOverlayToggle.h"

#include <gtest/gtest.h>

namespace Orvane::Reader::Testing {
namespace {

Platform::Color ButtonColor(const SettingsOverlayFixture& f)
{
    return f.button->GetComponent<Platform::Image>()->GetColor();
}

TEST(SettingsPanel, TheFirstClickCreatesThePanelBelowTheButtonAndFadesItInTheSecondFadesItOut)
{
    SettingsOverlayFixture f({NumberedOptions(3)});
    std::vector<bool> states;
    auto subscription = f.dropdown->OnStateChanged().Subscribe([&](bool open) { states.push_back(open); });
    EXPECT_EQ(f.Panel(), nullptr);
    f.Click();
    ASSERT_NE(f.Panel(), nullptr);
    EXPECT_EQ(f.Panel()->GetNode().Parent(), &f.layers->Overlay());
    // Both nodes have their pivot at the top center, so equal world positions mean the column's
    // top lies on the target line, though their parents differ.
    const Platform::Vector3 target = f.layers->Screens().Find("ReadPageScreen/OptionsTarget")->Transform().Position();
    EXPECT_EQ(f.Panel()->GetNode().Find("Container")->Transform().Position(), target);
    // No time has passed since the click: the button's color flips at once, while the alpha starts
    // from 0.
    EXPECT_FLOAT_EQ(f.PanelAlpha(), 0.0f);
    EXPECT_EQ(ButtonColor(f), SettingsOverlayFixture::Active);
    f.loop.Advance(150);
    EXPECT_GT(f.PanelAlpha(), 0.3f);
    EXPECT_LT(f.PanelAlpha(), 0.9f);
    f.loop.Advance(200);
    EXPECT_FLOAT_EQ(f.PanelAlpha(), 1.0f);

    ReadPageOverlayOptions* panel = f.Panel();
    f.Click();
    EXPECT_EQ(f.Panel(), panel) << "one panel, reused";
    EXPECT_EQ(ButtonColor(f), SettingsOverlayFixture::Inactive);
    f.loop.Advance(250);
    EXPECT_TRUE(panel->GetNode().ActiveSelf()) << "deactivated only when the fade ends";
    f.loop.Advance(100);
    EXPECT_FALSE(panel->GetNode().ActiveSelf());
    EXPECT_EQ(states, (std::vector<bool>{true, false}));
}

TEST(SettingsPanel, AClickDuringTheFadeTurnsItAroundFromTheAlphaReached)
{
    SettingsOverlayFixture f({NumberedOptions(3)});
    f.Click();
    f.loop.Advance(150);
    const float reached = f.PanelAlpha();
    f.Click();
    // One small step after turning round: an alpha no higher than before and still above 0.2 rules
    // out a jump to either end.
    f.loop.Advance(1);
    EXPECT_LE(f.PanelAlpha(), reached);
    EXPECT_GT(f.PanelAlpha(), 0.2f);
    f.loop.Advance(310);
    EXPECT_FALSE(f.Panel()->GetNode().ActiveSelf());
    EXPECT_FALSE(f.dropdown->IsActive());
    // And back open from closed.
    f.Click();
    EXPECT_TRUE(f.Panel()->GetNode().ActiveSelf());
    f.loop.Advance(350);
    EXPECT_FLOAT_EQ(f.PanelAlpha(), 1.0f);
}

TEST(SettingsPanel, ClosingFoldsEverySectionAtTheStartOfTheFadeOut)
{
    SettingsOverlayFixture f({NumberedOptions(3), NumberedOptions(4)});
    f.Click();
    f.loop.Advance(350);
    f.Header(0).SetIsOn(true);
    f.Header(1).SetIsOn(true);
    f.loop.Advance(350);
    ASSERT_TRUE(f.Section(0).IsUnfolded());
    // No time passes between this click and the checks, so the sections must fold in the click
    // itself, not when the fade ends.
    f.Click();
    EXPECT_FALSE(f.Section(0).IsUnfolded());
    EXPECT_FALSE(f.Section(1).IsUnfolded());
    EXPECT_FALSE(f.Header(1).IsOn());
}

TEST(SettingsPanel, ABackgroundTapOrAProvidersRequestClosesWithTheFade)
{
    // A fresh fixture for each way starts from a closed panel; the first one's destructor has
    // removed its templates before the second registers them.
    for (int way = 0; way < 2; ++way) {
        SettingsOverlayFixture f({NumberedOptions(3)});
        f.Click();
        f.loop.Advance(350);
        if (way == 0) {
            Platform::PointerEventData click{nullptr};
            f.Panel()->GetNode().Find("Background")->GetComponent<UI::PointerClickHelper>()->OnPointerClick(click);
        } else {
            f.Panel()->OptionsCloseInvoker().RequestClose(false);
        }
        EXPECT_FALSE(f.dropdown->IsActive());
        EXPECT_TRUE(f.Panel()->GetNode().ActiveSelf());
        f.loop.Advance(350);
        EXPECT_FALSE(f.Panel()->GetNode().ActiveSelf());
    }
}

TEST(SettingsPanel, TheAutoUnlockInfoButtonClosesThePanelWithTheFadeAndShowsTheInformation)
{
    SettingsOverlayFixture f({NumberedOptions(3)});
    f.Click();
    f.loop.Advance(350);
    f.Panel()->GetNode().Find("Container/AutoUnlockInfo")->GetComponent<Platform::Button>()->onClick.Invoke();
    EXPECT_FALSE(f.dropdown->IsActive());
    // Looked up before the loop advances, so the popup is there while the panel is still fading.
    auto* popup = f.t.screens.FindScreen<UniversalPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->AnalyticsScreenId(), "autounlock_info_popup");
    f.loop.Advance(350);
    EXPECT_FALSE(f.Panel()->GetNode().ActiveSelf());
}

TEST(SettingsPanel, CloseImmediatelyOnlyDeactivatesThePanel)
{
    SettingsOverlayFixture f({NumberedOptions(3)});
    f.dropdown->CloseOptionsImmediately(); // no panel yet: nothing to do
    f.Click();
    f.loop.Advance(100);
    // Cuts in part way through the fade in. Just the panel's node goes inactive; the dropdown
    // still counts as open and the button keeps its active color.
    f.dropdown->CloseOptionsImmediately();
    EXPECT_FALSE(f.Panel()->GetNode().ActiveSelf());
    EXPECT_TRUE(f.dropdown->IsActive());
    EXPECT_EQ(ButtonColor(f), SettingsOverlayFixture::Active);
}

TEST(SettingsSection, ShowsUpToSevenRowsWithoutScrollingAndSevenAndAHalfWhenItScrolls)
{
    struct Case {
        int rows;
        bool scrolls;
        float shownRows;
    };
    // The fixture's default limit is 7 rows. One row more makes the list scroll, and the visible
    // part is then 7.5 rows for 8 options and for 20 alike.
    const std::vector<Case> cases{{1, false, 1}, {7, false, 7}, {8, true, 7.5f}, {20, true, 7.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        SettingsOverlayFixture f({NumberedOptions(c.rows)});
        f.Click();
        f.loop.RunFrames(2);
        const ReadPageOverlaySectionFoldout& section = f.Section(0);
        EXPECT_EQ(section.ScrollEnabled(), c.scrolls);
        // The half row adds no gap of its own, so the count stops at 6. For 8 rows the list is 24
        // + 8 + 8 + 7.5 * 40 + 6 * 4 = 364 and the section 424; for 1 row they are 80 and 140.
        const int gaps = std::min(c.rows, 7) - 1;
        const float list = 24 + RowsPaddingTop + RowsPaddingBottom + c.shownRows * RowHeight + gaps * RowsSpacing;
        EXPECT_FLOAT_EQ(section.FoldedHeight(), HeaderHeight);
        EXPECT_FLOAT_EQ(section.UnfoldedHeight(), HeaderHeight + list);
        f.Header(0).SetIsOn(true);
        f.loop.Advance(350);
        EXPECT_FLOAT_EQ(section.Transform().SizeDelta().y, HeaderHeight + list);
    }
}

TEST(SettingsSection, UnfoldingScrollsTheRowBeforeTheCurrentValueToTheTop)
{
    SettingsOverlayFixture f({NumberedOptions(20)});
    f.Click();
    f.loop.RunFrames(2);
    f.Provider(0).value = "k6";
    f.Provider(0).onUpdate.Invoke();
    f.Header(0).SetIsOn(true);
    f.loop.RunFrames(1);
    // Corner 1 is the top left. Row 5, just before k6, starts 8 + 5 * (40 + 4) = 228 down the
    // content, so the list has to scroll by 220 to leave the top padding of 8 above it.
    const float viewTop = f.Viewport(0).GetWorldCorners()[1].y;
    const float rowTop = f.Section(0).Options()[5]->Transform().GetWorldCorners()[1].y;
    EXPECT_NEAR(viewTop - rowTop, RowsPaddingTop, 0.5f);
}

TEST(SettingsSection, ScrollingIsDecidedFromTheActiveRowsOnly)
{
    // A list that grows makes a whole new set of hidden rows; those never make it scroll.
    struct Case {
        int before;
        int after;
    };
    for (const Case& c : std::vector<Case>{{4, 5}, {4, 7}, {3, 6}}) {
        SCOPED_TRACE(c.after);
        SettingsOverlayFixture f({NumberedOptions(c.before)});
        f.Click();
        f.loop.RunFrames(2);
        f.Provider(0).values = NumberedOptions(c.after);
        f.Provider(0).onUpdate.Invoke();
        // Guards the premise: more rows exist than the limit of 7, so counting the inactive ones
        // would turn scrolling on.
        ASSERT_GT(f.Section(0).Options().size(), 7u);
        f.Click();
        f.loop.Advance(350);
        f.Click();
        f.loop.RunFrames(2);
        EXPECT_FALSE(f.Section(0).ScrollEnabled());
        const float list = 24 + RowsPaddingTop + RowsPaddingBottom + static_cast<float>(c.after) * RowHeight +
                           static_cast<float>(c.after - 1) * RowsSpacing;
        EXPECT_FLOAT_EQ(f.Section(0).UnfoldedHeight(), HeaderHeight + list);
    }
}

TEST(SettingsSection, PickingARowSetsTheValueShowsItsLabelAndFoldsButTheCurrentRowDoesNothing)
{
    SettingsOverlayFixture f({NumberedOptions(5)});
    f.Click();
    f.loop.RunFrames(2);
    auto value = [&] {
        return f.Panel()->GetNode().Find("Container/Section0/Header/Value")->GetComponent<Platform::Text>();
    };
    EXPECT_EQ(value()->GetText(), "Option 2");
    f.Header(0).SetIsOn(true);
    f.loop.Advance(350);
    // Row 2 is already current, since five options start at index 5 / 2 = 2, so turning it on must
    // neither call SetValue nor fold the section.
    f.Pick(0, 2);
    EXPECT_TRUE(f.Provider(0).sets.empty());
    EXPECT_TRUE(f.Section(0).IsUnfolded());
    f.Pick(0, 4);
    EXPECT_EQ(f.Provider(0).sets, std::vector<std::string>{"k4"});
    // The provider raises no update in SetValue, so the section itself has to refresh the label
    // after a pick.
    EXPECT_EQ(value()->GetText(), "Option 4");
    EXPECT_FALSE(f.Section(0).IsUnfolded());
    EXPECT_FALSE(f.Section(0).Options()[2]->Selected());
}

TEST(SettingsSection, AnUpdatedProviderIsShownAtOnceAndAStaleListOnlyOnTheNextEnable)
{
    SettingsOverlayFixture f({NumberedOptions(3)});
    f.Click();
    f.loop.RunFrames(2);
    auto value = [&] {
        return f.Panel()->GetNode().Find("Container/Section0/Header/Value")->GetComponent<Platform::Text>()->GetText();
    };
    f.Provider(0).values = {{"k0", "Zero"}, {"k1", "One"}};
    f.Provider(0).value = "k0";
    EXPECT_EQ(value(), "Option 1") << "no update yet";
    f.Click();
    f.loop.Advance(350);
    f.Click();
    EXPECT_EQ(value(), "Zero");
    f.Provider(0).values = {{"k0", "Nul"}, {"k1", "Eins"}};
    f.Provider(0).value = "k1";
    f.Provider(0).onUpdate.Invoke();
    EXPECT_EQ(value(), "Eins");
    EXPECT_TRUE(f.Section(0).Options()[1]->Selected());
    // Row 2 is left from the list of three options; surplus rows are switched off and stay in the
    // vector.
    EXPECT_FALSE(f.Section(0).Options()[2]->GetNode().ActiveSelf());
}

TEST(SettingsSection, AScrollingSectionWithoutTheCurrentRowLogsAndStaysPut)
{
    std::vector<std::string> errors;
    auto logs = Vessik::SubscribeLogMessageReceived(
        [&](Platform::LogType type, const std::string& message, const std::string& channel) {
            if (type == Platform::LogType::Error)
                errors.push_back("[" + channel + "] " + message);
        });
    SettingsOverlayFixture f({NumberedOptions(12)});
    f.Click();
    f.loop.RunFrames(2);
    // Twelve rows are over the limit, so unfolding looks for the current row to scroll to, and no
    // row has this key.
    f.Provider(0).value = "none of them";
    f.Provider(0).onUpdate.Invoke();
    f.Header(0).SetIsOn(true);
    EXPECT_EQ(errors,
              std::vector<std::string>{"[ReadPageOverlaySectionFoldout.Section0] Unexpected selected option is null"});
}

TEST(SettingsSection, WithDisableIfEmptyTheHeaderCannotBeTappedWithoutAValueLabel)
{
    SettingsOverlayFixture f({NumberedOptions(3), NumberedOptions(3)});
    f.Click();
    f.Section(0).SetDisableIfEmpty(true);
    f.Section(1).SetDisableIfEmpty(true);
    // Matches no option, so there is no label to show although the list has three rows. No
    // onUpdate follows; the header must react within the frames run next. Section 1 keeps a valid
    // value for contrast.
    f.Provider(0).value = "unknown";
    f.loop.RunFrames(2);
    EXPECT_FALSE(f.Header(0).Interactable());
    EXPECT_TRUE(f.Header(1).Interactable());
}

// A stepper and a toggle over recording providers on their own nodes.
class CountingStepper : public Platform::Component, public IReadPageScreenStepperValueProvider<std::string> {
public:
    std::string GetValue() const override { return std::to_string(value) + " %"; }
    // Changes the value without an event, so the widget has to read GetValue again after the
    // press.
    void Increase() override { value += 5; }
    void Decrease() override { value -= 5; }
    int value = 100;
};

class RecordingSwitch : public Platform::Component, public IReadPageScreenSettingValueProvider<bool> {
public:
    [[nodiscard]] Platform::Subscription SubscribeOnUpdate(Platform::Handler<> handler) override
    {
        return onUpdate.Subscribe(std::move(handler));
    }
    bool GetValue() const override { return value; }
    // Records without storing, unlike the dropdown provider, so a test can see what the widget
    // sent apart from what the provider holds.
    void SetValue(bool key) override { sets.push_back(key); }
    bool value = false;
    std::vector<bool> sets;
    Platform::Event<> onUpdate;
};

TEST(SettingsWidgets, TheStepperTextChangesOnlyThroughItsOwnButtons)
{
    Platform::Loop loop;
    Platform::Scene scene{loop};
    Platform::Node& node = scene.CreateNode("FontSize");
    node.SetActive(false);
    auto& provider = node.AddComponent<CountingStepper>();
    auto& stepper = node.AddComponent<ReadPageOverlayStepper>();
    auto& text = node.CreateChild("Value").AddComponent<Platform::Text>();
    auto& plus = node.CreateChild("Plus").AddComponent<Platform::Button>();
    auto& minus = node.CreateChild("Minus").AddComponent<Platform::Button>();
    stepper.SetValueField(&text);
    stepper.SetButtons(&plus, &minus);
    node.SetActive(true);
    EXPECT_EQ(text.GetText(), "100 %");
    plus.onClick.Invoke();
    EXPECT_EQ(text.GetText(), "105 %");
    // A change the widget is not told about: the text stays at 105 % until a button is pressed,
    // and then shows 50 - 5 = 45, counted from the provider's number and not from the text.
    provider.value = 50;
    EXPECT_EQ(text.GetText(), "105 %");
    minus.onClick.Invoke();
    EXPECT_EQ(text.GetText(), "45 %");
}

TEST(SettingsWidgets, TheToggleSendsEveryFlipAndShowsTheProviderOnUpdateAndOnEnable)
{
    Platform::Loop loop;
    Platform::Scene scene{loop};
    Platform::Node& node = scene.CreateNode("AutoUnlock");
    node.SetActive(false);
    auto& provider = node.AddComponent<RecordingSwitch>();
    auto& widget = node.AddComponent<ReadPageOverlayToggle>();
    auto& toggle = node.CreateChild("Toggle").AddComponent<Platform::Toggle>();
    widget.SetToggle(&toggle);
    provider.value = true;
    node.SetActive(true);
    EXPECT_TRUE(toggle.IsOn());
    // Showing the provider's value on enable must not be sent back as if the user had flipped the
    // toggle.
    EXPECT_TRUE(provider.sets.empty());
    toggle.SetIsOn(false);
    EXPECT_EQ(provider.sets, std::vector<bool>{false});
    provider.value = false;
    provider.value = true; // changed elsewhere, not announced
    EXPECT_FALSE(toggle.IsOn());
    node.SetActive(false);
    node.SetActive(true);
    EXPECT_TRUE(toggle.IsOn());
    provider.value = false;
    provider.onUpdate.Invoke();
    EXPECT_FALSE(toggle.IsOn());
    // Still the one flip from above: neither enabling nor an update wrote to the provider.
    EXPECT_EQ(provider.sets, std::vector<bool>{false});
}

} // namespace
} // namespace Orvane::Reader::Testing
