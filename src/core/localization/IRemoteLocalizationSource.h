#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Task.h"

namespace Orvane::Localization {

// Where newer texts are announced and fetched from. The localization manager owns this need;
// the content client and the text loader above it fill it in.
class IRemoteLocalizationSource {
public:
    // The back end's answer: the address of the current text file and its version as sent.
    struct Announcement {
        std::string url;
        std::string timestamp;
    };
    // (true, body) when the file arrived, else (false, nothing); failures are logged by the loader.
    using TextResult = std::pair<bool, std::optional<std::string>>;

    virtual ~IRemoteLocalizationSource() = default;

    // Asks which text file is current for texts of version `timestamp`; nothing when the answer
    // names none. A failed call throws what the client throws.
    virtual Platform::Task<std::optional<Announcement>> GetAnnouncementAsync(std::int64_t timestamp,
                                                                             Platform::CancellationToken token) = 0;
    virtual Platform::Task<TextResult> LoadTextAsync(std::string url, Platform::CancellationToken token) = 0;
};

} // namespace Orvane::Localization
