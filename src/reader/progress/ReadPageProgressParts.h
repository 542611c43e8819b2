#pragma once

namespace Platform {
class Node;
}

namespace Orvane::Reader {

class ReadPageScreen;
class ReadPageScrollController;

// The reader template's position parts: the scroll handler, the progress uploads and the
// progress bar along the screen's right edge.
class ReadPageProgressParts final {
public:
    ReadPageProgressParts() = delete;

    static void AddTo(Platform::Node& screenRoot, ReadPageScreen& screen, ReadPageScrollController& scrollController);
};

} // namespace Orvane::Reader
