#include "app/startup/AppPhases.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "src/backend/client/FakeLocalizationManager_testsupport.h"
#include "src/commerce/UnlockPopupTexts.h"
#include "src/commerce/UnlockStripPopup.h"
#include "src/core/json/JsonMapper.h"
#include "src/core/localization/LocalizationData.h"
#include "src/core/localization/LocalizationExtension.h"
#include "src/core/localization/TextLocalizer.h"
#include "src/engagement/GdprController.h"
#include "src/community/login/LoggedInLabel.h"
#include "src/engagement/NoAdsPopup.h"
#include "src/reader/endrows/ReadPageEndMessageView.h"
#include "src/reader/endrows/ReadPageNextToonView.h"
#include "src/screens/UniversalPopupElementsAsset.h"
#include "src/ui/LoadableImage.h"
#include "src/ui/helpers/AppIcons.h"

namespace Orvane::Startup {
namespace {

// Every key a label asks the texts for.
class RecordingTexts : public Testing::FakeLocalizationManager {
public:
    mutable std::set<std::string> asked;

    bool TryGetLocalizedValue(const std::string& key, std::string& value) const override
    {
        asked.insert(key);
        return FakeLocalizationManager::TryGetLocalizedValue(key, value);
    }
    bool TryGetLocalizedValue(const std::string& key, bool, std::string& value) const override
    {
        return TryGetLocalizedValue(key, value);
    }
};

// Builds every template the app registers, and the popup's element templates, each in a
// scene of its own, and hands each built tree to `visit` with its name.
class AppTemplatesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Localization::LocalizationExtension::SetLocalizationManager(&texts);
        RegisterAppTemplates();
    }
    void TearDown() override { Localization::LocalizationExtension::SetLocalizationManager(nullptr); }

    void ForEachBuiltTemplate(const std::function<void(const std::string&, Platform::Node&)>& visit)
    {
        Platform::TemplateRegistry& registry = Platform::TemplateRegistry::Shared();
        const std::vector<std::string> paths = registry.Paths();
        ASSERT_GT(paths.size(), 10u);
        for (const std::string& path : paths) {
            Platform::Scene scene;
            visit(path, registry.Instantiate(path, nullptr, false));
        }
        const UniversalPopupElementsAsset& elements = UniversalPopupElementsAsset::Default();
        const std::vector<std::pair<const char*, const Platform::TemplateRegistry::Builder*>> builders{
            {"noTextButton", &elements.noTextButton},
            {"yesTextButton", &elements.yesTextButton},
            {"bulletedListRow", &elements.bulletedListRow},
            {"warningImage", &elements.warningImage},
            {"logoImage", &elements.logoImage},
        };
        for (const auto& [name, builder] : builders) {
            Platform::Scene scene;
            Platform::Node& root = scene.CreateNode(name);
            root.SetActive(false);
            (*builder)(root);
            visit(std::string("UniversalPopupElementsAsset.") + name, root);
        }
    }

    RecordingTexts texts;
};

// A button shows what it does: a label, or an icon drawn from the icon font. A plain box (an
// image without a sprite and no text) is what an icon button looks like when its icon is lost.
TEST_F(AppTemplatesTest, EveryIconShowsItsSpriteAndNoButtonIsABlankBox)
{
    int icons = 0;
    int buttons = 0;
    std::set<std::string> namesUsed;
    ForEachBuiltTemplate([&](const std::string& path, Platform::Node& root) {
        for (auto* mark : root.GetComponentsInChildren<UI::IconImage>(true)) {
            ++icons;
            namesUsed.insert(mark->IconName());
            const auto* image = mark->GetNode().GetComponent<Platform::Image>();
            ASSERT_NE(image, nullptr) << path << ": " << mark->GetNode().Name();
            EXPECT_TRUE(Platform::IsAlive(image->GetSprite()))
                << path << ": the icon " << mark->IconName() << " of " << mark->GetNode().Name() << " has no sprite";
            if (Platform::IsAlive(image->GetSprite())) {
                EXPECT_EQ(image->GetSprite()->Name(), mark->IconName()) << path;
            }
            EXPECT_NE(UI::AppIcons::Codepoint(mark->IconName()), 0u) << path << ": " << mark->IconName();
        }
        for (auto* button : root.GetComponentsInChildren<Platform::Button>(true)) {
            ++buttons;
            const Platform::Node& node = button->GetNode();
            // A shade or tap zone over the whole screen is meant to show nothing.
            const auto fillsParent = [](const Platform::Node& n) {
                const Platform::RectTransform& rect = n.Transform();
                return rect.AnchorMin().x == 0 && rect.AnchorMin().y == 0 && rect.AnchorMax().x == 1 &&
                       rect.AnchorMax().y == 1;
            };
            bool fillsTheScreen = true;
            for (const Platform::Node* n = &node; n != &root && n != nullptr && fillsTheScreen; n = n->Parent())
                fillsTheScreen = fillsParent(*n);
            if (fillsTheScreen)
                continue;
            const bool labelled = !node.GetComponentsInChildren<Platform::Text>(true).empty();
            // A picture that loads when shown (a cover) counts as drawn.
            bool drawn = !node.GetComponentsInChildren<UI::LoadableImage>(true).empty();
            for (auto* image : node.GetComponentsInChildren<Platform::Image>(true))
                drawn = drawn || Platform::IsAlive(image->GetSprite());
            EXPECT_TRUE(labelled || drawn) << path << ": the button " << node.Name() << " is a blank box";
        }
    });
    EXPECT_GT(icons, 10);
    EXPECT_GT(buttons, 10);
    // The content-type tag picks its sprite by the title's type when it is shown.
    // So does the show player's play toggle by whether the episode plays.
    for (std::string_view chosen : {UI::AppIcons::Comic, UI::AppIcons::Novel, UI::AppIcons::Show, UI::AppIcons::Audio,
                                    UI::AppIcons::Play, UI::AppIcons::Pause})
        namesUsed.insert(std::string(chosen));
    for (const auto& [name, codepoint] : UI::AppIcons::Names())
        EXPECT_TRUE(namesUsed.contains(std::string(name))) << name << " is drawn by no template";
}

// Every key that the templates give their labels, and the keys the views choose at run time,
// has English and Russian texts in the shipped localization file.
TEST_F(AppTemplatesTest, EveryLabelKeyHasEnglishAndRussianTexts)
{
    std::set<std::string> keys;
    ForEachBuiltTemplate([&](const std::string& path, Platform::Node& root) {
        for (auto* localizer : root.GetComponentsInChildren<Localization::TextLocalizer>(true)) {
            if (!localizer->LocalizationKey().empty())
                keys.insert(localizer->LocalizationKey());
        }
        (void)path;
    });
    keys.insert(texts.asked.begin(), texts.asked.end());
    EXPECT_TRUE(keys.contains("episodes")) << "the reader's bottom bar";
    EXPECT_TRUE(keys.contains("next_episode")) << "the reader's next-episode row";
    for (std::string_view key :
         {Reader::ReadPageEndMessageView::SeasonEndKey, Reader::ReadPageEndMessageView::ToBeContinuedKey,
          Reader::ReadPageNextToonView::ComicHeaderKey, Reader::ReadPageNextToonView::NovelHeaderKey,
          Analytics::GdprController::TitleKey, Analytics::GdprController::BodyKey, Analytics::GdprController::AcceptKey,
          Commerce::UnlockStripPopup::EpisodeNumberKey, Commerce::UnlockStripPopup::PassUsableKey,
          Commerce::UnlockStripPopup::PassWaitingKey, Commerce::UnlockPopupTexts::LanguagesKey,
          Engagement::NoAdsPopup::TitleKey, Engagement::NoAdsPopup::BodyKey, LoggedInLabel::TextKey})
        keys.insert(std::string(key));

    std::ifstream in(std::string(QUILLORA_SOURCE_DIR) + "/resources/Localization/localization.json");
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    const auto data = Json::JsonMapper::FromJson<Localization::LocalizationData>(text.str());
    for (const char* code : {"en", "ru"}) {
        const Localization::LanguageTexts* language = data.localizationDictionary.Find(code);
        ASSERT_NE(language, nullptr) << code;
        for (const std::string& key : keys) {
            const auto it = language->find(key);
            EXPECT_TRUE(it != language->end() && !it->second.empty()) << code << " has no text for " << key;
        }
    }
}

} // namespace
} // namespace Orvane::Startup
