#pragma once

#include "src/engagement/ads/AdResult.h"

#include <optional>
#include <string>
#include <utility>

namespace Orvane::Engagement {

struct AdDisplayResult {
    AdResult Result = AdResult::None;
    // Set only for a rewarded view: the id the back end confirms the reward by.
    std::optional<std::string> AuctionId;

    static AdDisplayResult Success(std::string auctionId) { return {AdResult::Success, std::move(auctionId)}; }
    static AdDisplayResult NotAvailable() { return {AdResult::NotAvailable, std::nullopt}; }
    static AdDisplayResult Failure() { return {AdResult::Failure, std::nullopt}; }
    static AdDisplayResult AlreadyShowing() { return {AdResult::AlreadyShowing, std::nullopt}; }
    static AdDisplayResult Cancelled() { return {AdResult::Canceled, std::nullopt}; }
};

} // namespace Orvane::Engagement
