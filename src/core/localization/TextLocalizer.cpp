/*
 * Puts the translated text of one stored key on a label and refreshes it when the language
 * changes. Manual calls, Start, a language event and OnEnable all end in Localize, which checks
 * the key first and sets the label only when the key resolves. Start subscribes to the manager's
 * event, and OnDestroy ends that subscription. A change that arrives while the component is
 * inactive is only remembered in a flag, which OnEnable consumes.
 */
#include "src/core/localization/TextLocalizer.h"

#include "platform/di/Container.h"
#include "platform/ui/Text.h"
#include "src/core/localization/LocalizationExtension.h"
#include "src/core/logging/Vessik.h"

namespace Orvane::Localization {

void TextLocalizer::Inject(Platform::Container& container)
{
    _localizationManager = container.TryResolve<ILocalizationManager>();
}

ILocalizationManager* TextLocalizer::Manager() const
{
    return _localizationManager != nullptr ? _localizationManager : LocalizationExtension::LocalizationManager();
}

Platform::Text* TextLocalizer::TextComponent()
{
    if (_textComponent == nullptr && HasNode()) {
        _textComponent = GetNode().GetComponent<Platform::Text>();
    }
    return _textComponent;
}

void TextLocalizer::SetLabel(const std::string& text)
{
    if (Platform::Text* label = TextComponent()) {
        label->SetText(text);
    }
}

Platform::Color TextLocalizer::GetColor()
{
    Platform::Text* label = TextComponent();
    return label != nullptr ? label->GetColor() : Platform::Color::White();
}

void TextLocalizer::SetColor(const Platform::Color& color)
{
    if (Platform::Text* label = TextComponent()) {
        label->SetColor(color);
    }
}

// Returns true only when a manager was found, so Localize can use Manager() without a null check
// of its own. Without a manager, a non-empty key fails with the same log line as an unknown one.
bool TextLocalizer::IsKeyValid(const std::string& localizationKey)
{
    if (localizationKey.empty()) {
        Vessik::LogError("Localization key is null or empty, name = " + (HasNode() ? GetNode().Name() : std::string()),
                         LogChannel);
        return false;
    }
    std::string value;
    ILocalizationManager* manager = Manager();
    if (manager != nullptr && manager->TryGetLocalizedValue(localizationKey, true, value)) {
        return true;
    }
    Vessik::LogError("Can't find localized value, key = " + localizationKey, LogChannel);
    return false;
}

void TextLocalizer::SetLocalizationKey(const std::string& key)
{
    if (IsKeyValid(key)) {
        _localizationKey = key;
    }
}

void TextLocalizer::Localize(const std::vector<LocPair>& locPairs)
{
    // Stored even when the key is refused, so a valid key set later picks them up at the next
    // automatic localization.
    _localizationPairs = locPairs;
    if (IsKeyValid(_localizationKey)) {
        SetLabel(Manager()->GetStringByKey(_localizationKey, _localizationPairs));
    }
}

// Unlike the vector version, this one does not store its pair: a later language change fills the
// text from _localizationPairs.
void TextLocalizer::Localize(const std::string& substitutionKey, const std::string& substitutionValue)
{
    if (IsKeyValid(_localizationKey)) {
        SetLabel(LocalizationExtension::Localize(_localizationKey, substitutionKey, substitutionValue));
    }
}

void TextLocalizer::Localize(const std::string& key, const std::vector<LocPair>& locPairs)
{
    // A refused key leaves the old one in place, and the label is then localized with the old key
    // and the new pairs.
    SetLocalizationKey(key);
    Localize(locPairs);
}

void TextLocalizer::Localize(const std::string& key, const std::string& substitutionKey,
                             const std::string& substitutionValue)
{
    SetLocalizationKey(key);
    Localize(substitutionKey, substitutionValue);
}

void TextLocalizer::SetKeyAndAutoLocalize(const std::string& localizationKey)
{
    SetKeyAndAutoLocalize(localizationKey, {});
}

void TextLocalizer::SetKeyAndAutoLocalize(const std::string& localizationKey, const std::vector<LocPair>& locPairs)
{
    SetLocalizationKey(localizationKey);
    _autoLocalize = true;
    Localize(locPairs);
}

void TextLocalizer::Start()
{
    if (ILocalizationManager* manager = Manager()) {
        // The handler captures this, so the subscription must not outlive the component; OnDestroy
        // resets it.
        _languageChanged =
            manager->OnLanguageChanged().Subscribe([this](const std::string& code) { OnLocalize(code); });
    }
    if (_autoLocalize) {
        const std::vector<LocPair> pairs = _localizationPairs;
        Localize(pairs);
    }
}

void TextLocalizer::OnLocalize(const std::string&)
{
    if (IsActiveAndEnabled() && _autoLocalize) {
        const std::vector<LocPair> pairs = _localizationPairs;
        Localize(pairs);
    } else if (!_localizationKey.empty() && _autoLocalize) {
        // Only a label with a key and auto localization on is marked; several changes while
        // inactive still cause one refresh.
        _didLocalizationChangedWhileInactive = true;
    }
}

void TextLocalizer::OnEnable()
{
    if (_didLocalizationChangedWhileInactive) {
        _didLocalizationChangedWhileInactive = false;
        const std::vector<LocPair> pairs = _localizationPairs;
        Localize(pairs);
    }
}

void TextLocalizer::OnDestroy()
{
    _languageChanged.Reset();
}

} // namespace Orvane::Localization
