#pragma once

namespace Orvane::Engagement {

// The outcome of one ad display; only Success with an auction id earns the reward.
enum class AdResult : int {
    None = 0,
    NotAvailable = 1,
    Success = 2,
    Failure = 3,
    Canceled = 4,
    AlreadyShowing = 5,
};

} // namespace Orvane::Engagement
