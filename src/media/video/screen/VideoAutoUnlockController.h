#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string_view>
#include <memory>

#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Subscription.h"
#include "platform/runtime/Task.h"
#include "platform/runtime/TaskCompletionSource.h"
#include "platform/scene/Component.h"

namespace Orvane {
struct ReadPageAutoUnlockConfig;
namespace Commerce {
class IAutoUnlockService;
class IToonsAccessManager;
} // namespace Commerce
namespace Config {
class GameBalanceController;
}
namespace Protocol {
struct EpisodeResource;
}
} // namespace Orvane

namespace Orvane::Media {

class VideoScreen;
class VideoScreenManager;

// Unlocks a locked episode of the open show with coins, without a popup, when the viewer has
// auto-unlock on for the title: the next one once the current has played far enough, or the
// one a switch moves to. One attempt per episode for the life of the screen.
class VideoAutoUnlockController : public Platform::Component {
public:
    static constexpr std::string_view ConfigKey = "read_page_autounlock_config";

    struct Dependencies {
        Config::GameBalanceController& gameBalance;
        VideoScreenManager& videoScreenManager;
        Commerce::IToonsAccessManager& toonsAccessManager;
        // The account's coin balance.
        std::function<int()> balance;
        Commerce::IAutoUnlockService& autoUnlockService;
    };

    VideoAutoUnlockController();
    ~VideoAutoUnlockController() override;

    void SetVideoScreen(VideoScreen* screen) { _videoScreen = screen; }
    void Inject(Platform::Container& container) override;
    void Construct(const Dependencies& dependencies);
    void Awake() override;
    void OnDestroy() override;

    bool IsAutoUnlockEnabled() const;
    void OnProgressChanged(float progress);
    // The outcome stays in the episode's entry; a failure reaches the first caller only.
    Platform::Task<> AutoUnlockEpisodeAsync(std::shared_ptr<Protocol::EpisodeResource> episode,
                                            Platform::CancellationToken token);
    // The outcome of the episode's attempt; none before one began.
    std::optional<Platform::Task<bool>> Outcome(int episodeId) const;

private:
    Platform::Task<bool> Attempt(std::shared_ptr<Protocol::EpisodeResource> episode, Platform::CancellationToken token);

    VideoScreen* _videoScreen = nullptr;
    Config::GameBalanceController* _gameBalanceController = nullptr;
    VideoScreenManager* _videoScreenManager = nullptr;
    Commerce::IToonsAccessManager* _toonsAccessManager = nullptr;
    std::function<int()> _balance;
    Commerce::IAutoUnlockService* _autoUnlockService = nullptr;
    std::shared_ptr<ReadPageAutoUnlockConfig> _config;
    std::map<int, Platform::TaskCompletionSource<bool>> _unlockCompletionSourcesByEpisodeId;
    Platform::CancellationTokenSource _destroyed;
    Platform::Subscription _progress;
};

} // namespace Orvane::Media
