#pragma once

namespace Orvane {

enum class InternetConnectionState {
    None, // no ping has finished yet
    Active, // the last ping answered in under 500 ms
    Bad, // the last ping answered in 500 ms or more
    Inactive // no network, or the last ping failed
};

} // namespace Orvane
