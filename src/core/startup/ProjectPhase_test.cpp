#include "src/core/startup/ProjectPhase.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/runtime/Loop.h"
#include "src/core/localization/LocalizationExtension.h"
#include "src/core/localization/LocalizationHarness_testsupport.h"

namespace Orvane::Startup {
namespace {

using Localization::LocalizationExtension;
using Localization::LocalizationManager;
using Localization::Testing::FakeRemoteSource;
using Localization::Testing::LocalizationHarness;
using ::testing::ElementsAre;

constexpr const char* BuiltIn = R"json({"timestamp": 100, "localizationDictionary": {"en": {"smile": "hi :)"}}})json";

class Smiles : public Localization::IEmojiTransform {
public:
    std::string Transform(std::string text) const override
    {
        if (const auto at = text.find(":)"); at != std::string::npos)
            text.replace(at, 2, "<sprite=0>");
        return text;
    }
};

// The manager, its remote source and the emoji transform are bound as a phase binds them: the
// manager without the others, which the phase links before anything initialises.
TEST(ProjectPhaseTest, LinksTheLocalizationCycleBeforeTheManagerStartsItsUpdate)
{
    Platform::Loop loop{Platform::ClockMode::Manual};
    LocalizationHarness harness{std::string(BuiltIn)};
    FakeRemoteSource source;
    Smiles smiles;
    {
        Platform::Container container;
        container.Bind<LocalizationManager>().FromFactory([&](Platform::Container&) {
            return std::make_unique<LocalizationManager>(harness.preferences, harness.appFiles,
                                                         Platform::SystemLanguage::English);
        });
        container.Bind<Localization::IRemoteLocalizationSource>().FromInstance(source);
        container.Bind<Localization::IEmojiTransform>().FromInstance(smiles);
        ProjectPhase::BindServiceLinks(container);
        container.Build();

        // The manager's Initialize found its source linked.
        EXPECT_THAT(source.askedTimestamps, ElementsAre(100));
        EXPECT_EQ(LocalizationExtension::Localize("smile"), "hi <sprite=0>");
    }
    loop.RunFrames(2);
    // The container's end unregisters the manager it registered.
    EXPECT_EQ(LocalizationExtension::LocalizationManager(), nullptr);
}

} // namespace
} // namespace Orvane::Startup
