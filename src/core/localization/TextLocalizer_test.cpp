/*
 * Runs a TextLocalizer beside a Text on a scene node, with an in-memory manager that knows two
 * languages. The fixture hands over the manager, while the localizer finds the label on its node.
 * SetLanguage raises the event at once, so label texts can be checked without another frame; one
 * frame is needed beforehand, since Start makes the subscription. The lookup counter shows how
 * often a label was really refreshed.
 */
#include "src/core/localization/TextLocalizer.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/runtime/Loop.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Text.h"
#include "src/core/logging/ErrorLines_testsupport.h"

namespace Orvane::Localization {
namespace {

// Texts per language; counts the display lookups.
class TwoLanguages : public ILocalizationManager {
public:
    std::string code = "en";
    std::map<std::string, std::map<std::string, std::string>> texts = {{"en", {{"hello", "Hello ${name}"}}},
                                                                       {"ru", {{"hello", "Привет ${name}"}}}};
    // Mutable because the const GetStringByKey counts here. Key checks go through
    // TryGetLocalizedValue and are not counted, so localizing a valid key with a list of pairs
    // adds exactly 1.
    mutable int lookups = 0;
    Platform::Event<const std::string&> changed;
    Platform::Event<const std::string&> before;

    Platform::Event<const std::string&>& OnLanguageChanged() override { return changed; }
    Platform::Event<const std::string&>& OnBeforeLanguageChanged() override { return before; }
    std::string CurrentLanguageCode() const override { return code; }
    const CultureInfo& CurrentCulture() const override { return _culture; }
    void SetLanguage(const std::string& languageCode) override
    {
        code = languageCode;
        changed.Invoke(code);
    }
    // A miss clears value and returns false. A language code outside texts makes at() throw, so
    // tests have to stay with en and ru.
    bool TryGetLocalizedValue(const std::string& key, std::string& value) const override
    {
        const auto& lang = texts.at(code);
        auto it = lang.find(key);
        value = it != lang.end() ? it->second : std::string();
        return it != lang.end();
    }
    bool TryGetLocalizedValue(const std::string& key, bool, std::string& value) const override
    {
        return TryGetLocalizedValue(key, value);
    }
    std::string GetStringByKey(const std::string& key) const override { return GetStringByKey(key, {}); }
    std::string GetStringByKey(const std::string& key, const std::string& k, const std::string& v) const override
    {
        return GetStringByKey(key, std::vector<LocPair>{LocPair(k, v)});
    }
    std::string GetStringByKey(const std::string& key, const LocPair& a, const LocPair& b) const override
    {
        return GetStringByKey(key, std::vector<LocPair>{a, b});
    }
    std::string GetStringByKey(const std::string& key, const LocPair& a, const LocPair& b,
                               const LocPair& c) const override
    {
        return GetStringByKey(key, std::vector<LocPair>{a, b, c});
    }
    // The other overloads end here. With the pair name and Ann the placeholder is ${name}, and
    // "Hello ${name}" becomes "Hello Ann". Only the first occurrence is replaced, and a pair
    // without a substitution leaves nothing in its place.
    std::string GetStringByKey(const std::string& key, const std::vector<LocPair>& pairs) const override
    {
        ++lookups;
        std::string value;
        TryGetLocalizedValue(key, value);
        for (const LocPair& p : pairs) {
            const std::string placeholder = "${" + p.Key + "}";
            if (auto at = value.find(placeholder); at != std::string::npos) {
                value.replace(at, placeholder.size(), p.Substitution.value_or(""));
            }
        }
        return value;
    }

private:
    CultureInfo _culture{"en", "English"};
};

class TextLocalizerTest : public ::testing::Test {
protected:
    TextLocalizerTest()
    {
        label = &node.AddComponent<Platform::Text>();
        localizer = &node.AddComponent<TextLocalizer>();
        localizer->SetLocalizationManager(&manager);
    }

    Platform::Loop loop;
    Platform::Scene scene{loop};
    Platform::Node& node = scene.CreateNode("Title");
    Platform::Text* label = nullptr;
    TextLocalizer* localizer = nullptr;
    TwoLanguages manager;
};

TEST_F(TextLocalizerTest, LocalizesAtStartAndFollowsLanguageChangesWithItsPairs)
{
    localizer->SetLocalizationKey("hello");
    localizer->Localize({LocPair("name", "Ann")});
    // Localize has already set the label before Start; this frame lets Start subscribe, which the
    // language change below depends on.
    loop.Advance(16);
    EXPECT_EQ(label->GetText(), "Hello Ann");
    manager.SetLanguage("ru");
    EXPECT_EQ(label->GetText(), "Привет Ann");
}

TEST_F(TextLocalizerTest, AnInactiveLabelLocalizesOnceWhenNextEnabled)
{
    localizer->SetKeyAndAutoLocalize("hello", {LocPair("name", "Bo")});
    loop.Advance(16);
    node.SetActive(false);
    // Taken after the first localizations, so only lookups caused by the language change and the
    // re-enabling are measured.
    const int before = manager.lookups;
    manager.SetLanguage("ru");
    EXPECT_EQ(label->GetText(), "Hello Bo");
    EXPECT_EQ(manager.lookups, before);
    node.SetActive(true);
    EXPECT_EQ(label->GetText(), "Привет Bo");
    EXPECT_EQ(manager.lookups, before + 1);
    // The first enabling cleared the flag, so toggling again without a language change must not
    // look anything up.
    node.SetActive(false);
    node.SetActive(true);
    EXPECT_EQ(manager.lookups, before + 1) << "only once";
}

TEST_F(TextLocalizerTest, InvalidKeysAreRefusedWithTheirLogLines)
{
    Orvane::Testing::ErrorLines errors;
    localizer->SetLocalizationKey("hello");
    // This key passes the empty check but has no text, so it gets the lookup line; the empty key
    // after it is caught earlier, and its line names the node, Title.
    localizer->SetLocalizationKey("missing");
    localizer->SetLocalizationKey("");
    EXPECT_EQ(localizer->LocalizationKey(), "hello");
    const auto lines = errors.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("Can't find localized value, key = missing"), std::string::npos);
    EXPECT_NE(lines[1].find("Localization key is null or empty, name = Title"), std::string::npos);
}

TEST_F(TextLocalizerTest, WithoutAutoLocalizationLanguageChangesLeaveTheLabel)
{
    localizer->SetAutoLocalize(false);
    // An explicit Localize still works with auto localization off; only Start and the language
    // event leave the label alone.
    localizer->Localize("hello", {LocPair("name", "Cy")});
    loop.Advance(16);
    manager.SetLanguage("ru");
    EXPECT_EQ(label->GetText(), "Hello Cy");
}

} // namespace
} // namespace Orvane::Localization
