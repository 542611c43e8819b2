#pragma once

#include <memory>
#include <unordered_map>

#include "platform/di/IDisposable.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "src/backend/records/EpisodeResource.h"

namespace Orvane::Login {
class IUserProfile;
}

namespace Orvane::Reader {

// The latest in-app reading progress per episode, broadcast on every change. It belongs to
// the signed-in account, so a change of account forgets it.
class ReadingProgressEventDispatcher final : public Platform::IDisposable {
public:
    explicit ReadingProgressEventDispatcher(Login::IUserProfile& userProfile);

    void DispatchReadingProgress(const std::shared_ptr<Protocol::EpisodeResource>& episode, int lastSlice,
                                 float normalizedProgress);
    bool TryGetProgressByEpisodeId(int episodeId, float& progress) const;

    Platform::Event<const std::shared_ptr<Protocol::EpisodeResource>&, int, float>& OnReadingProgressChanged()
    {
        return _onReadingProgressChanged;
    }

    void Dispose() override;

private:
    Platform::Event<const std::shared_ptr<Protocol::EpisodeResource>&, int, float> _onReadingProgressChanged;
    std::unordered_map<int, float> _progressByEpisodeIdMap;
    Platform::Subscription _userChanged;
};

} // namespace Orvane::Reader
