#pragma once

#include "platform/di/IDisposable.h"
#include "platform/di/IInitializable.h"
#include "platform/runtime/Subscription.h"
#include "src/core/util/Version.h"

namespace Orvane {

class EarlyScreenManager;
class UpdateGame;
class UniversalPopup;

namespace Network {
class Client;
} // namespace Network

// The version gate: when the back end demands a newer app version, a popup that nothing
// closes sends the user to the store page.
class AppVersionManager : public Platform::IInitializable, public Platform::IDisposable {
public:
    AppVersionManager(EarlyScreenManager& earlyScreenManager, Network::Client& client, UpdateGame& updateGame);

    void Initialize() override;
    void Dispose() override;

    // The popup shown, or null when it could not be created.
    UniversalPopup* ShowUnsupportedVersionPopup(const Version& requiredVersion);

private:
    EarlyScreenManager& _earlyScreenManager;
    Network::Client& _client;
    UpdateGame& _updateGame;
    Platform::Subscription _unsupportedVersion;
};

} // namespace Orvane
