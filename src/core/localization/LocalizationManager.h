#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/device/DeviceInfo.h"
#include "platform/di/IDisposable.h"
#include "platform/di/IInitializable.h"
#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Task.h"
#include "src/core/localization/CultureInfo.h"
#include "src/core/localization/IEmojiTransform.h"
#include "src/core/localization/ILocalizationManager.h"
#include "src/core/localization/IRemoteLocalizationSource.h"
#include "src/core/localization/LocPair.h"
#include "src/core/localization/LocalizationData.h"

namespace Orvane::StorageSystem {
class AppPreferences;
class AppFilesUtility;
}

namespace Orvane::Localization {

// Owns the texts of all languages and the current language. The language choice is made and
// saved only after the once-per-start check for newer remote texts; until then lookups use
// the saved language, else the system's, else English, and SetLanguage is refused.
// Main thread only.
class LocalizationManager final : public ILocalizationManager,
                                  public Platform::IInitializable,
                                  public Platform::IDisposable {
public:
    static constexpr std::string_view LogChannel = "LocalizationManager";

    // The remote source is needed only by the remote update. It stands on the content client,
    // which needs this manager, so in the app it is linked later through SetRemoteSource.
    // Without an emoji transform texts keep their emoji as they are.
    LocalizationManager(StorageSystem::AppPreferences& preferences,
                        const StorageSystem::AppFilesUtility& appFilesUtility, Platform::SystemLanguage systemLanguage,
                        IRemoteLocalizationSource* remoteSource = nullptr,
                        const IEmojiTransform* emojiTransform = nullptr);
    // Ends a remote update still running; it resumes without touching this manager.
    ~LocalizationManager() override;

    LocalizationManager(const LocalizationManager&) = delete;
    LocalizationManager& operator=(const LocalizationManager&) = delete;

    // Starts the remote update without waiting for it.
    void Initialize() override;
    void Dispose() override;
    void SetRemoteSource(IRemoteLocalizationSource* remoteSource) { _remoteSource = remoteSource; }
    void SetEmojiTransform(const IEmojiTransform* emojiTransform) { _emojiTransform = emojiTransform; }

    Platform::Event<const std::string&>& OnLanguageChanged() override { return _onLanguageChanged; }
    Platform::Event<const std::string&>& OnBeforeLanguageChanged() override { return _onBeforeLanguageChanged; }

    std::string CurrentLanguageCode() const override;
    const CultureInfo& CurrentCulture() const override { return *_currentCulture; }
    // Null when the built-in texts are missing or unreadable; read again on the next use.
    LocalizationData* CurrentLocData() const;
    bool UseSlavicPluralizationRules() const;
    bool IsRemoteSynchronized() const { return _isRemoteSynchronized; }

    const std::vector<std::string>& AvailableLanguageCodes() const { return _availableLanguageCodes; }
    bool IsUILanguageAvailable(std::string_view code) const;
    bool IsLanguageAvailable(std::string_view code) const;

    void SetLanguage(const std::string& languageCode) override;

    bool TryGetLocalizedValue(const std::string& key, std::string& value) const override;
    bool TryGetLocalizedValue(const std::string& key, bool logErrorOnMissingKey, std::string& value) const override;

    std::string GetStringByKey(const std::string& key) const override;
    std::string GetStringByKey(const std::string& key, const std::string& substitutionKey,
                               const std::string& substitionValue) const override;
    std::string GetStringByKey(const std::string& key, const LocPair& first, const LocPair& second) const override;
    std::string GetStringByKey(const std::string& key, const LocPair& first, const LocPair& second,
                               const LocPair& third) const override;
    std::string GetStringByKey(const std::string& key, const std::vector<LocPair>& pairs) const override;

    const std::string& GetPluralizedKey(const std::string& key1, const std::string& key24, const std::string& keyN,
                                        std::int64_t value) const;
    // Keeps only the codes the app has texts for, in the app's letter case.
    void NormalizeLanguageCodes(std::vector<std::string>& languageCodes) const;

    // Checks the back end for newer texts once; ends with the language choice unlocked and made
    // (saved), whatever the outcome, and raises OnLanguageChanged when new texts were merged.
    Platform::Task<> ProcessRemoteLocalization();

    // Used by the remote update.
    const StorageSystem::AppFilesUtility& AppFilesUtility() const { return _appFilesUtility; }
    // Merges newer texts over the ones in use; adopts them when no texts could be read.
    void MergeRemoteLocalization(const LocalizationData& remoteData);

private:
    void SetCurrentLanguage(const std::string& code);
    // The first choice, once the remote update has ended: the system language when the texts
    // have it, else English. A valid saved choice stays.
    void FixLanguageChoice();
    std::string WhileNotInitializedLangCode(const std::string& saved) const;
    std::string SystemLanguageCode() const;
    void ReadLocalLocalization() const;
    std::string TryFindKey(const std::string& key, const LocPair* pairs, std::size_t count) const;
    void ApplyPair(std::string& text, const LocPair& pair) const;

    StorageSystem::AppPreferences& _preferences;
    const StorageSystem::AppFilesUtility& _appFilesUtility;
    Platform::SystemLanguage _systemLanguage;
    IRemoteLocalizationSource* _remoteSource = nullptr;
    const IEmojiTransform* _emojiTransform = nullptr;

    mutable std::optional<std::string> _currentLangCode;
    bool _isRemoteSynchronized = false;
    bool _remoteUpdateStarted = false;
    mutable std::optional<LocalizationData> _currentLocData;
    // The remote update's token; cancelled by Dispose and by destruction, which is how an
    // update that resumes later knows the manager is gone.
    std::optional<Platform::CancellationTokenSource> _cancellationTokenSource;

    // Placeholder names are built here instead of a new text per lookup.
    mutable std::string _keyBuilder;
    std::vector<std::string> _availableLanguageCodes;
    // Lower-case code to the app's own spelling of it.
    std::unordered_map<std::string, std::string> _availableLanguageCodeSet;
    mutable const LanguageTexts* _translationDictionary = nullptr;

    mutable Platform::Event<const std::string&> _onLanguageChanged;
    mutable Platform::Event<const std::string&> _onBeforeLanguageChanged;
    mutable const CultureInfo* _currentCulture = &CultureInfo::InvariantCulture();
};

} // namespace Orvane::Localization
