#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Color.h"
#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"
#include "src/core/localization/ILocalizationManager.h"
#include "src/core/localization/LocPair.h"

namespace Platform {
class Text;
}

namespace Orvane::Localization {

// Shows one localization key on a label and follows language changes; a label that was
// inactive during a change localizes once when it is next enabled.
class TextLocalizer : public Platform::Component {
public:
    static constexpr std::string_view LogChannel = "TextLocalizer";

    void Inject(Platform::Container& container) override;
    // Without injection (code-built labels) the manager registered with LocalizationExtension.
    void SetLocalizationManager(ILocalizationManager* manager) { _localizationManager = manager; }

    // The label; the one on the same node when none was set.
    Platform::Text* TextComponent();
    void SetTextComponent(Platform::Text* text) { _textComponent = text; }
    const std::string& LocalizationKey() const { return _localizationKey; }
    // Takes only a valid key; an invalid one leaves the old key.
    void SetLocalizationKey(const std::string& key);
    bool IsAutoLocalize() const { return _autoLocalize; }
    void SetAutoLocalize(bool value) { _autoLocalize = value; }
    Platform::Color GetColor();
    void SetColor(const Platform::Color& color);

    void Localize(const std::vector<LocPair>& locPairs);
    void Localize(const std::string& substitutionKey, const std::string& substitutionValue);
    void Localize(const std::string& key, const std::vector<LocPair>& locPairs);
    void Localize(const std::string& key, const std::string& substitutionKey, const std::string& substitutionValue);
    void SetKeyAndAutoLocalize(const std::string& localizationKey);
    void SetKeyAndAutoLocalize(const std::string& localizationKey, const std::vector<LocPair>& locPairs);
    bool IsKeyValid(const std::string& localizationKey);

    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    ILocalizationManager* Manager() const;
    void OnLocalize(const std::string& newLangCode);
    void SetLabel(const std::string& text);

    bool _autoLocalize = true;
    std::string _localizationKey;
    bool _didLocalizationChangedWhileInactive = false;
    Platform::Text* _textComponent = nullptr;
    std::vector<LocPair> _localizationPairs;
    ILocalizationManager* _localizationManager = nullptr;
    Platform::Subscription _languageChanged;
};

} // namespace Orvane::Localization
