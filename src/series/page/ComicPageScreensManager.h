#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/di/IDisposable.h"
#include "platform/di/IInitializable.h"
#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Subscription.h"
#include "platform/runtime/Task.h"
#include "src/backend/client/IGameClient.h"
#include "src/backend/records/ToonResource.h"
#include "src/core/localization/ILocalizationManager.h"
#include "src/screens/ICustomScreenManager.h"
#include "src/screens/ScreenManager.h"

namespace Orvane {
class ScreenManagerHelper;
}

namespace Orvane::Series {

class ComicPageBase;

// The only way to open and close series pages: one page per content type, reused for the
// newest title of that type, with the history of opened titles.
class ComicPageScreensManager final : public ICustomScreenManager,
                                      public Platform::IInitializable,
                                      public Platform::IDisposable {
public:
    static constexpr std::string_view LogChannel = "ComicPageScreensManager";
    // Media, episodes and tags.
    static constexpr int ToonResourceIncludeFlags = 25;
    // The page's include set with the title's languages, which the page checks.
    static constexpr int ToonResourceWithLocalesIncludeFlags = 537;

    struct Entry {
        std::string type;
        std::shared_ptr<Protocol::ToonResource> toon;
    };
    struct ScreenInfo {
        ComicPageBase* instance = nullptr;
        int useCount = 0;
    };

    ComicPageScreensManager(ScreenManager& screenManager, ScreenManagerHelper& screenManagerHelper,
                            Protocol::IGameClient& client, Localization::ILocalizationManager& localizationManager);
    ~ComicPageScreensManager() override;

    void Initialize() override;
    void Dispose() override;

    void Open(std::shared_ptr<Protocol::ToonResource> toonResource);
    void Close(std::string_view screenType);
    template <class T>
    void Close()
    {
        Close(T::ScreenType);
    }
    void CloseExternally() override;

    // The page type of the title's content type; throws for a type that is none of the four.
    static std::string GetComicPageType(const Protocol::ToonResource& toonResource);

    const std::vector<Entry>& Order() const { return _order; }
    const std::map<std::string, ScreenInfo, std::less<>>& ScreenInfoByType() const
    {
        return _comicPageScreenInfoByType;
    }
    // Completes when the last Open or Close started has ended; for tests and the bench.
    bool IsBusy() const { return _running > 0; }

private:
    Platform::Task<> OpenAsync(std::shared_ptr<Protocol::ToonResource> toonResource);
    Platform::Task<> CloseAsync(std::string type);
    Platform::Task<bool> CreateScreenOrUpdateExistedAsync(std::string comicPageType);
    Platform::Task<std::shared_ptr<Protocol::ToonResource>>
    WithLocalesAsync(std::shared_ptr<Protocol::ToonResource> toon);
    void BringToTop(const std::string& type);
    // Drops the oldest entry of the type and closes the all-episodes screen of its title.
    bool DropOldestEntry(const std::string& type);
    void OnBeforeLanguageChanged(const std::string& newLocale);
    void ReplaceCancellationSource();
    void RemoveAndClose(const std::string& type);

    ScreenManager& _screenManager;
    ScreenManagerHelper& _screenManagerHelper;
    Protocol::IGameClient& _client;
    Localization::ILocalizationManager& _localizationManager;
    std::map<std::string, ScreenInfo, std::less<>> _comicPageScreenInfoByType;
    std::vector<Entry> _order;
    std::shared_ptr<Platform::CancellationTokenSource> _cancellationTokenSource;
    Platform::CancellationTokenSource _lifetime;
    Platform::Subscription _beforeLanguageChanged;
    int _running = 0;
};

} // namespace Orvane::Series
