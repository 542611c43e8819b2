#pragma once

#include "platform/di/IDisposable.h"
#include "platform/di/IInitializable.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "src/backend/records/EpisodeResource.h"

#include <functional>
#include <memory>
#include <string_view>

namespace Orvane {
class IScreenManager;
class ITimeManager;
struct RateUsConfig;
namespace Analytics {
class IAnalyticsController;
}
namespace StorageSystem {
class IStorage;
}
} // namespace Orvane

namespace Orvane::Engagement {

struct RateUsSaveData;

// Asks whether the user likes the app once enough distinct episodes were finished in the
// reader; asks again after the configured days unless the user rated or chose feedback.
class RateUsManager final : public Platform::IInitializable, public Platform::IDisposable {
public:
    static constexpr std::string_view LogChannel = "RateUsManager";
    static constexpr std::string_view RateUsPopupType = "RateUsPopup";

    using ReadingProgressEvent = Platform::Event<const std::shared_ptr<Protocol::EpisodeResource>&, int, float>;

    struct Dependencies {
        StorageSystem::IStorage& storage;
        // "rate_us_config" of the remote configuration.
        std::function<std::shared_ptr<const RateUsConfig>()> config;
        // The reader's progress reports: episode, last slice, normalised progress.
        ReadingProgressEvent& readingProgressChanged;
        Platform::Event<bool>& loginStatusChanged;
        const ITimeManager& timeManager;
        Analytics::IAnalyticsController& analyticsController;
        IScreenManager& screenManager;
    };

    explicit RateUsManager(Dependencies dependencies);
    ~RateUsManager() override;

    void Initialize() override;
    void Dispose() override;

    void SetRateUsFlowCompleted();

private:
    void ReadSaveData();
    void OnReadingProgressChanged(const std::shared_ptr<Protocol::EpisodeResource>& episode, float progress);

    Dependencies _d;
    RateUsSaveData* _saveData = nullptr;
    std::shared_ptr<const RateUsConfig> _config;
    Platform::Subscription _progressSubscription;
    Platform::Subscription _loginSubscription;
};

} // namespace Orvane::Engagement
