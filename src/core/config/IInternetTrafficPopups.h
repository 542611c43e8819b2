#pragma once

#include "platform/runtime/Task.h"

#include <string>

namespace Orvane::Config {

// The two popups of the download gate, shown through the early screen stack.
class IInternetTrafficPopups {
public:
    virtual ~IInternetTrafficPopups() = default;

    // The prompt (image "Logo", body "update_need_size" with `size`, buttons "cancel_btn" and
    // "download_btn"); true once it closed through "download_btn".
    virtual Platform::Task<bool> ShowDownloadPromptAsync(const std::string& size) = 0;
    // The warning (image "Warning", header "warning_title", body "update_need_warning", button
    // "ok_btn", close button shown); completes when it closed.
    virtual Platform::Task<> ShowDownloadWarningAsync() = 0;
};

} // namespace Orvane::Config
