/*
 * Tests the settings value providers, the section visibility controller and the theme selector on
 * a small scene with fake services. The fixture opens a screen and loads a three-episode title,
 * and its helpers build a provider on an inactive node so that its services are set before it
 * wakes. The fakes record the calls they get, which lets a test check both what a provider reports
 * and what it asked a service to do. Update counters tell changes made elsewhere from the
 * provider's own.
 */
#include "src/reader/settings/AutoScrollSettingDropdownValueProvider.h"
#include "src/reader/settings/AutoUnlockSettingValuesProvider.h"
#include "src/reader/settings/FontSizeSettingValueProvider.h"
#include "src/reader/settings/LanguageSettingDropdownValueProvider.h"
#include "src/reader/settings/LineSpacingSettingValueProvider.h"
#include "src/reader/settings/ReadPageOverlayDropdownThemeSelector.h"
#include "src/reader/settings/ReadPageOverlaySectionVisibilityController.h"
#include "src/reader/settings/ReadPageThemeSelectorValueProvider.h"
#include "src/reader/settings/SettingsOverlayFixture_testsupport.h"

#include "platform/scene/TemplateRegistry.h"
#include "src/backend/client/FakeLocalizationManager_testsupport.h"
#include "src/core/localization/LanguageNameService.h"
#include "src/core/storage/AccountSpecificStorage.h"
#include "src/engagement/ISupportEmailSender.h"
#include "src/reader/ReadPageNovelSettingsController.h"
#include "src/reader/ReaderFixtures_testsupport.h"
#include "src/reader/ToonResourceWrapper.h"
#include "src/screens/ScreenStackFixture_testsupport.h"
#include "src/screens/UniversalPopup.h"
#include "src/screens/UniversalPopupHelper.h"

#include <gtest/gtest.h>

namespace Orvane::Reader::Testing {
namespace {

using Orvane::Testing::FakeLocalizationManager;
using Orvane::Testing::ScreenStackFixture;
using Orvane::Testing::ShopScreen;

// Texts carry their language, so a label made before a language change can be told apart.
class TaggedTexts : public FakeLocalizationManager {
public:
    // Gives "en:toggle_off" or "fr:toggle_off" for the same key, depending on the language set at
    // the time.
    std::string GetStringByKey(const std::string& key) const override { return code + ":" + key; }
    std::string GetStringByKey(const std::string& key, const std::vector<Localization::LocPair>&) const override
    {
        return code + ":" + key;
    }
};

// The reader's auto-scroll with its built-in speeds; it announces only what it is told to.
class RecordingAutoScroll : public IReadPageAutoScrollController {
public:
    const std::string& CurrentOptionKey() const override { return current; }
    const std::vector<AutoScrollOption>& ScrollOptions() const override { return options; }
    Platform::Event<>& OnAutoScrollModeChanged() override { return changed; }
    void TrySetScrollOption(const std::string& key, bool notify) override
    {
        // Recorded before the check for a change, so a repeated key shows up in calls too; a
        // notifying call reads as "off notify".
        calls.push_back(key + (notify ? " notify" : ""));
        if (key == current)
            return;
        // Changed before the event goes out, so that listeners read the new key.
        current = key;
        if (notify)
            changed.Invoke();
    }
    void StopAutoScrolling() override { TrySetScrollOption("off", true); }

    std::vector<AutoScrollOption> options{{"off", "toggle_off", true, 0},
                                          {"half", "0.5", false, 0.5f},
                                          {"one", "1", false, 1},
                                          {"oneAndAHalf", "1.5", false, 1.5f}};
    std::string current = "off";
    std::vector<std::string> calls;
    Platform::Event<> changed;
};

// Logs each request without changing the enabled set, so a test has to fill in the state that
// IsAutoUnlockEnabled reports.
class RecordingAutoUnlock : public Commerce::IAutoUnlockService {
public:
    bool IsAutoUnlockEnabled(int toonId) const override { return enabled.count(toonId) != 0; }
    void EnableAutoUnlock(int toonId, const std::shared_ptr<Protocol::EpisodeResource>& episode, bool on) override
    {
        // Title 5 and episode 101 switched off give "5/101 off"; a missing episode counts as 0.
        calls.push_back(std::to_string(toonId) + "/" + std::to_string(episode ? episode->id : 0) +
                        (on ? " on" : " off"));
    }
    void SendAutoUnlockEpisodeEvent(const Protocol::EpisodeResource&, const Protocol::EpisodeAccessData*, int) override
    {
    }
    std::set<int> enabled;
    std::vector<std::string> calls;
};

// Joins key and label into one string, such as "half=0.5", so that a single comparison covers
// contents and order.
std::vector<std::string> Labels(const std::vector<ReadPageSettingOption>& options)
{
    std::vector<std::string> labels;
    labels.reserve(options.size());
    for (const ReadPageSettingOption& option : options)
        labels.push_back(option.Key + "=" + option.Label);
    return labels;
}

class ProvidersTest : public ::testing::Test {
protected:
    ProvidersTest()
    {
        // The popup has to be registered before a provider opens it.
        UniversalPopup::RegisterTemplate(t.templates);
        t.Open<ShopScreen>("reader");
        // Episode 100, the current one, has English and French, 101 has only French, and 102 has
        // no locales.
        wrapper.Initialize(MakeToon(5, "novel", {{"en", "fr"}, {"fr"}, {}}), 100);
    }

    template <class T>
    T& Add(Platform::Node& node)
    {
        return node.AddComponent<T>();
    }
    AutoScrollSettingDropdownValueProvider& AutoScroll()
    {
        Platform::Node& node = t.scene.CreateNode("AutoScroll");
        // Keeps the node from waking before the services are set.
        node.SetActive(false);
        auto& provider = node.AddComponent<AutoScrollSettingDropdownValueProvider>();
        provider.SetServices(&autoScroll, &texts);
        node.SetActive(true);
        return provider;
    }
    LanguageSettingDropdownValueProvider& Language()
    {
        Platform::Node& node = t.scene.CreateNode("Language");
        node.SetActive(false);
        auto& provider = node.AddComponent<LanguageSettingDropdownValueProvider>();
        provider.SetServices({&texts, &names, &popups, &autoScroll, &wrapper});
        // The language provider also needs the relay, since it closes the overlay before asking.
        provider.SetDropdownOptionsCloseInvoker(&closeInvoker);
        node.SetActive(true);
        return provider;
    }
    UniversalPopup* Popup() const { return t.screens.FindScreen<UniversalPopup>(); }
    // Presses the popup's confirming button by running its action; a popup must be open.
    void Confirm()
    {
        for (const UniversalPopup::Button& button : Popup()->Buttons())
            if (button.type == UniversalPopupButtonType::YesTextButton && button.action)
                button.action();
    }

    // The order of these members matters: the wrapper and the popups are built from members
    // declared above them, and are destroyed before them.
    ScreenStackFixture t;
    TaggedTexts texts;
    ReaderLocalization localization;
    ToonResourceWrapper wrapper{*localization.manager};
    RecordingAutoScroll autoScroll;
    Localization::LanguageNameService names;
    NoUser user;
    NoMail mail;
    UniversalPopupHelper popups{t.screens, user, texts, mail};
    ReadPageDropdownOptionsCloseInvoker closeInvoker;
};

TEST_F(ProvidersTest, AutoScrollOffersOffAndTheThreeSpeedsAndRelabelsAfterALanguageChangeWhenNextRead)
{
    AutoScrollSettingDropdownValueProvider& provider = AutoScroll();
    EXPECT_EQ(Labels(provider.GetValues()),
              (std::vector<std::string>{"off=en:toggle_off", "half=0.5", "one=1", "oneAndAHalf=1.5"}));
    // No update is awaited: the next read has to bring the new label.
    texts.SetLanguage("fr");
    EXPECT_EQ(Labels(provider.GetValues()).front(), "off=fr:toggle_off");
}

TEST_F(ProvidersTest, AutoScrollAnnouncesOnlyChangesMadeElsewhere)
{
    AutoScrollSettingDropdownValueProvider& provider = AutoScroll();
    int updates = 0;
    auto subscription = provider.SubscribeOnUpdate([&] { ++updates; });
    // The provider's own write goes to the controller without notification, so the update count
    // stays at 0.
    provider.SetValue("one");
    EXPECT_EQ(provider.GetValue(), "one");
    EXPECT_EQ(autoScroll.calls, std::vector<std::string>{"one"});
    EXPECT_EQ(updates, 0);
    // The end of the loaded episodes came into view.
    autoScroll.TrySetScrollOption("off", true);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(provider.GetValue(), "off");
}

TEST_F(ProvidersTest, TypographySteppersShowTheScalesAsPercentages)
{
    FakeUserProfile profile;
    MemoryStorage storage;
    StorageSystem::AccountSpecificStorage accountStorage{profile, storage};
    ManualTime time;
    ReadPageThemeRepository themes = ReadPageThemeRepository::Builtin();
    ReadPageNovelSettingsController settings(accountStorage, time, themes, profile);
    settings.Initialize();
    Platform::Node& node = t.scene.CreateNode("Typography");
    auto& fontSize = node.AddComponent<FontSizeSettingValueProvider>();
    auto& lineSpacing = node.AddComponent<LineSpacingSettingValueProvider>();
    fontSize.SetSettingsController(&settings);
    lineSpacing.SetSettingsController(&settings);
    EXPECT_EQ(fontSize.GetValue(), "100 %");
    // A step is worth 5 percentage points.
    fontSize.Increase();
    EXPECT_EQ(fontSize.GetValue(), "105 %");
    EXPECT_EQ(lineSpacing.GetValue(), "100 %");
    // Three steps down take 100 to 85, and the font size must stay where it was.
    for (int i = 0; i < 3; ++i)
        lineSpacing.Decrease();
    EXPECT_EQ(lineSpacing.GetValue(), "85 %");
    EXPECT_EQ(fontSize.GetValue(), "105 %");
    // Twelve steps from 105 would reach 165, but the value stops at 150.
    for (int i = 0; i < 12; ++i)
        fontSize.Increase();
    EXPECT_EQ(fontSize.GetValue(), "150 %");
    settings.Dispose();
}

TEST_F(ProvidersTest, AutoUnlockReadsAndWritesTheServiceForTheLoadedTitleAndItsCurrentEpisode)
{
    RecordingAutoUnlock service;
    Platform::Node& node = t.scene.CreateNode("AutoUnlock");
    auto& provider = node.AddComponent<AutoUnlockSettingValuesProvider>();
    provider.SetServices(&wrapper, &service);
    int updates = 0;
    auto subscription = provider.SubscribeOnUpdate([&] { ++updates; });
    EXPECT_FALSE(provider.GetValue());
    // Changed behind the provider's back; it must ask the service on each read instead of keeping
    // a copy.
    service.enabled.insert(5);
    EXPECT_TRUE(provider.GetValue());
    // Moves off the first episode, so the recorded call shows that the current one is used.
    wrapper.SetCurrentEpisode(101);
    provider.SetValue(false);
    EXPECT_EQ(service.calls, std::vector<std::string>{"5/101 off"});
    EXPECT_EQ(updates, 0);
}

TEST_F(ProvidersTest, TheLanguagesAreTheCurrentEpisodesLocalesInTheirOwnNamesRebuiltOnAnEpisodeChange)
{
    LanguageSettingDropdownValueProvider& provider = Language();
    int updates = 0;
    auto subscription = provider.SubscribeOnUpdate([&] { ++updates; });
    EXPECT_EQ(Labels(provider.GetValues()), (std::vector<std::string>{"en=English", "fr=Français"}));
    EXPECT_EQ(provider.GetValue(), "en");
    wrapper.SetCurrentEpisode(101);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(Labels(provider.GetValues()), std::vector<std::string>{"fr=Français"});
    // An episode without locales gives an empty list, not the previous one.
    wrapper.SetCurrentEpisode(102);
    EXPECT_TRUE(provider.GetValues().empty());
    // A new title also counts as a change, the third after two episode changes, and its locales
    // come in their own order, French first.
    wrapper.Initialize(MakeToon(6, "novel", {{"fr", "en"}}), 100);
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(Labels(provider.GetValues()), (std::vector<std::string>{"fr=Français", "en=English"}));
}

TEST_F(ProvidersTest, ALanguageChangeClosesTheOverlayAsksFirstAndOnConfirmStopsAutoScrolling)
{
    LanguageSettingDropdownValueProvider& provider = Language();
    AutoScrollSettingDropdownValueProvider& speeds = AutoScroll();
    // A speed other than off, so that the stop at the end is a real change and raises one update.
    speeds.SetValue("half");
    int speedUpdates = 0;
    auto speedSubscription = speeds.SubscribeOnUpdate([&] { ++speedUpdates; });
    std::vector<bool> closes;
    auto closeSubscription = closeInvoker.OnRequestClose().Subscribe([&](bool now) { closes.push_back(now); });

    provider.SetValue("en");
    EXPECT_TRUE(closes.empty()) << "the current language changes nothing";
    EXPECT_EQ(Popup(), nullptr);

    // Picking French only asks: one close request goes out, the popup opens, and the language
    // stays English until the answer.
    provider.SetValue("fr");
    EXPECT_EQ(closes, std::vector<bool>{false});
    ASSERT_NE(Popup(), nullptr);
    EXPECT_EQ(texts.code, "en");
    EXPECT_EQ(provider.GetValue(), "en") << "the section keeps the old language until confirmed";
    // Confirming changes the language and stops the scrolling with a notification, which the speed
    // section sees as an update.
    Confirm();
    EXPECT_EQ(texts.code, "fr");
    EXPECT_EQ(speeds.GetValue(), "off");
    EXPECT_EQ(speedUpdates, 1);
    EXPECT_EQ(Labels(speeds.GetValues()).front(), "off=fr:toggle_off");
}

TEST_F(ProvidersTest, AChangeConfirmedAfterTheReaderClosedStillSetsTheLanguage)
{
    LanguageSettingDropdownValueProvider& provider = Language();
    provider.SetValue("fr");
    // The frame after Destroy lets the removal take effect, so the popup's action runs without its
    // provider.
    provider.GetNode().Destroy();
    t.loop.RunFrames(1);
    Confirm();
    EXPECT_EQ(texts.code, "fr");
    // With the provider gone, auto-scrolling is not touched.
    EXPECT_EQ(autoScroll.calls, std::vector<std::string>{});
}

TEST_F(ProvidersTest, SectionsFollowTheLoadedTitlesContentType)
{
    Platform::Node& root = t.scene.CreateNode("Overlay");
    Platform::Node& typography = root.CreateChild("Typography");
    auto& controller = root.AddComponent<ReadPageOverlaySectionVisibilityController>();
    controller.SetToonType("novel");
    controller.SetSections({&typography});
    controller.SetToonResourceWrapper(&wrapper);
    // A frame has to pass for Start to run and apply the type.
    t.loop.RunFrames(1);
    EXPECT_TRUE(typography.ActiveSelf());
    // Each load raises the update that the controller listens to, so the section hides for a comic
    // and returns for a novel.
    wrapper.Initialize(MakeToon(6, "comic", 1), 100);
    EXPECT_FALSE(typography.ActiveSelf());
    wrapper.Initialize(MakeToon(7, "novel", 1), 100);
    EXPECT_TRUE(typography.ActiveSelf());
}

TEST_F(ProvidersTest, TheThemeSelectorHasOneSwatchPerThemeWithTheCurrentOneOnAndSetsThePickedTheme)
{
    FakeUserProfile profile;
    MemoryStorage storage;
    StorageSystem::AccountSpecificStorage accountStorage{profile, storage};
    ManualTime time;
    ReadPageThemeRepository themes = ReadPageThemeRepository::Builtin();
    ReadPageNovelSettingsController settings(accountStorage, time, themes, profile);
    settings.Initialize();
    // White differs from the provider's fallback, so the swatch that is on shows that the
    // controller was asked.
    settings.SetThemeType(ReadPageThemeType::WhiteTheme);
    // Stands for the swatch template: the selector makes its items from this path, each with an
    // image and a toggle.
    Platform::TemplateRegistry::Shared().Register("Test/ThemeSwatch", [](Platform::Node& root) {
        auto& item = root.AddComponent<ReadPageOverlayDropdownThemeSelectorItem>();
        item.SetBackground(&root.AddComponent<Platform::Image>());
        item.SetToggle(&root.AddComponent<Platform::Toggle>());
    });
    Platform::Node& node = t.scene.CreateNode("Themes");
    // The selector builds its row when it wakes, so the node stays inactive until all settings are
    // given.
    node.SetActive(false);
    auto& provider = node.AddComponent<ReadPageThemeSelectorValueProvider>();
    provider.SetServices(&settings, &themes);
    auto& selector = node.AddComponent<ReadPageOverlayDropdownThemeSelector>();
    Platform::Node& swatches = node.CreateChild("Swatches");
    selector.SetSelectorContainer(&swatches);
    selector.SetSelectorItemTemplate("Test/ThemeSwatch");
    selector.SetSelectorToggleGroup(&swatches.AddComponent<Platform::ToggleGroup>());
    selector.SetValueProvider(&provider);
    node.SetActive(true);
    ASSERT_EQ(selector.Items().size(), themes.Themes().size());
    for (std::size_t i = 0; i < themes.Themes().size(); ++i) {
        const ReadPageOverlayDropdownThemeSelectorItem& item = *selector.Items()[i];
        EXPECT_EQ(item.ThemeType(), themes.Themes()[i].type);
        EXPECT_EQ(item.Toggle()->IsOn(), themes.Themes()[i].type == ReadPageThemeType::WhiteTheme);
        EXPECT_EQ(item.GetNode().GetComponent<Platform::Image>()->GetColor(), themes.Themes()[i].themeSelectorColor);
    }
    // Switches the toggle on with notification, as a tap would, so the choice travels through the
    // swatch, the selector and the provider to the settings.
    for (ReadPageOverlayDropdownThemeSelectorItem* item : selector.Items())
        if (item->ThemeType() == ReadPageThemeType::BlackTheme)
            item->Toggle()->SetIsOn(true);
    EXPECT_EQ(settings.ThemeType(), ReadPageThemeType::BlackTheme);
    // The registry is shared, so the path is freed for other tests.
    Platform::TemplateRegistry::Shared().Unregister("Test/ThemeSwatch");
    settings.Dispose();
}

} // namespace
} // namespace Orvane::Reader::Testing
