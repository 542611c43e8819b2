#pragma once

namespace Orvane::Series {

// A screen that shows a title's reading progress and can ask for it again after an upload.
class IToonReadingProgressHandler {
public:
    virtual ~IToonReadingProgressHandler() = default;
    virtual void RequestRefreshReadingProgress() = 0;
};

} // namespace Orvane::Series
