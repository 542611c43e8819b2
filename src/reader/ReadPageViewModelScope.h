#pragma once

namespace Orvane::Engagement {
class IAdManager;
}

namespace Orvane::Reader {

class IReadPageRequestController;
class ToonResourceWrapper;

// What the reader screen's scope gives the row providers and conditions when it injects them.
struct ReadPageViewModelScope {
    ToonResourceWrapper& toonResourceWrapper;
    IReadPageRequestController& requestController;
    const Engagement::IAdManager* adManager = nullptr;
};

} // namespace Orvane::Reader
