/*
 * Attaches the position components to an existing screen root and builds the thin strip that shows
 * progress. The scroll handler and the progress controller get the same screen and scroll
 * controller and keep them as plain pointers, so both objects must outlive the components. The
 * strip is a child node, and its transform is handed to the progress bar component.
 */
#include "src/reader/progress/ReadPageProgressParts.h"

#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/Image.h"
#include "src/reader/progress/ReadPageProgressBar.h"
#include "src/reader/progress/ReadPageProgressController.h"
#include "src/reader/progress/ReadPageScrollHandler.h"

namespace Orvane::Reader {

namespace {

constexpr float BarWidth = 3.0f;
const Platform::Color BarColor{0.98f, 0.36f, 0.29f, 0.9f};

} // namespace

void ReadPageProgressParts::AddTo(Platform::Node& screenRoot, ReadPageScreen& screen,
                                  ReadPageScrollController& scrollController)
{
    auto& scrollHandler = screenRoot.AddComponent<ReadPageScrollHandler>();
    scrollHandler.SetScreen(&screen);
    scrollHandler.SetScrollController(&scrollController);
    auto& progress = screenRoot.AddComponent<ReadPageProgressController>();
    progress.SetScreen(&screen);
    progress.SetScrollController(&scrollController);

    Platform::Node& bar = screenRoot.CreateChild("ProgressBar");
    Platform::RectTransform& rect = bar.Transform();
    // Both anchors sit on the right edge, from bottom to top, so the strip follows the screen's
    // height and its offsets are measured from that edge.
    rect.SetAnchorMin({1, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetPivot({1, 1});
    // Starts empty: the bottom inset is the whole height until the first refresh.
    rect.SetOffsetMin({-BarWidth, 0});
    rect.SetOffsetMax({0, 0});
    auto& image = bar.AddComponent<Platform::Image>();
    image.SetColor(BarColor);
    // The strip lies over the page, so it stays out of hit testing and touches on it reach what is
    // beneath.
    image.SetRaycastTarget(false);
    auto& progressBar = screenRoot.AddComponent<ReadPageProgressBar>();
    progressBar.SetScreen(&screen);
    progressBar.SetProgressBar(&rect);
}

} // namespace Orvane::Reader
