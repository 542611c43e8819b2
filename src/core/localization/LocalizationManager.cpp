/*
 * Finds texts by key in the current language and keeps track of which language that is. The
 * constructor loads the texts and lists their languages; from then on GetStringByKey goes through
 * TryFindKey, which looks the text up, applies the emoji transform and fills in the placeholders.
 * ProcessRemoteLocalization may merge in newer texts, then sets _isRemoteSynchronized and settles
 * the language. The saved preference is read on each query for the current language and wins over
 * _currentLangCode when that language is available.
 */
#include "src/core/localization/LocalizationManager.h"

#include <algorithm>
#include <exception>

#include "platform/runtime/LogText.h"
#include "platform/scene/Resources.h"
#include "src/core/json/JsonMapper.h"
#include "src/core/localization/LocalizationExtension.h"
#include "src/core/localization/LocalizationNames.h"
#include "src/core/localization/LocalizationUtility.h"
#include "src/core/localization/RemoteLocalizationHelper.h"
#include "src/core/logging/Vessik.h"
#include "src/core/storage/AppFilesUtility.h"
#include "src/core/storage/AppPreferences.h"

namespace Orvane::Localization {

namespace {

// Changes only A to Z, whatever the locale, so "pt-BR" becomes "pt-br" on any device.
std::string LowerAscii(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// Built once, because each text lookup asks for the current language and so reads this preference.
const std::string& SavedLanguageKey()
{
    static const std::string key(LocalizationNames::SavedLanguageCode);
    return key;
}

} // namespace

LocalizationManager::LocalizationManager(StorageSystem::AppPreferences& preferences,
                                         const StorageSystem::AppFilesUtility& appFilesUtility,
                                         Platform::SystemLanguage systemLanguage,
                                         IRemoteLocalizationSource* remoteSource, const IEmojiTransform* emojiTransform)
    : _preferences(preferences), _appFilesUtility(appFilesUtility), _systemLanguage(systemLanguage),
      _remoteSource(remoteSource), _emojiTransform(emojiTransform)
{
    // The list is filled only here. A language that a later merge brings in gets texts but no
    // entry, which is the difference between IsUILanguageAvailable and IsLanguageAvailable.
    if (const LocalizationData* data = CurrentLocData()) {
        for (const auto& [code, texts] : data->localizationDictionary) {
            _availableLanguageCodes.push_back(code);
            _availableLanguageCodeSet.emplace(LowerAscii(code), code);
        }
    }
    // Called for its side effect: a valid saved language is taken into _currentLangCode and
    // _currentCulture.
    CurrentLanguageCode();
}

LocalizationManager::~LocalizationManager()
{
    // A suspended ProcessRemoteLocalization holds its own token and, seeing it cancelled, returns
    // without using the destroyed members.
    if (_cancellationTokenSource)
        _cancellationTokenSource->Cancel();
    if (LocalizationExtension::LocalizationManager() == this)
        LocalizationExtension::SetLocalizationManager(nullptr);
}

void LocalizationManager::Initialize()
{
    ProcessRemoteLocalization().Forget();
}

void LocalizationManager::Dispose()
{
    // Another manager may have been registered since, and its registration must stay.
    if (LocalizationExtension::LocalizationManager() == this)
        LocalizationExtension::SetLocalizationManager(nullptr);
    if (_cancellationTokenSource) {
        _cancellationTokenSource->CancelAndDispose();
        _cancellationTokenSource.reset();
    }
}

LocalizationData* LocalizationManager::CurrentLocData() const
{
    if (!_currentLocData)
        ReadLocalLocalization();
    return _currentLocData ? &*_currentLocData : nullptr;
}

// Const because it only fills the mutable cache, on the first use that needs it.
void LocalizationManager::ReadLocalLocalization() const
{
    const std::string path = std::string(LocalizationNames::ResourcesLocalizationFolder) + "/" +
                             std::string(LocalizationNames::ResourcesLocalizationPath);
    const std::optional<std::string> text = Platform::Resources::LoadText(path);
    if (!text) {
        Vessik::LogError("Cannot find local localization file in resources at path '" +
                             std::string(LocalizationNames::ResourcesLocalizationPath) + "'",
                         LogChannel);
        return;
    }
    try {
        // Built in a local and moved into place at the end, so an exception on the way leaves
        // _currentLocData empty and not half filled.
        LocalizationData data = Json::JsonMapper::FromJson<LocalizationData>(*text);
        LocalizationData saved;
        // The saved copy is optional: when it cannot be read, the built-in texts are used alone.
        if (_appFilesUtility.TryReadDataFromFileWithName(LocalizationNames::SavedLocalizationFileNameWithExtention,
                                                         saved))
            LocalizationUtility::MergeLocalizationData(data, saved);
        _currentLocData = std::move(data);
        _translationDictionary = nullptr;
    } catch (const std::exception& exception) {
        Vessik::LogError(std::string("Failed to deserialize local localization file. Exception:\n") + exception.what(),
                         LogChannel);
    }
}

void LocalizationManager::MergeRemoteLocalization(const LocalizationData& remoteData)
{
    if (LocalizationData* current = CurrentLocData())
        LocalizationUtility::MergeLocalizationData(*current, remoteData);
    else
        _currentLocData = remoteData;
    // The pointer refers into the texts as they were before the merge, so it is dropped; the next
    // lookup sets it again.
    _translationDictionary = nullptr;
}

bool LocalizationManager::IsUILanguageAvailable(std::string_view code) const
{
    const LocalizationData* data = CurrentLocData();
    return data && data->localizationDictionary.Contains(code);
}

bool LocalizationManager::IsLanguageAvailable(std::string_view code) const
{
    return IsUILanguageAvailable(code) && std::find(_availableLanguageCodes.begin(), _availableLanguageCodes.end(),
                                                    code) != _availableLanguageCodes.end();
}

std::string LocalizationManager::SystemLanguageCode() const
{
    return LocalizationUtility::GetIsoCodeFromSystemLanguageOrDefault(_systemLanguage);
}

// Const, yet it may update the cached code and culture. A saved language found this way is taken
// over without raising the change events.
std::string LocalizationManager::CurrentLanguageCode() const
{
    std::string saved = _preferences.GetString(SavedLanguageKey());
    if (!saved.empty() && IsLanguageAvailable(saved)) {
        // The culture is looked up again only when the code differs, not on each call.
        if (_currentLangCode != saved) {
            _currentLangCode = saved;
            _currentCulture = &LocalizationUtility::GetCultureInfoOrInvariant(saved);
        }
        return saved;
    }
    // This fallback is returned but not stored, so _currentLangCode and _currentCulture keep their
    // values until a real choice is made.
    if (!_isRemoteSynchronized || !_currentLangCode)
        return WhileNotInitializedLangCode(saved);
    return *_currentLangCode;
}

void LocalizationManager::FixLanguageChoice()
{
    const std::string saved = _preferences.GetString(SavedLanguageKey());
    if (!saved.empty() && IsLanguageAvailable(saved)) {
        // Called to bring the cached code and culture in line with the saved choice.
        CurrentLanguageCode();
        return;
    }
    const std::string system = SystemLanguageCode();
    SetCurrentLanguage(IsLanguageAvailable(system) ? system : std::string(LocalizationUtility::DefaultLanguageCode));
}

// Asks only for texts, not for a place in the list made at construction. The last fallback is
// returned unchecked, so a lookup with it can still report a missing language.
std::string LocalizationManager::WhileNotInitializedLangCode(const std::string& saved) const
{
    if (!saved.empty() && IsUILanguageAvailable(saved))
        return saved;
    std::string system = SystemLanguageCode();
    if (IsUILanguageAvailable(system))
        return system;
    return std::string(LocalizationUtility::DefaultLanguageCode);
}

void LocalizationManager::SetCurrentLanguage(const std::string& code)
{
    // An unavailable code changes nothing and raises no event, so neither the preference nor the
    // cache ever receives one from here.
    if (code.empty() || _currentLangCode == code || !IsLanguageAvailable(code))
        return;
    // Raised while the preference and the cache still hold the old language, so listeners can
    // still ask for it.
    _onBeforeLanguageChanged.Invoke(code);
    // Stored before the second event, because CurrentLanguageCode reads the preference first and
    // listeners would otherwise get the old language.
    _preferences.SetString(SavedLanguageKey(), code);
    _currentLangCode = code;
    _currentCulture = &LocalizationUtility::GetCultureInfoOrInvariant(code);
    _onLanguageChanged.Invoke(code);
}

void LocalizationManager::SetLanguage(const std::string& languageCode)
{
    if (!_isRemoteSynchronized || languageCode == CurrentLanguageCode())
        return;
    SetCurrentLanguage(languageCode);
}

bool LocalizationManager::UseSlavicPluralizationRules() const
{
    const std::string code = CurrentLanguageCode();
    return code == LocalizationNames::RuLanguageCode || code == LocalizationNames::PlLanguageCode ||
           code == LocalizationNames::CsLanguageCode;
}

bool LocalizationManager::TryGetLocalizedValue(const std::string& key, std::string& value) const
{
    return TryGetLocalizedValue(key, true, value);
}

bool LocalizationManager::TryGetLocalizedValue(const std::string& key, bool logErrorOnMissingKey,
                                               std::string& value) const
{
    // Cleared first, so a failed lookup leaves an empty value. The key must therefore not be the
    // same string object as the value.
    value.clear();
    const LocalizationData* data = CurrentLocData();
    if (!data) {
        if (logErrorOnMissingKey)
            Vessik::LogError("Can't find key: " + key + " as current localization data is missing", LogChannel);
        return false;
    }
    const std::string code = CurrentLanguageCode();
    // Looked up anew on each call, because the language or the texts may have changed since the
    // last one.
    _translationDictionary = data->localizationDictionary.Find(code);
    if (!_translationDictionary) {
        if (logErrorOnMissingKey)
            Vessik::LogError("Can't find key: " + key +
                                 " as current localization data has missing reference to language " + code,
                             LogChannel);
        return false;
    }
    const auto it = _translationDictionary->find(key);
    if (it == _translationDictionary->end()) {
        if (logErrorOnMissingKey)
            Vessik::LogError("Can't find key: " + key + " for language code: " + code, LogChannel);
        return false;
    }
    value = it->second;
    return true;
}

std::string LocalizationManager::GetStringByKey(const std::string& key) const
{
    return TryFindKey(key, nullptr, 0);
}

std::string LocalizationManager::GetStringByKey(const std::string& key, const std::string& substitutionKey,
                                                const std::string& substitionValue) const
{
    const LocPair pair(substitutionKey, substitionValue);
    return TryFindKey(key, &pair, 1);
}

std::string LocalizationManager::GetStringByKey(const std::string& key, const LocPair& first,
                                                const LocPair& second) const
{
    const LocPair pairs[] = {first, second};
    return TryFindKey(key, pairs, 2);
}

std::string LocalizationManager::GetStringByKey(const std::string& key, const LocPair& first, const LocPair& second,
                                                const LocPair& third) const
{
    const LocPair pairs[] = {first, second, third};
    return TryFindKey(key, pairs, 3);
}

std::string LocalizationManager::GetStringByKey(const std::string& key, const std::vector<LocPair>& pairs) const
{
    return TryFindKey(key, pairs.data(), pairs.size());
}

// An empty key gives an empty text without an error. A missing key gives "[key]", so it shows up
// on screen, and is logged here in addition to the message from TryGetLocalizedValue.
std::string LocalizationManager::TryFindKey(const std::string& key, const LocPair* pairs, std::size_t count) const
{
    if (key.empty())
        return {};
    std::string text;
    if (!TryGetLocalizedValue(key, true, text)) {
        Vessik::LogError("Couldn't find localized string with key \"" + key +
                             "\" for language code: " + CurrentLanguageCode(),
                         LogChannel);
        return "[" + key + "]";
    }
    // Runs before the placeholders are filled, so substituted values do not pass through the
    // transform.
    if (_emojiTransform)
        text = _emojiTransform->Transform(std::move(text));
    // Pairs apply in order, so a later one also fills a placeholder that an earlier one brought
    // in: if A puts in "${B}", a following pair B replaces it, but a preceding one does not.
    for (std::size_t i = 0; i < count; ++i)
        ApplyPair(text, pairs[i]);
    return text;
}

void LocalizationManager::ApplyPair(std::string& text, const LocPair& pair) const
{
    _keyBuilder.clear();
    _keyBuilder.append("${").append(pair.Key).append("}");
    const std::string_view substitution = pair.Substitution ? std::string_view(*pair.Substitution) : std::string_view();
    // Searching on after each replacement, so a substitution that holds its own placeholder ends.
    for (std::size_t at = text.find(_keyBuilder); at != std::string::npos;
         at = text.find(_keyBuilder, at + substitution.size()))
        text.replace(at, _keyBuilder.size(), substitution);
    // Dropping a placeholder at the start can leave a gap: "${Name} wins" without a name becomes "
    // wins", then "wins". The trim runs for each pair, even if its placeholder does not occur, and
    // a text of nothing but white space becomes empty.
    const std::size_t first = text.find_first_not_of(" \t\n\r\v\f");
    text.erase(0, first == std::string::npos ? text.size() : first);
}

// Returns a reference to one of the three arguments, so they have to outlive the use of the
// result.
const std::string& LocalizationManager::GetPluralizedKey(const std::string& key1, const std::string& key24,
                                                         const std::string& keyN, std::int64_t value) const
{
    // Unsigned, so the most negative value has a magnitude too.
    const std::uint64_t n = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    // With two forms only a magnitude of one takes key1; zero takes keyN.
    if (!UseSlavicPluralizationRules())
        return n == 1 ? key1 : keyN;
    const std::uint64_t t = n % 100;
    const std::uint64_t u = n % 10;
    // The teens take keyN whatever their last digit: 1 and 21 give key1, 2 and 22 give key24, but
    // 11, 12 and 112 give keyN, as do 5 and 20.
    const bool teen = t >= 10 && t <= 19;
    if (u >= 2 && u <= 4)
        return teen ? keyN : key24;
    if (u == 1)
        return teen ? keyN : key1;
    return keyN;
}

void LocalizationManager::NormalizeLanguageCodes(std::vector<std::string>& languageCodes) const
{
    // Goes from the back, so an erase moves only entries already handled. Order is kept, and so
    // are duplicates: "en" and "EN" can both end up as the same code.
    for (std::size_t i = languageCodes.size(); i-- > 0;) {
        const auto it = _availableLanguageCodeSet.find(LowerAscii(languageCodes[i]));
        if (it == _availableLanguageCodeSet.end())
            languageCodes.erase(languageCodes.begin() + static_cast<std::ptrdiff_t>(i));
        else
            languageCodes[i] = it->second;
    }
}

Platform::Task<> LocalizationManager::ProcessRemoteLocalization()
{
    if (_remoteUpdateStarted)
        co_return;
    // Set before the first co_await and never cleared, so a second call returns at once, even
    // while the first is still waiting.
    _remoteUpdateStarted = true;
    if (!_cancellationTokenSource)
        _cancellationTokenSource.emplace();
    // Copied into the coroutine, where it can still be read after the manager and its token source
    // are gone.
    const Platform::CancellationToken token = _cancellationTokenSource->Token();

    bool updated = false;
    try {
        Platform::Task<bool> updating =
            RemoteLocalizationHelper::TryGetRemoteLocalizationAsync(this, _remoteSource, token);
        updated = co_await updating;
    } catch (const std::exception& exception) {
        // A failure is only logged, so the steps below still unlock the language choice.
        // LogChannel is static, so nothing of the manager is touched here.
        Vessik::LogError("Unable to process remote localization. Exception:\n" + Platform::ExceptionText(exception),
                         LogChannel);
    }
    // Disposed or destroyed meanwhile: `this` may be gone.
    if (token.IsCancellationRequested())
        co_return;
    _cancellationTokenSource.reset();
    // Set before the choice is made, so a listener called from FixLanguageChoice can already use
    // SetLanguage.
    _isRemoteSynchronized = true;
    FixLanguageChoice();
    // Raised even when the code is the same, because the texts behind it have changed. If
    // FixLanguageChoice has just switched the language, listeners hear the event twice.
    if (updated) {
        const std::string code = CurrentLanguageCode();
        _onLanguageChanged.Invoke(code);
    }
}

} // namespace Orvane::Localization
