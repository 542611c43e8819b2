#pragma once

#include <memory>
#include <string_view>

#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"
#include "src/reader/progress/ReadPageProgressReporter.h"

namespace Orvane::Reader {

class ReadingProgressEventDispatcher;
class ReadPageScreen;
class ReadPageScrollController;
class ToonResourceWrapper;

// Uploads the reader's position at most once per cool-down, always when the reader leaves an
// episode, reloads or closes; no upload while an animated jump runs.
class ReadPageProgressController : public Platform::Component {
public:
    static constexpr std::string_view LogChannel = ReadPageProgressReporter::LogChannel;

    // Template settings.
    void SetScreen(ReadPageScreen* screen) { _screen = screen; }
    void SetScrollController(ReadPageScrollController* controller) { _scrollController = controller; }
    void SetRequestSendCooldownSeconds(float seconds) { _settings.requestSendCooldownSeconds = seconds; }
    void SetCompleteProgressThreshold(float threshold) { _settings.completeProgressThreshold = threshold; }

    void Inject(Platform::Container& container) override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Null until started, or when the screen's scope lacks a service it needs.
    const ReadPageProgressReporter* Reporter() const { return _reporter.get(); }

private:
    void OnToonResourceUpdated();

    ReadPageScreen* _screen = nullptr;
    ReadPageScrollController* _scrollController = nullptr;
    ReadPageProgressReporter::Settings _settings;
    Platform::Container* _container = nullptr;
    ToonResourceWrapper* _toonResourceWrapper = nullptr;
    ReadingProgressEventDispatcher* _readingProgressEventDispatcher = nullptr;
    // Shared with its uploads, which finish after the screen is gone.
    std::shared_ptr<ReadPageProgressReporter> _reporter;
    Platform::Subscription _closed;
    Platform::Subscription _toonResourceUpdated;
    Platform::Subscription _currentEpisodeChanged;
    Platform::Subscription _progressChanged;
};

} // namespace Orvane::Reader
