#pragma once

#include "platform/di/IDisposable.h"
#include "platform/di/IInitializable.h"
#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Subscription.h"
#include "platform/runtime/Task.h"
#include "src/backend/client/ServerEndpointsConfig.h"
#include "src/screens/launch/DeepLinkPayload.h"

#include <string>
#include <string_view>

namespace Orvane {

class DeepLinkToonLoader;
class IDeepLinksSource;
class IScreenManager;

namespace Reader {
class IReadPageScreenManager;
} // namespace Reader

namespace Ugmc {
class IUgmcFacade;
} // namespace Ugmc

// Acts on deep links that arrive while the app runs, when only screens that allow it are open
// above the main screen.
class RuntimeDeepLinksManager : public Platform::IInitializable, public Platform::IDisposable {
public:
    static constexpr std::string_view LogChannel = "RuntimeDeepLinksManager";

    // `ugmcFacade` may be null until the community client is built: community links then open
    // nothing. `communityRoot` is the community service's address, the only host a community
    // link may name.
    RuntimeDeepLinksManager(DeepLinkToonLoader& deepLinkToonLoader, IDeepLinksSource* deepLinksSource,
                            IScreenManager& screenManager, Reader::IReadPageScreenManager& readPageScreenManager,
                            Ugmc::IUgmcFacade* ugmcFacade,
                            std::string communityRoot = std::string(ServerEndpointsConfig::ProdUgmcUrl));

    void Initialize() override;
    void Dispose() override;

private:
    Platform::Task<> OnDeepLinkOpenedAsync(DeepLinkPayload link);

    DeepLinkToonLoader& _deepLinkToonLoader;
    IDeepLinksSource* _deepLinksSource;
    IScreenManager& _screenManager;
    Reader::IReadPageScreenManager& _readPageScreenManager;
    Ugmc::IUgmcFacade* _ugmcFacade;
    std::string _communityRoot;
    Platform::Subscription _deepLinkOpened;
    Platform::CancellationTokenSource _lifetime;
};

} // namespace Orvane
