/*
 * Checks which of the provider's two events follows which call, and what the option list holds
 * afterwards. The fixture puts the provider on a scene node with a real name service and no
 * localization manager, so codes skip normalizing. It counts updates and records picks.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "src/core/localization/LanguageNameService.h"
#include "src/media/audio/AudioPlayerScreenLanguageValuesProvider.h"

namespace Orvane::Media {
namespace {

class AudioLanguageProviderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        provider = &scene.CreateNode("Language").AddComponent<AudioPlayerScreenLanguageValuesProvider>();
        provider->Construct(&names, nullptr);
        updated = provider->SubscribeOnUpdate([this] { ++updates; });
        selected = provider->OnLanguageSelected().Subscribe([this](const std::string& code) { picks.push_back(code); });
    }

    Platform::Scene scene;
    Localization::LanguageNameService names;
    AudioPlayerScreenLanguageValuesProvider* provider = nullptr;
    int updates = 0;
    std::vector<std::string> picks;
    // The subscriptions are declared last and so destroyed first, while the counters their
    // handlers reach through this still exist.
    Platform::Subscription updated;
    Platform::Subscription selected;
};

TEST_F(AudioLanguageProviderTest, EpisodeLanguagesUnderTheirOwnNamesOrNoneWithoutAnEpisode)
{
    provider->SetLanguages(std::vector<std::string>{"en", "ru"}, "ru");
    ASSERT_EQ(provider->GetValues().size(), 2u);
    EXPECT_EQ(provider->GetValues()[1].Key, "ru");
    EXPECT_EQ(provider->GetValues()[1].Label, names.GetNameForIsoCode("ru"));
    // Catches a lookup that merely returns the code, which the comparison above would let through.
    EXPECT_NE(provider->GetValues()[1].Label, "ru");
    EXPECT_EQ(provider->GetValue(), "ru");
    provider->SetLanguages(std::nullopt, "en");
    EXPECT_TRUE(provider->GetValues().empty());
    EXPECT_EQ(provider->GetValue(), "en");
    // One update for each SetLanguages call and no pick, although the selection went from ru to
    // en.
    EXPECT_EQ(updates, 2);
    EXPECT_TRUE(picks.empty());
}

TEST_F(AudioLanguageProviderTest, APickIsToldOnAndPuttingItBackIsNot)
{
    provider->SetLanguages(std::vector<std::string>{"en", "ru"}, "en");
    provider->SetValue("ru");
    EXPECT_EQ(picks, std::vector<std::string>{"ru"});
    // Still the one update from SetLanguages, since SetValue raises the selection event alone.
    EXPECT_EQ(updates, 1);
    // A cancelled warning shows the app's language again without another pick.
    provider->SetSelectedLanguageWithoutNotify("en");
    EXPECT_EQ(provider->GetValue(), "en");
    EXPECT_EQ(picks.size(), 1u);
    EXPECT_EQ(updates, 2);
}

} // namespace
} // namespace Orvane::Media
