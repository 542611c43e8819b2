#pragma once

#include <string>

namespace Platform {
class Node;
}
namespace Orvane {
class IVideoPreviewView;
}

namespace Orvane::Series {

// Puts the title's preview clip over a cover node, for the placement given (may be empty); null
// when the app has no preview template.
IVideoPreviewView* AddVideoPreviewView(Platform::Node& cover, std::string placementId);

// The same, taking the touches on the cover itself: a touch starts the clip, and a tap on a
// clip already showing goes on to the card (so the card still opens from its cover).
IVideoPreviewView* AddTappableVideoPreviewView(Platform::Node& cover, std::string placementId);

} // namespace Orvane::Series
