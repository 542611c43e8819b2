/*
 * Collects seven services from the container in one injection and keeps them as plain pointers,
 * which the getters then hand out unchanged. Until Inject has run the getters return null, so a
 * view has to read them after injection.
 */
#pragma once

#include "platform/di/Container.h"
#include "platform/scene/Component.h"
#include "src/backend/client/IGameClient.h"
#include "src/commerce/IToonsAccessManager.h"
#include "src/community/ILoginController.h"
#include "src/core/localization/ILocalizationManager.h"
#include "src/core/storage/AccountSpecificStorage.h"
#include "src/reader/IReadPageScreenManager.h"
#include "src/series/page/ComicPageScreensManager.h"

namespace Orvane::Series {

// Hands the page's child views the services they use.
class ComicPageDiContainer final : public Platform::Component {
public:
    // Overwrites the full set of fields, so a second injection replaces the earlier services
    // rather than mixing two containers.
    void Inject(Platform::Container& container) override
    {
        _localizationManager = container.TryResolve<Localization::ILocalizationManager>();
        _client = container.TryResolve<Protocol::IGameClient>();
        _accountSpecificStorage = container.TryResolve<StorageSystem::AccountSpecificStorage>();
        _toonsAccessManager = container.TryResolve<Commerce::IToonsAccessManager>();
        _loginController = container.TryResolve<Login::ILoginController>();
        _readPageScreenManager = container.TryResolve<Reader::IReadPageScreenManager>();
        _comicPageScreensManager = container.TryResolve<Series::ComicPageScreensManager>();
    }

    // The getters neither resolve nor check anything; a caller has to test for null itself.
    Localization::ILocalizationManager* LocalizationManager() const { return _localizationManager; }
    Protocol::IGameClient* Client() const { return _client; }
    StorageSystem::AccountSpecificStorage* AccountSpecificStorage() const { return _accountSpecificStorage; }
    Commerce::IToonsAccessManager* ToonsAccessManager() const { return _toonsAccessManager; }
    Login::ILoginController* LoginController() const { return _loginController; }
    Reader::IReadPageScreenManager* ReadPageScreenManager() const { return _readPageScreenManager; }
    // The return type stays qualified because the getter has the same name as the type; inside the
    // class the bare name would mean the member function.
    Series::ComicPageScreensManager* ComicPageScreensManager() const { return _comicPageScreensManager; }

private:
    // Not owned: destroying this component releases no service, and the services must outlive
    // those who use the pointers.
    Localization::ILocalizationManager* _localizationManager = nullptr;
    Protocol::IGameClient* _client = nullptr;
    StorageSystem::AccountSpecificStorage* _accountSpecificStorage = nullptr;
    Commerce::IToonsAccessManager* _toonsAccessManager = nullptr;
    Login::ILoginController* _loginController = nullptr;
    Reader::IReadPageScreenManager* _readPageScreenManager = nullptr;
    Series::ComicPageScreensManager* _comicPageScreensManager = nullptr;
};

} // namespace Orvane::Series
